/*
 * Turns command line arguments into Options, and Options into a font with its outline and shadow,
 * and offers an image buffer that can be written as a PNG. A command reads its options first, then
 * runs inside with_library, which starts the text library, passes the options on and shuts the
 * library down on each way out. Bad arguments, unreadable font files and oversized images go
 * through one helper that throws norv::Gluck; the library's own errors are printed instead.
 */
#include "text_options.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include <png.h>

#include "norv/core/code_page.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "truetext/error.h"
#include "truetext/library.h"

namespace quobble_tool::text {

namespace {

const char where[] = "quobble_tool::text_command";
// Font files and images past these are refused rather than loaded.
constexpr std::streamoff font_budget = 64 << 20;
// 67,108,864 pixels, which at four bytes each is 256 MiB; 8192 x 8192 is just allowed.
constexpr long long pixel_budget = 1 << 26;

[[noreturn]] void fail(const std::string& what)
{
    throw norv::Gluck(where, norv::String(what.c_str()));
}

template <class T>
T number(const std::string& text, const char* usage)
{
    T value{};
    if (!norv::converter::convert(norv::String(text.c_str()), &value))
        fail(usage);
    return value;
}

std::vector<unsigned char> read_font_file(const std::string& path)
{
    // Opening at the end makes tellg give the file's size, so it is checked before the contents
    // are loaded. seekg(0) must then go back, or the read would yield nothing.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        fail("cannot read font file " + path);
    if (file.tellg() > font_budget)
        fail("font file " + path + " is larger than 64 MiB");
    file.seekg(0);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

std::string narrow(const std::u16string& text)
{
    norv::String out;
    // Text that cannot be converted becomes a placeholder, so that printing a report or an error
    // message can go on.
    if (!norv::convert::to_narrow(text.data(), text.data() + text.size(), out))
        return "(text that is not UTF-16)";
    return {out.begin(), out.end()};
}

// Walks the arguments once. Options may come in any order, a repeated one keeps its last value,
// and a second text is refused.
Options read_options(const Arguments& arguments, const char* usage, bool layout_options)
{
    Options options;
    bool have_text = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An option in last place has no value, so it matches no option branch, and its leading
        // "--" keeps it from being taken as the text: it ends in the usage error.
        const bool has_value = i + 1 < arguments.size();
        if (argument == "--font" && has_value)
            options.font = arguments[++i];
        else if (argument == "--size" && has_value)
            options.size = number<float>(arguments[++i], usage);
        else if (argument == "--png" && has_value)
            options.png = arguments[++i];
        else if (argument == "--outline" && has_value)
            options.outline = number<float>(arguments[++i], usage);
        else if (layout_options && argument == "--width" && has_value)
            options.width = number<int>(arguments[++i], usage);
        else if (layout_options && argument == "--align" && has_value)
            options.alignment = number<int>(arguments[++i], usage);
        else if (layout_options && argument == "--policy" && has_value) {
            const std::string& policy = arguments[++i];
            if (policy != "default" && policy != "japanese")
                fail(usage);
            options.japanese = policy == "japanese";
        } else if (layout_options && argument == "--shadow" && has_value) {
            const std::string& offset = arguments[++i];
            // "3,-2" splits at index 1 into "3" and "-2", giving the offset {3, -2}.
            const std::size_t comma = offset.find(',');
            if (comma == std::string::npos)
                fail(usage);
            options.shadow = {number<int>(offset.substr(0, comma), usage), number<int>(offset.substr(comma + 1), usage)};
        } else if (!have_text && !argument.starts_with("--")) {
            norv::WString wide;
            if (!norv::convert::to_wide(argument.data(), argument.data() + argument.size(), wide))
                fail("the text is not UTF-8");
            options.text.assign(wide.begin(), wide.end());
            have_text = true;
        } else {
            fail(usage);
        }
    }
    // An absent outline passes, as do 0 and 100; NaN fails both comparisons and is refused.
    const bool sane_outline = !options.outline || (*options.outline >= 0 && *options.outline <= 100);
    if (options.font.empty() || options.png.empty() || !have_text || !sane_outline || !std::isfinite(options.size))
        fail(usage);
    return options;
}

TrueText::Font open_font(const Options& options)
{
    // The stream factory holds its own share of the bytes, so the font data outlives this function
    // and each stream is made over the same copy.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(read_font_file(options.font));
    TrueText::Font font(TrueText::Face(options.font, [bytes] {
        return std::make_shared<TrueText::MemoryStream>(bytes->data(), bytes->size());
    }));
    font.set_size(options.size);
    if (options.outline) {
        font.outline().set_enabled(true);
        font.outline().set(*options.outline, {255, 0, 0, 0});
    }
    if (options.shadow) {
        font.shadow().set_enabled(true);
        // set takes a colour too, so the shadow's present one is handed back to keep the default.
        font.shadow().set(options.shadow->first, options.shadow->second, font.shadow().color);
    }
    return font;
}

Image::Image(int width, int height)
{
    // Widening before the multiplication keeps a product such as 65536 x 65536 from overflowing
    // int.
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > pixel_budget)
        fail("an image of " + std::to_string(width) + " x " + std::to_string(height) + " pixels is too large");
    pixels_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // buffer_ points into pixels_, so pixels_ must not be resized from here on. A row is width * 4
    // bytes, with no padding.
    buffer_ = {pixels_.data(), TrueText::PF_ARGB_WORD, width * 4, width, height};
}

void Image::write_png(const std::string& path) const
{
    // libpng's simplified API wants the structure zeroed and its version set before the write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(buffer_.width);
    image.height = static_cast<png_uint_32>(buffer_.height);
    // Format 0 words lie in memory as blue, green, red, alpha.
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), buffer_.pitch, nullptr))
        fail("cannot write " + path + ": " + image.message);
}

int with_library(int (*command)(const Options&), const Options& options)
{
    TrueText::init();
    // The command's fonts, blocks and images are its locals, so they are gone by the time shutdown
    // runs, whether it returned or threw. Errors that are not the library's are rethrown to the
    // caller after the shutdown.
    try {
        const int status = command(options);
        TrueText::shutdown();
        return status;
    } catch (const TrueText::Error& error) {
        TrueText::shutdown();
        std::fprintf(stderr, "%s\n", narrow(error.get_message()).c_str());
        return 1;
    } catch (...) {
        TrueText::shutdown();
        throw;
    }
}

} // namespace quobble_tool::text
