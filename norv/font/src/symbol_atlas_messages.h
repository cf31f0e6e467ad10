#pragma once
// The texts of a symbol atlas whose font is not a TrueType one.

namespace norv::font {

inline constexpr const char* extractor_where =
    "norv::lib3d::node::text::SymbolAtlasRep::{ctor}::TrueTypeExtractorVisitor::Visit";
inline constexpr const char* over_symbol_atlas = "Symbol atlases cannot be generated over another symbol atlas";
inline constexpr const char* over_proportional = "Symbol atlases cannot be generated over proportional fonts";

} // namespace norv::font
