#pragma once
// The process-wide FreeType state: library, cache manager, character-map and
// image caches and the face registry. FreeType objects handed out here are
// valid only until the next cache call: nothing keeps an FT_Face, FT_Size or
// cached glyph across calls, since the manager may evict them.

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "truetext/face.h"
#include "truetext/stream.h"

namespace TrueText {

struct FaceEntry {
    std::string name;
    std::function<FT_Face()> opener;
};

class FaceRegistry {
public:
    // An absent name gets an entry that opens faces through this factory; a
    // present name keeps its first factory.
    FaceEntry* find_or_add(const std::string& name, const StreamFactory& factory);

    std::map<std::string, std::unique_ptr<FaceEntry>> faces;
    // Keeps each stream alive while FreeType has a face open on it.
    std::map<FT_Stream, std::shared_ptr<Stream>> streams;
};

// Opens a face on a fresh stream from the factory; throws TrueText::Error.
FT_Face open_face(const StreamFactory& factory);
// FreeType's close function for our streams: drops the registry's hold.
void close_stream(FT_Stream stream);

namespace ftcache {

struct Globals {
    FT_Library library = nullptr;
    FTC_Manager manager = nullptr;
    FTC_CMapCache cmaps = nullptr;
    FTC_ImageCache images = nullptr;
    FaceRegistry* registry = nullptr;
    // An exception raised inside a FreeType callback, rethrown by check()
    // once FreeType has returned: C++ exceptions never unwind C frames.
    std::exception_ptr pending;
};

Globals& globals();

FT_Error request_face(FTC_FaceID face_id, FT_Library library, FT_Pointer data, FT_Face* face);

// Rethrows a pending exception, else throws the message for a non-zero code.
void check(FT_Error error, std::u16string_view path, int line);
[[noreturn]] void fail(FT_Error error, std::u16string_view path, int line);

// The scaler every lookup uses: height = size x 64 truncated, 72 dpi. A size
// that does not fit gives a height FreeType refuses.
FTC_ScalerRec scaler(FaceEntry* face, float size);
FT_Size lookup_size(const FTC_ScalerRec& scaler, std::u16string_view path, int line);
// Glyph index by the face's Unicode character map; 0 when it has none.
FT_UInt glyph_index(FaceEntry* face, char16_t c);
// An outline glyph from the image cache, valid until the next cache call.
FT_Glyph lookup_glyph(const FTC_ScalerRec& scaler, FT_UInt index, std::u16string_view path, int line);

} // namespace ftcache
} // namespace TrueText
