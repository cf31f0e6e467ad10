/*
 * Reads a frame animation from XML attributes and Frame children, and on the closing node checks
 * it, builds its timing table and makes its textures. SequenceBase does the shared parsing and
 * timing; Sequence makes one picture per frame, while SpanSequence gives a single TextureSpan the
 * picture, range and frame count. The closing step has to come last, because timing and textures
 * are both derived from the finished attribute values. Copies rebuild their textures instead of
 * sharing them.
 */
#include "norv/lib3d/material/sequence.h"

#include <algorithm>
#include <cstdlib>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/core/enum_name.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::material {
namespace {

const EnumName<int> loop_type_names[] = {
    {"NONE", loop_none}, {"FORWARD", loop_forward}, {"BACKWARD", loop_backward}, {"PINGPONG", loop_pingpong}, {}};

// Frame numbers are unsigned in the file and ints here.
bool read_frame_number(const String& value, int* target)
{
    // The bound is checked before the cast to int, and a refused value leaves the target as it
    // was.
    unsigned number = 0;
    if (!converter::convert(value, &number) || number > static_cast<unsigned>(SequenceBase::max_frames) * 100)
        return false;
    *target = static_cast<int>(number);
    return true;
}

// Fills the caller's record through a reference, so the record must outlive the loader.
class FrameRecordLoader : public xml::ObjectANSI {
public:
    explicit FrameRecordLoader(SequenceBase::FrameRecord& record) : record_(record) {}

    bool OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "Index")
            return read_frame_number(value, &record_.index);
        if (name == "Time")
            return animate::read_finite(value, &record_.time);
        return false;
    }

private:
    SequenceBase::FrameRecord& record_;
};

} // namespace

bool SequenceBase::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Frame")
        return false;
    FrameRecord record;
    FrameRecordLoader loader(record);
    if (!parser.ParseObject(loader))
        return false;
    // Appended only once it has parsed in full. Two records with the same Index are both kept, and
    // rebuild_timing uses the earlier one.
    frame_records_.push_back(record);
    return true;
}

bool SequenceBase::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Name")
        return converter::convert(value, &name_);
    if (name == "Image")
        return converter::convert(value, &image_);
    if (name == "FrameStart")
        return read_frame_number(value, &frame_start_);
    if (name == "FrameEnd")
        return read_frame_number(value, &frame_end_);
    // Accepted so that a node carrying it still loads; its value is not read.
    if (name == "AllInOne")
        return true;
    if (name == "Width")
        return animate::read_finite(value, &width_);
    if (name == "Height")
        return animate::read_finite(value, &height_);
    if (name == "FrameTime")
        return animate::read_finite(value, &frame_time_);
    if (name == "LoopDelay")
        return animate::read_finite(value, &loop_delay_);
    if (name == "LoopType") {
        const auto* row = lookup_word(loop_type_names, value.begin(), value.end());
        if (row == nullptr)
            return false;
        loop_type_ = row->value;
        return true;
    }
    return false;
}

bool SequenceBase::is_complete() const
{
    // Both ends are shown, so a distance of max_frames - 1 already means max_frames frames. The
    // absolute value lets a range run backward.
    return std::abs(frame_end_ - frame_start_) < max_frames;
}

void SequenceBase::get_shown_frames(int& first, int& last) const
{
    first = frame_start_;
    last = frame_end_;
}

// Adds one entry per shown frame in playing order, so a range from 5 to 3 gives entries for 5, 4
// and 3. A Frame record's time replaces the common frame time for its index.
void SequenceBase::rebuild_timing()
{
    timing_.clear();
    int first = 0;
    int last = 0;
    get_shown_frames(first, last);
    const int step = last < first ? -1 : 1;
    // The end test sits after the body, so a range of one frame still gets its entry.
    for (int frame = first;; frame += step) {
        double duration = frame_time_;
        const auto record = std::find_if(frame_records_.begin(), frame_records_.end(),
                                         [frame](const FrameRecord& r) { return r.index == frame; });
        if (record != frame_records_.end())
            duration = record->time;
        timing_.add_frame(duration);
        if (frame == last)
            break;
    }
}

bool SequenceBase::OnEndNode(xml::StreamResourceImpl&)
{
    // Must precede the two steps below: their loops walk the whole range, and this check bounds
    // its length.
    if (!is_complete())
        return false;
    rebuild_timing();
    load_textures(image_);
    return true;
}

