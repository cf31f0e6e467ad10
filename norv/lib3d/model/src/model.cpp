/*
 * Turns a model file into streams looked up by name, plus a bounding sphere. The constructor
 * starts the request; load returns without effect until that is done, then decodes the bytes,
 * fills the streams and drops the request. A file that cannot be used still ends as a loaded
 * model, so nothing waits on it forever.
 */
#include "norv/lib3d/model/model.h"

#include <utility>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/model/miniball.h"
#include "norv/lib3d/model/model_file.h"

namespace norv::lib3d::model {

namespace {

// In the order of the names below, made together at the first use.
const Atom& stream(int which)
{
    // The accessors below pick by position, so a new name must not shift the existing ones.
    static const Atom atoms[] = {Atom("Positions"), Atom("Normals"),    Atom("UV0"),        Atom("Diffuses"),
                                 Atom("Indices"),   Atom("FaceNormals"), Atom("U-Tangents"), Atom("V-Tangents"),
                                 Atom("UV1"),       Atom("Weights0"),    Atom("Weights1"),   Atom("Weights2"),
                                 Atom("Indices0"),  Atom("Indices1"),    Atom("Indices2"),   Atom("Indices3")};
    return atoms[which];
}

} // namespace

const Atom& Streams::positions() { return stream(0); }
const Atom& Streams::normals() { return stream(1); }
const Atom& Streams::uv0() { return stream(2); }
const Atom& Streams::diffuses() { return stream(3); }
const Atom& Streams::indices() { return stream(4); }
const Atom& Streams::face_normals() { return stream(5); }
const Atom& Streams::u_tangents() { return stream(6); }
const Atom& Streams::v_tangents() { return stream(7); }
const Atom& Streams::uv1() { return stream(8); }
// k runs from 0 to 2; a 3 would already land on Indices0.
const Atom& Streams::weights(int k) { return stream(9 + k); }
// k runs from 0 to 3, the end of the table.
const Atom& Streams::joints(int k) { return stream(12 + k); }

Model::Model(const FilesystemString& name)
    : name_(name), request_(std::make_unique<resource::ActiveMultithreadedLoader::Request>(name))
{
}

Model::~Model() = default;

const SimpleArray<float>& Model::get_float_stream(const Atom& name) const
{
    const auto found = float_streams_.find(name);
    // The empty array is a member, so the returned reference stays good as long as the model does,
    // and a lookup adds no entry.
    return found != float_streams_.end() ? found->second : empty_floats_;
}

const SimpleArray<int>& Model::get_int_stream(const Atom& name) const
{
    const auto found = int_streams_.find(name);
    return found != int_streams_.end() ? found->second : empty_ints_;
}

void Model::set_float_stream(const Atom& name, const SimpleArray<float>& values)
{
    // Replaces the stream but leaves the bounding sphere alone, even for positions. A later first
    // load overwrites the five streams that come from the file.
    float_streams_[name] = values;
}

void Model::set_int_stream(const Atom& name, const SimpleArray<int>& values)
{
    int_streams_[name] = values;
}

void Model::load(const FilesystemString&)
{
    // A null request means the model was loaded before, so calling again changes nothing.
    if (request_ == nullptr || !request_->is_done())
        return;
    ModelFile file;
    if (!request_->is_valid()) {
        logs::log() << logs::warning << "Model not found: " << name_.get_text() << "\n";
    } else {
        try {
            file = read_model_file(request_->get_data(), static_cast<std::size_t>(request_->get_size()), name_);
        } catch (const GluckBadResource& failure) {
            logs::log() << logs::warning << failure.get_what() << ": " << name_.get_text() << "\n";
            file = ModelFile();
        }
    }
    // Has to come before the moves below, which take the positions away.
    bounding_sphere_ = smallest_enclosing_sphere(file.positions);
    float_streams_[Streams::positions()] = std::move(file.positions);
    float_streams_[Streams::normals()] = std::move(file.normals);
    float_streams_[Streams::uv0()] = std::move(file.uv0);
    float_streams_[Streams::diffuses()] = std::move(file.diffuses);
    int_streams_[Streams::indices()] = std::move(file.indices);
    // The streams hold decoded values, so the file's bytes are no longer needed.
    request_.reset();
    loaded_ = true;
}

} // namespace norv::lib3d::model
