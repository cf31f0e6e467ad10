#pragma once
// A level file, laid out in editor pixels with y down, read into world units
// with y up: the level's parameters and its shape, cannon and decoration
// records. The editor frame ("BoundariesRectangle") spans the game field of
// Sizes, which fixes the scale.

#include <vector>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/rect.h"
#include "norv/xml/parser/node.h"
#include "quobble/play/decoration_list.h"
#include "quobble/play/level_parameters.h"

class LevelLoader {
public:
    struct ShapeRecord {
        norv::String asset_name;
        norv::Atom name;
        float x;
        float y;
    };
    // Rectangles are left, bottom, width, height.
    struct CannonRecord {
        norv::Atom name;
        float weight;
        norv::math::Rect<float> rectangle;
        norv::math::Rect<float> destination;
    };
    using DecorationRecord = ::DecorationRecord;

    // Every failure, a missing or malformed file included, throws
    // norv::GluckBadResource naming the file.
    explicit LevelLoader(const norv::FilesystemString& name);

    const LevelParameters& GetParameters() const { return parameters_; }
    // The editor frame, in pixels: left, top, width, height.
    const norv::math::Rect<float>& GetFrame() const { return frame_; }
    // Editor pixels per world unit.
    float GetScale() const { return scale_; }
    const std::vector<ShapeRecord>& GetShapes() const { return shapes_; }
    const std::vector<CannonRecord>& GetCannons() const { return cannons_; }
    const std::vector<DecorationRecord>& GetDecorations() const { return decorations_.records; }
    // The records with the background type and the shared water level.
    const DecorationList& GetDecorationList() const { return decorations_; }

private:
    void Read(const norv::xml::parser::Node& root);
    void ReadBoundaries(const std::vector<norv::xml::parser::Node>& items);
    void ReadLayer(const norv::String& name, const std::vector<norv::xml::parser::Node>& items);
    void ReadShapes(const std::vector<norv::xml::parser::Node>& items);
    void ReadCannons(const std::vector<norv::xml::parser::Node>& items);
    void ReadWater(const std::vector<norv::xml::parser::Node>& items);
    void ReadDecorations(const std::vector<norv::xml::parser::Node>& items);
    void ReadProperties(const norv::xml::parser::Node& root);

    // Editor to world.
    norv::math::Vector2<float> ReadPoint(const norv::xml::parser::Node& item) const;
    norv::math::Rect<float> ReadRectangle(const norv::xml::parser::Node& item) const;

    LevelParameters parameters_;
    norv::math::Rect<float> frame_;
    // Zero until the frame is read.
    float scale_ = 0;
    std::vector<ShapeRecord> shapes_;
    std::vector<CannonRecord> cannons_;
    DecorationList decorations_;
};
