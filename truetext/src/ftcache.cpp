/*
 * Connects FreeType's cache manager to the face registry. The manager calls request_face with a
 * FaceEntry as the face id, the entry's opener runs open_face, and that takes a stream from the
 * factory and opens a face on it; close_stream ends the hold when FreeType is done. The lookups at
 * the end go through check, which turns both error codes and parked exceptions into throws.
 */
#include "ftcache.h"

#include <cmath>
#include <cstdint>

#include "ftutils.h"
#include "truetext/error.h"

namespace TrueText {

FaceEntry* FaceRegistry::find_or_add(const std::string& name, const StreamFactory& factory)
{
    // The entry lives behind a unique_ptr, so its address, which serves as FreeType's face id,
    // stays the same as the map grows.
    std::unique_ptr<FaceEntry>& entry = faces[name];
    if (!entry) {
        entry = std::make_unique<FaceEntry>();
        entry->name = name;
        entry->opener = [factory] { return open_face(factory); };
    }
    return entry.get();
}

FT_Face open_face(const StreamFactory& factory)
{
    ftcache::Globals& state = ftcache::globals();
    std::shared_ptr<Stream> stream = factory();
    if (!stream)
        ftcache::fail(FT_Err_Invalid_Stream_Handle, ftutils::face_path, 58);
    // One reader at a time: a stream still open under another face must not
    // be reset under it.
    for (const auto& [open, held] : state.registry->streams) {
        if (held == stream)
            ftcache::fail(FT_Err_Invalid_Stream_Operation, ftutils::face_path, 58);
    }
    FT_Stream record = stream->get_record();
    // The hold and the close function must be in place before FT_Open_Face, which reads the stream
    // and may already close it.
    state.registry->streams.emplace(record, stream);
    record->close = close_stream;

    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = record;
    FT_Face face = nullptr;
    // FreeType closes the stream itself when the face does not open.
    if (const FT_Error error = FT_Open_Face(state.library, &arguments, 0, &face))
        ftcache::fail(error, ftutils::face_path, 58);
    return face;
}

void close_stream(FT_Stream stream)
{
    FaceRegistry* registry = ftcache::globals().registry;
    // Erasing can destroy the stream and its record, so nothing may touch the record afterwards.
    if (registry != nullptr)
        registry->streams.erase(stream);
}

namespace ftcache {

Globals& globals()
{
    static Globals state;
    return state;
}

FT_Error request_face(FTC_FaceID face_id, FT_Library, FT_Pointer, FT_Face* face)
{
    try {
        *face = static_cast<FaceEntry*>(face_id)->opener();
        return FT_Err_Ok;
    } catch (...) {
        globals().pending = std::current_exception();
        return FT_Err_Cannot_Open_Resource;
    }
}

void check(FT_Error error, std::u16string_view path, int line)
{
    // The parked exception goes first because request_face reports only a general code for it.
    // Clearing it in the same step keeps it from surfacing in a later, unrelated check.
    if (std::exception_ptr pending = std::exchange(globals().pending, nullptr))
        std::rethrow_exception(pending);
    if (error != FT_Err_Ok)
        fail(error, path, line);
}

void fail(FT_Error error, std::u16string_view path, int line)
{
    throw Error(ftutils::format_error(error, path, line));
}

FTC_ScalerRec scaler(FaceEntry* face, float size)
{
    // Size 12.3 gives 787.2, so a height of 787.
    const double height = std::trunc(static_cast<double>(size) * 64.0);
    FTC_ScalerRec result{};
    result.face_id = face;
    result.width = 0;
    // NaN, negative and huge sizes become a height FreeType refuses.
    result.height = height >= 0.0 && height <= UINT32_MAX ? static_cast<FT_UInt>(height) : UINT32_MAX;
    result.pixel = 0;
    result.x_res = 72;
    result.y_res = 72;
    return result;
}

FT_Size lookup_size(const FTC_ScalerRec& scaler, std::u16string_view path, int line)
{
    FTC_ScalerRec copy = scaler;
    FT_Size size = nullptr;
    check(FTC_Manager_LookupSize(globals().manager, &copy, &size), path, line);
    return size;
}

FT_UInt glyph_index(FaceEntry* face, char16_t c)
{
    const FT_UInt index = FTC_CMapCache_Lookup(globals().cmaps, face, -1, c);
    // The character-map lookup returns an index and no error code, so this call serves only to
    // rethrow an exception from opening the face.
    check(FT_Err_Ok, u"", 0);
    return index;
}

FT_Glyph lookup_glyph(const FTC_ScalerRec& scaler, FT_UInt index, std::u16string_view path, int line)
{
    FTC_ScalerRec copy = scaler;
    FT_Glyph glyph = nullptr;
    // Embedded bitmaps are skipped because the callers need contours to stroke and rasterize.
    check(FTC_ImageCache_LookupScaler(globals().images, &copy, FT_LOAD_NO_BITMAP, index, &glyph, nullptr),
          path, line);
    return glyph;
}

} // namespace ftcache
} // namespace TrueText
