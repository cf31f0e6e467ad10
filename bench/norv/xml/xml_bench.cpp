// Loading a scene-like document of about 5 MB, through the same kind of
// stream callback on both sides.
// Both: libxml2's pull reader opened with the object model's parser options
// (recover, encoding declarations ignored, no blank text nodes), stepping
// over every node of the document.
// Only the object model: screening the bytes for hostile input before
// libxml2 sees them, handing each element's name and attributes to the
// objects, which convert the values into typed fields and own their
// children. The bare loop asks libxml2 for nothing.
// The object model should keep at least 0.7 of the bare loop's rate. Freeing
// the tree is not part of loading and stays outside the timing.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>

#include "norv/core/converter.h"
#include "norv/resource/resource.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

using norv::String;
using norv::xml::ObjectANSI;
using norv::xml::StreamResourceImpl;

// Deterministic numbers for the generated document.
class Numbers {
public:
    int next(int bound)
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7fff) % bound;
    }
    std::string real() { return std::to_string(next(2000) - 1000) + "." + std::to_string(next(100)); }
    std::string vector() { return real() + " " + real() + " " + real(); }

private:
    std::uint32_t state_ = 1;
};

void append_node(std::string& out, Numbers& numbers, int depth, int& serial)
{
    const std::string indent(static_cast<std::size_t>(depth), '\t');
    out += indent + "<Node name=\"node" + std::to_string(serial++) + "\" position=\"" + numbers.vector() +
           "\" rotation=\"" + numbers.vector() + "\" scale=\"1 1 1\" visible=\"" +
           (numbers.next(2) != 0 ? "true" : "false") + "\" layer=\"" + std::to_string(numbers.next(8)) + "\">\n";
    out += indent + "\t<Mesh file=\"models/crate" + std::to_string(numbers.next(40)) +
           ".model\" material=\"wood\" alpha=\"" + numbers.real() + "\"/>\n";
    if (numbers.next(3) == 0) {
        out += indent + "\t<Light color=\"" + numbers.vector() + "\" range=\"" + numbers.real() +
               "\" intensity=\"" + numbers.real() + "\" kind=\"" + std::to_string(numbers.next(3)) +
               "\" shadows=\"false\" name=\"lamp\"/>\n";
    }
    if (depth < 3) {
        const int children = 1 + numbers.next(3);
        for (int i = 0; i < children; ++i)
            append_node(out, numbers, depth + 1, serial);
    }
    out += indent + "</Node>\n";
}

const std::string& scene_document()
{
    static const std::string document = [] {
        std::string out = "<?xml version=\"1.0\"?>\n<Scene>\n";
        Numbers numbers;
        int serial = 0;
        while (out.size() < 5 * 1024 * 1024)
            append_node(out, numbers, 1, serial);
        return out + "</Scene>\n";
    }();
    return document;
}

// A stream over bytes it does not own, so neither side copies 5 MB per run.
class ViewResource : public norv::resource::Resource {
public:
    explicit ViewResource(const std::string& bytes) : bytes_(bytes) {}

    int read(char* buffer, int count) override
    {
        const int n = std::min(count, get_size() - position_);
        std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
        position_ += n;
        return n;
    }
    int skip(int count) override
    {
        const int n = std::min(count, get_size() - position_);
        position_ += n;
        return n;
    }
    bool is_valid() override { return true; }
    int get_size() override { return static_cast<int>(bytes_.size()); }
    int get_position() override { return position_; }
    void set_position(int position) override { position_ = std::clamp(position, 0, get_size()); }

private:
    const std::string& bytes_;
    int position_ = 0;
};

// The loaders keep what real loaders keep: typed fields and owned children.
class MeshLoader : public ObjectANSI {
public:
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "file")
            return norv::converter::convert(value, &file_);
        if (name == "material")
            return norv::converter::convert(value, &material_);
        if (name == "alpha")
            return norv::converter::convert(value, &alpha_);
        return false;
    }