Sequence::Sequence(const Sequence& other) : xml::Object(other), SequenceBase(other), index_length_(other.index_length_)
{
    load_textures(get_image());
}

bool Sequence::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "ImageIndexLength") {
        int length = 0;
        if (!read_frame_number(value, &length))
            return false;
        // Only the upper end needs a cap, since read_frame_number yields no negative value.
        index_length_ = std::min(length, 32);
        return true;
    }
    // Parsed but dropped: this kind has no use for it, yet a malformed number still fails the
    // node.
    if (name == "FramesInFile") {
        int ignored = 0;
        return read_frame_number(value, &ignored);
    }
    return SequenceBase::OnAttribute(parser, name, value);
}

void Sequence::get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot, int frame)
{
    // The frame is a position in playing order, not a number from a file name. Outside the range
    // the slot is left untouched.
    if (frame >= 0 && frame < get_frame_count())
        textures_[frame]->get_hard_texture(hardware, slot);
}

std::unique_ptr<SequenceBase> Sequence::clone() const
{
    return std::make_unique<Sequence>(*this);
}

void Sequence::load_textures(const String& image)
{
    textures_.clear();
    if (image.empty())
        return;
    // The doubled percent sign survives as one. Length 4 gives "%04d", so image "fire" and frame 7
    // make "fire0007"; length 0 gives "%00d", which prints a plain 7.
    const String pattern = String::format("%%0%dd", index_length_);
    const int step = get_frame_end() < get_frame_start() ? -1 : 1;
    // Same order as rebuild_timing, so textures_[i] belongs to timing entry i.
    for (int frame = get_frame_start();; frame += step) {
        const FilesystemString picture(image + String::format(pattern.data(), frame), true);
        textures_.push_back(std::make_unique<TextureSimple>(Atom("Diffuse"), TextureDefinition(picture, false)));
        if (frame == get_frame_end())
            break;
    }
}

void Sequence::set_index_length(int length)
{
    index_length_ = std::clamp(length, 0, 32);
    // The padding is part of each file name, so the textures have to be made again.
    load_textures(get_image());
}

SpanSequence::SpanSequence(const SpanSequence& other)
    : xml::Object(other), SequenceBase(other), frames_in_file_(other.frames_in_file_)
{
    load_textures(get_image());
}

bool SpanSequence::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    if (name == "FramesInFile")
        return read_frame_number(value, &frames_in_file_);
    if (name == "ImageIndexLength") {
        int ignored = 0;
        return read_frame_number(value, &ignored);
    }
    return SequenceBase::OnAttribute(parser, name, value);
}

bool SpanSequence::is_complete() const
{
    if (!SequenceBase::is_complete() || frames_in_file_ < 1 || frames_in_file_ > max_frames)
        return false;
    // Equal ends stand for the whole picture, so their own value is not bounded: 9 to 9 with 4
    // frames in the file passes and plays 0 to 3.
    if (get_frame_start() == get_frame_end())
        return true;
    // Frames count from 0, so each end must lie below the count.
    return get_frame_start() < frames_in_file_ && get_frame_end() < frames_in_file_;
}

void SpanSequence::get_shown_frames(int& first, int& last) const
{
    SequenceBase::get_shown_frames(first, last);
    if (first == last) {
        first = 0;
        last = frames_in_file_ - 1;
    }
}

void SpanSequence::get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot, int frame)
{
    if (!texture_)
        return;
    // The frame must be chosen before the slot is filled, as the texture holds one current frame.
    texture_->set_frame(frame);
    texture_->get_hard_texture(hardware, slot);
}

int SpanSequence::get_frame_count() const
{
    // A count of 0 before loading makes TextureSequences::life report the sequence as finished.
    return texture_ ? texture_->get_frames().get_frame_count() : 0;
}

std::unique_ptr<SequenceBase> SpanSequence::clone() const
{
    return std::make_unique<SpanSequence>(*this);
}

void SpanSequence::load_textures(const String& image)
{
    texture_ = std::make_unique<TextureSpan>(
        SequenceKey{FilesystemString(image, true), get_frame_start(), get_frame_end(), frames_in_file_, nullptr});
}

} // namespace norv::lib3d::material
