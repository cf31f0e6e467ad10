/*
 * An animation node that owns a list of sequences and plays one at a time. Selecting a sequence
 * resets the clock, life() advances it, and drawing turns the clock's time into a frame of the
 * current sequence. The iterator position_ and the pointer current_ name the same entry and must
 * change together; with nothing selected they are the end and null.
 */
#include "norv/lib3d/material/texture_sequences.h"

#include <cmath>

#include "norv/core/converter.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::material {

TextureSequences::TextureSequences(const Atom& name) : animate::Node(name), position_(sequences_.end()) {}

TextureSequences::TextureSequences(const TextureSequences& other)
    : xml::Object(other),
      animate::Soul(other),
      animate::Node(other),
      xml::ObjectANSI(other),
      position_(sequences_.end()),
      clock_(other.clock_),
      start_name_(other.start_name_),
      finished_(other.finished_)
{
    // An iterator into the other list is useless here, so the selected entry is found again by
    // walking that list while cloning.
    for (auto at = other.sequences_.begin(); at != other.sequences_.end(); ++at) {
        sequences_.push_back((*at)->clone());
        if (at == other.position_) {
            // Has to stay valid through the push_back calls that follow, so the container must
            // keep its iterators stable, as std::list does.
            position_ = std::prev(sequences_.end());
            current_ = position_->get();
        }
    }
}

TextureSequences::~TextureSequences() = default;

bool TextureSequences::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Sequence")
        sequences_.push_back(std::make_unique<Sequence>());
    else if (name == "SpanSequence")
        sequences_.push_back(std::make_unique<SpanSequence>());
    else
        return false;
    return parser.ParseObject(*sequences_.back());
}

bool TextureSequences::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Start") {
        // Only remembered: the sequence it names may not have been read yet, so OnEndNode starts
        // it.
        start_name_ = value;
        return true;
    }
    if (name == "Manual") {
        bool manual = false;
        if (!converter::convert(value, &manual))
            return false;
        set_active(!manual);
        return true;
    }
    return false;
}

bool TextureSequences::OnEndNode(xml::StreamResourceImpl&)
{
    if (!start_name_.empty())
        play_sequence(Atom(start_name_));
    // A start name that matches no sequence does not fail the load.
    return true;
}

// The first sequence with the name wins. An unknown name leaves the current one playing
// undisturbed.
bool TextureSequences::play_sequence(const Atom& name)
{
    for (auto at = sequences_.begin(); at != sequences_.end(); ++at) {
        if ((*at)->get_name() == name) {
            position_ = at;
            current_ = at->get();
            clock_ = SequenceClock();
            finished_ = false;
            return true;
        }
    }
    return false;
}

bool TextureSequences::execute(const Atom& name)
{
    return play_sequence(name);
}

bool TextureSequences::change_attribute(const Atom& name, double value)
{
    static const Atom percent("Percent");
    static const Atom frame("Frame");
    if (name == percent) {
        // The value is a fraction, not 0 to 100: 0.5 of a total of 4 sets time 2.
        if (current_ != nullptr)
            clock_.time = value * current_->get_timing().get_total();
        return true;
    }
    if (name == frame) {
        // Truncated toward zero; a frame before the first reads as past the last.
        const double whole = std::trunc(value);
        // Converting an out-of-range double to unsigned is undefined, hence the test. A value of
        // 2.9 picks frame 2, -0.5 picks frame 0, and -1 or NaN falls to the largest index, which
        // reads as the total.
        if (current_ != nullptr)
            clock_.time = current_->get_timing().get_frame_value(
                whole >= 0 && whole < 4294967296.0 ? static_cast<unsigned>(whole) : 0xFFFFFFFFu);
        return true;
    }
    return false;
}

int TextureSequences::get_current_frame() const
{
    return current_ != nullptr ? current_->get_timing().frame_at(clock_.time) : 0;
}

void TextureSequences::get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot)
{
    if (current_ != nullptr)
        current_->get_hardware_texture(hardware, slot, get_current_frame());
}

void TextureSequences::life(double dt)
{
    finished_ = false;
    if (current_ == nullptr || current_->get_frame_count() == 0) {
        finished_ = true;
        return;
    }
    const double total = current_->get_timing().get_total();
    clock_.step(current_->get_loop_type(), total, current_->get_loop_delay(), dt);
    const int type = current_->get_loop_type();
    // Looping sequences repeat in the clock and do not hand over to the next one.
    if (type == loop_forward || type == loop_backward || type == loop_pingpong)
        return;
    // Past the end, play moves to the next sequence, from the last back to the first, and the
    // overshoot is dropped. A lone sequence keeps counting, and frame_at holds its last frame.
    if (dt >= 0 && clock_.time > total && sequences_.size() >= 2) {
        if (++position_ == sequences_.end())
            position_ = sequences_.begin();
        current_ = position_->get();
        clock_.time = 0;
    }
    if (dt <= 0 && clock_.time < 0)
        finished_ = true;
}

} // namespace norv::lib3d::material