private:
    String file_;
    String material_;
    float alpha_ = 1.0f;
};

class LightLoader : public ObjectANSI {
public:
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "color")
            return norv::converter::convert(value, &color_);
        if (name == "range")
            return norv::converter::convert(value, &range_);
        if (name == "intensity")
            return norv::converter::convert(value, &intensity_);
        if (name == "kind")
            return norv::converter::convert(value, &kind_);
        if (name == "shadows")
            return norv::converter::convert(value, &shadows_);
        if (name == "name")
            return norv::converter::convert(value, &name_);
        return false;
    }

private:
    norv::math::Vector3<float> color_;
    float range_ = 0;
    double intensity_ = 0;
    int kind_ = 0;
    bool shadows_ = false;
    String name_;
};

class NodeLoader : public ObjectANSI {
public:
    bool OnNode(StreamResourceImpl& parser, const String& name) override
    {
        if (name == "Node")
            return parse_child<NodeLoader>(parser);
        if (name == "Mesh")
            return parse_child<MeshLoader>(parser);
        if (name == "Light")
            return parse_child<LightLoader>(parser);
        return false;
    }
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "name")
            return norv::converter::convert(value, &name_);
        if (name == "position")
            return norv::converter::convert(value, &position_);
        if (name == "rotation")
            return norv::converter::convert(value, &rotation_);
        if (name == "scale")
            return norv::converter::convert(value, &scale_);
        if (name == "visible")
            return norv::converter::convert(value, &visible_);
        if (name == "layer")
            return norv::converter::convert(value, &layer_);
        return false;
    }

private:
    template <class Child>
    bool parse_child(StreamResourceImpl& parser)
    {
        children_.push_back(std::make_unique<Child>());
        return parser.ParseObject(*children_.back());
    }

    String name_;
    norv::math::Vector3<float> position_;
    norv::math::Vector3<float> rotation_;
    norv::math::Vector3<float> scale_;
    bool visible_ = true;
    int layer_ = 0;
    std::vector<std::unique_ptr<norv::xml::Object>> children_;
};

// On a shared machine the fastest of several runs is the one least
// disturbed: compare those (--benchmark_repetitions=N).
double fastest(const std::vector<double>& times)
{
    return *std::min_element(times.begin(), times.end());
}

void set_bytes(benchmark::State& state)
{
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(scene_document().size()));
}

void BM_ObjectModelLoad(benchmark::State& state)
{
    scene_document();
    for (auto _ : state) {
        auto scene = std::make_unique<NodeLoader>();
        ViewResource stream(scene_document());
        norv::xml::StreamResource parser(&stream);
        norv::xml::Root root(*scene, "Scene");
        if (!parser.parse(root))
            state.SkipWithError("the scene did not load");
        state.PauseTiming();
        scene.reset();
        // A block too big for the small bins makes the allocator merge the
        // freed tree now rather than inside the next load.
        ::operator delete(::operator new(64 * 1024));
        state.ResumeTiming();
    }
    set_bytes(state);
}
BENCHMARK(BM_ObjectModelLoad)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// As the object model's reader opens its documents.
constexpr int object_model_options = XML_PARSE_RECOVER | XML_PARSE_IGNORE_ENC | XML_PARSE_NOBLANKS;

int read_view(void* context, char* buffer, int length)
{
    return static_cast<ViewResource*>(context)->read(buffer, length);
}

void BM_BareReaderLoop(benchmark::State& state)
{
    scene_document();
    for (auto _ : state) {
        ViewResource stream(scene_document());
        xmlTextReaderPtr reader = xmlReaderForIO(read_view, nullptr, &stream, nullptr, nullptr, object_model_options);
        int nodes = 0;
        while (xmlTextReaderRead(reader) == 1)
            ++nodes;
        xmlFreeTextReader(reader);
        benchmark::DoNotOptimize(nodes);
    }
    set_bytes(state);
}
BENCHMARK(BM_BareReaderLoop)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

} // namespace
