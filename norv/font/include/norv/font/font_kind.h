#pragma once
// What every kind of font offers: a visitor picks the text implementation
// for the kind, and a font copies itself for a cloned implementation.

#include <memory>

namespace norv::lib3d::node::text {
class SymbolAtlas;
}

namespace norv::font {

class TrueType;
class Proportional;

// One operation per font kind, symbol atlas first.
class FontVisitor {
public:
    virtual void visit(lib3d::node::text::SymbolAtlas& font) = 0;
    virtual void visit(TrueType& font) = 0;
    virtual void visit(Proportional& font) = 0;

protected:
    ~FontVisitor() = default;
};

class FontKind {
public:
    virtual ~FontKind() = default;

    // Calls the visitor's operation for this kind.
    virtual void accept(FontVisitor& visitor) = 0;
    virtual std::unique_ptr<FontKind> clone() const = 0;
};

} // namespace norv::font
