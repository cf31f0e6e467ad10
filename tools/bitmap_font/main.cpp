// bitmap-font FACE PIXELS FONT PNG: the content build's maker of the game's
// proportional bitmap font. Draws the printable ASCII characters of the
// TrueType file FACE at PIXELS to the em, white, into the picture PNG and
// writes their "Font" description to FONT.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bitmap_font.h"
#include "norv/core/code_page.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "quobble/headless/png_file.h"
#include "truetext/error.h"
#include "truetext/library.h"
#include "truetext/stream.h"

namespace {

const char usage[] = "usage: bitmap-font FACE PIXELS FONT PNG";
const char where[] = "bitmap-font";
// Font files past this are refused rather than read.
constexpr std::streamoff face_budget = 64 << 20;

[[noreturn]] void fail(const std::string& what)
{
    throw norv::Gluck(where, norv::String(what.c_str()));
}

std::vector<unsigned char> read_face(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        fail("cannot read the font file " + path);
    if (file.tellg() > face_budget)
        fail("the font file " + path + " is larger than 64 MiB");
    file.seekg(0);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    if (!(file << text) || !file.flush())
        fail("cannot write " + path);
}

int make(const std::vector<std::string>& arguments)
{
    float pixels = 0;
    if (arguments.size() != 4 || !norv::converter::convert(norv::String(arguments[1].c_str()), &pixels) ||
        !(pixels >= 1 && pixels <= 256))
        fail(usage);
    const std::string& face_path = arguments[0];
    auto bytes = std::make_shared<const std::vector<unsigned char>>(read_face(face_path));
    TrueText::Font font(TrueText::Face(face_path, [bytes] {
        return std::make_shared<TrueText::MemoryStream>(bytes->data(), bytes->size());
    }));
    font.set_size(pixels);
    font.set_color({255, 255, 255, 255});
    std::u16string printable;
    for (char16_t c = u' '; c <= u'~'; ++c)
        printable += c;
    const bitmap_font::BitmapFont made = bitmap_font::make_bitmap_font(font, printable, u'?');
    const std::string base = face_path.substr(face_path.rfind('/') + 1);
    write_text(arguments[2], bitmap_font::font_description(made, "Made by bitmap-font from " + base + " at " +
                                                                     arguments[1] + " pixels; do not edit."));
    headless::write_png(arguments[3], made.width, made.height, made.rgba);
    return 0;
}

std::string narrow(const std::u16string& text)
{
    norv::String out;
    norv::convert::to_narrow(text.data(), text.data() + text.size(), out);
    return {out.begin(), out.end()};
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = 1;
    try {
        TrueText::init();
        status = make(arguments);
    } catch (const TrueText::Error& error) {
        std::fprintf(stderr, "bitmap-font: %s\n", narrow(error.get_message()).c_str());
    } catch (const norv::Gluck& error) {
        const norv::String& what = error.get_what();
        std::fprintf(stderr, "bitmap-font: %s\n", std::string(what.begin(), what.end()).c_str());
    }
    TrueText::shutdown();
    return status;
}
