#pragma once
// One flip-book of a texture-sequence controller: its frames either in
// numbered pictures ("Sequence": image + zero-padded number) or side by side
// in one picture ("SpanSequence"), with per-frame times, a loop type and a
// pause at the end.

#include <memory>
#include <vector>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/lib3d/material/sequence_timing.h"
#include "norv/lib3d/material/texture.h"
#include "norv/lib3d/material/texture_span.h"
#include "norv/xml/object.h"

namespace norv::lib3d::material {

class SequenceBase : public xml::ObjectANSI {
public:
    // More frames than this in one sequence come from a damaged file.
    static constexpr int max_frames = 10000;

    struct FrameRecord {
        int index = 0;
        double time = 0;
    };

    // "Frame" children with "Index" and "Time".
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // Rebuilds the timing and makes the textures.
    bool OnEndNode(xml::StreamResourceImpl& parser) override;

    virtual void get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot, int frame) = 0;
    virtual int get_frame_count() const = 0;
    virtual std::unique_ptr<SequenceBase> clone() const = 0;
    virtual void load_textures(const String& image) = 0;

    const Atom& get_name() const { return name_; }
    int get_loop_type() const { return loop_type_; }
    double get_loop_delay() const { return loop_delay_; }
    double get_width() const { return width_; }
    double get_height() const { return height_; }
    const SequenceTiming& get_timing() const { return timing_; }
    const String& get_image() const { return image_; }

protected:
    SequenceBase() = default;
    SequenceBase(const SequenceBase&) = default;

    // The frame numbers from the first to the last, either way.
    int get_frame_start() const { return frame_start_; }
    int get_frame_end() const { return frame_end_; }
    // Checks the kind's own rules at the end of the element.
    virtual bool is_complete() const;
    // The frame numbers the clock runs over, first to last.
    virtual void get_shown_frames(int& first, int& last) const;

private:
    void rebuild_timing();

    int loop_type_ = loop_none;
    Atom name_;
    String image_;
    int frame_start_ = 0;
    int frame_end_ = 0;
    double frame_time_ = 0.3;
    double height_ = 0;
    double width_ = 0;
    double loop_delay_ = 0;
    SequenceTiming timing_;
    std::vector<FrameRecord> frame_records_;
};

class Sequence : public SequenceBase {
public:
    Sequence() = default;
    Sequence(const Sequence& other);

    // "ImageIndexLength"; "FramesInFile" is taken and ignored.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    void get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot, int frame) override;
    int get_frame_count() const override { return static_cast<int>(textures_.size()); }
    std::unique_ptr<SequenceBase> clone() const override;
    // A TextureSimple per frame: image followed by the frame's number.
    void load_textures(const String& image) override;

    int get_index_length() const { return index_length_; }
    void set_index_length(int length);
    const TextureSimple& get_texture(int frame) const { return *textures_[frame]; }

private:
    int index_length_ = 1;
    std::vector<std::unique_ptr<TextureSimple>> textures_;
};

class SpanSequence : public SequenceBase {
public:
    SpanSequence() = default;
    SpanSequence(const SpanSequence& other);

    // "FramesInFile"; "ImageIndexLength" is taken and ignored.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

    void get_hardware_texture(hard::Hardware* hardware, TextureSlot& slot, int frame) override;
    // 0 while the frame list is not read.
    int get_frame_count() const override;
    std::unique_ptr<SequenceBase> clone() const override;
    void load_textures(const String& image) override;

protected:
    // At least one frame in the file, and the frames asked for inside it.
    bool is_complete() const override;
    // Equal first and last frames show every frame of the file.
    void get_shown_frames(int& first, int& last) const override;

private:
    int frames_in_file_ = 0;
    std::unique_ptr<TextureSpan> texture_;
};

} // namespace norv::lib3d::material
