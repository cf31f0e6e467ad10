#pragma once
// The controller of several named flip-books, one of them current, with its
// own clock: a soul, so the clock advances every frame by itself unless it
// is "Manual". Animation2D nodes and a material's emissive slot own one.

#include <list>
#include <memory>

#include "norv/animate/object.h"
#include "norv/animate/soul.h"
#include "norv/lib3d/material/sequence.h"
#include "norv/xml/object.h"

namespace norv::lib3d::material {

class TextureSequences : public animate::Soul, public animate::Node, public xml::ObjectANSI {
public:
    explicit TextureSequences(const Atom& name);
    TextureSequences(const TextureSequences& other);
    TextureSequences& operator=(const TextureSequences&) = delete;
    ~TextureSequences() override;

    // "Sequence" and "SpanSequence" children, "Start" and "Manual".
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Plays the "Start" sequence.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

    // The first sequence of that name plays from its start; false keeps the
    // current one when there is none.
    bool play_sequence(const Atom& name);
    bool execute(const Atom& name) override;
    using animate::Node::change_attribute;
    // "Percent" of the current sequence's length, or the start of "Frame".
    bool change_attribute(const Atom& name, double value) override;

    // The current sequence's frame at the current time.
    void get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot);
    void life(double dt) override;

    const SequenceBase* get_current() const { return current_; }
    int get_current_frame() const;
    double get_time() const { return clock_.time; }
    int get_direction() const { return clock_.direction; }
    bool is_finished() const { return finished_; }
    const std::list<std::unique_ptr<SequenceBase>>& get_sequences() const { return sequences_; }

private:
    std::list<std::unique_ptr<SequenceBase>> sequences_;
    SequenceBase* current_ = nullptr;
    std::list<std::unique_ptr<SequenceBase>>::iterator position_;
    SequenceClock clock_;
    String start_name_;
    bool finished_ = false;
};

} // namespace norv::lib3d::material
