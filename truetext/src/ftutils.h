#pragma once
// FreeType's error texts and the library's error messages.

#include <string>
#include <string_view>

namespace TrueText::ftutils {

// The source paths that messages name.
inline constexpr char16_t ftutils_path[] = u"src\\ftutils";
inline constexpr char16_t ftcache_path[] = u"src\\ftcache";
inline constexpr char16_t face_path[] = u"src\\FaceImpl";
inline constexpr char16_t font_path[] = u"src\\FontImpl";
inline constexpr char16_t layouter_path[] = u"src\\Layouter";
inline constexpr char16_t atlas_layouter_path[] = u"src\\AtlasLayouter";
inline constexpr char16_t text_drawer_path[] = u"src\\TextDrawer";
inline constexpr char16_t outline_drawer_path[] = u"src\\OutlineDrawer";

// FreeType's own text for an error code; "Unknown error" for others.
std::u16string error_text(int code);
// "FreeType error: 0x%02X - %s at %s:%d", at most 1000 characters.
std::u16string format_error(int code, std::u16string_view path, int line);
std::u16string widen(std::string_view ascii);

} // namespace TrueText::ftutils
