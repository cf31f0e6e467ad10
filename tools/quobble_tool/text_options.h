#pragma once
// What the text and glyphs commands share: their options, font files read
// from the file system, fonts, UTF-8 text and PNG output.

#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "norv/core/basic_string.h"
#include "truetext/font.h"
#include "truetext/pixels.h"

namespace quobble_tool::text {

struct Options {
    std::string font;
    float size = 0;
    int width = -1;
    int alignment = 0;
    bool japanese = false;
    std::optional<float> outline;
    std::optional<std::pair<int, int>> shadow;
    std::string png;
    std::u16string text;
};

// Reads the options the command's usage names; throws norv::Gluck with the
// usage otherwise.
Options read_options(const Arguments& arguments, const char* usage, bool layout_options);

// The font at the options' size: white, with a black outline or the default
// shadow when asked for. Throws TrueText::Error when FreeType refuses it.
TrueText::Font open_font(const Options& options);

// A cleared image of format 0, refused when absurdly large.
class Image {
public:
    Image(int width, int height);

    const TrueText::PixelBuffer& buffer() const { return buffer_; }
    void write_png(const std::string& path) const;

private:
    std::vector<unsigned char> pixels_;
    TrueText::PixelBuffer buffer_;
};

// Runs a command with the library started; a TrueText::Error prints its
// message and gives status 1.
int with_library(int (*command)(const Options&), const Options& options);

std::string narrow(const std::u16string& text);

} // namespace quobble_tool::text
