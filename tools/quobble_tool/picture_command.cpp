// Pictures and atlases read through the background loader from the game's
// own sources.

#include "picture_command.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <png.h>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/pictureformat/picture_loader.h"
#include "norv/resource/active_multithreaded.h"
#include "quobble/app/resource_configuration.h"

namespace quobble_tool {

namespace {

// The background loader over the game's sources.
class Reading : public norv::resource::ActiveMultithreaded::Creator {
public:
    // The log and resource creators are virtual bases, so this most derived class has to construct
    // them itself; arguments given by a class in between would be ignored.
    Reading() : norv::logs::Creator("quobble-tool"), norv::resource::Creator(ResourceConfiguration) {}
};

[[noreturn]] void usage(const char* where, const char* text)
{
    throw norv::Gluck(where, text);
}

// Polls without a time limit. Ready does not mean loaded well, so the caller still has to ask
// is_valid.
void wait_until_ready(norv::pictureformat::PictureLoader& picture)
{
    while (!picture.is_ready())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void write_png(const std::string& path, int width, int height, const std::vector<std::uint8_t>& bottom_up)
{
    // The braces zero the fields that are not set below, and libpng refuses an image whose version
    // is not filled in.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    // Four components of 8 bits a pixel, which the stride has to match: a width of 100 gives -400.
    // With a negative stride libpng still takes the pointer to the start of the buffer.
    image.format = PNG_FORMAT_RGBA;
    // A negative stride: the buffer holds the bottom row first.
    if (png_image_write_to_file(&image, path.c_str(), 0, bottom_up.data(), -width * 4, nullptr) == 0)
        throw norv::Gluck("quobble_tool::picture_command", norv::String("Cannot write ") + path.c_str());
}

} // namespace

int picture_command(const Arguments& arguments)
{
    constexpr const char* where = "quobble_tool::picture_command";
    std::string name;
    std::string out;
    int frame = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool has_value = i + 1 < arguments.size();
        if (arguments[i] == "--png" && has_value)
            out = arguments[++i];
        else if (arguments[i] == "--frame" && has_value) {
            if (!norv::converter::convert(norv::String(arguments[++i].c_str()), &frame))
                usage(where, "usage: picture NAME --png OUT [--frame N]");
        } else if (name.empty())
            name = arguments[i];
        else
            usage(where, "usage: picture NAME --png OUT [--frame N]");
    }
    // Both the name and the output path are required; the frame stays 0 unless it is given.
    if (name.empty() || out.empty())
        usage(where, "usage: picture NAME --png OUT [--frame N]");

    // Declared before the picture so that it is destroyed after it and the loader is there for the
    // picture's whole life.
    const Reading reading;
    const norv::FilesystemString base(name.c_str(), true);
    norv::pictureformat::PictureLoader picture(base);
    wait_until_ready(picture);
    if (!picture.is_valid())
        throw norv::GluckBadResource(where, "pl is not valid", base);
    // The frame has to be set here, because unpack_scanline takes no frame number.
    picture.reset(1, frame);
    const int width = picture.get_width(frame);
    const int height = picture.get_height(frame);
    // Widening the first factor makes the whole product a std::size_t, so a large picture does not
    // overflow int.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 4);
    // unpack_scanline is not told which row to give, so the calls must run in sequence; y only
    // says where the row is stored. At a width of 100, row 2 starts at byte 800.
    for (int y = 0; y < height; ++y)
        picture.unpack_scanline(rows.data() + static_cast<std::size_t>(y) * width * 4);
    write_png(out, width, height, rows);
    std::printf("%s: frame %d of %d, %d x %d, format %d\n", name.c_str(), frame, picture.get_frame_count(), width,
                height, picture.get_format());
    return 0;
}

int atlas_command(const Arguments& arguments)
{
    if (arguments.size() != 1)
        usage("quobble_tool::atlas_command", "usage: atlas NAME");
    // As in picture_command, this must come before the atlas and outlive it.
    const Reading reading;
    // The atlas's picture registers with the devices, of which there are none.
    const norv::lib3d::hard::Manager::Creator devices;
    const norv::FilesystemString name(arguments[0].c_str(), true);
    norv::lib3d::material::TextureAtlas atlas(name);
    auto& rep = atlas.get_rep();
    rep.load(name);
    for (int i = 0; i < rep.get_frame_count(); ++i) {
        const norv::lib3d::material::AtlasFrame& frame = *rep.GetFrame(i);
        norv::String text;
        // The name is converted to text for printing. It is then printed with its length, so it
        // need not end in a zero.
        norv::converter::convert(frame.name, &text);
        std::printf("%d %.*s %d %d %d %d\n", i, static_cast<int>(text.size()), text.data(), frame.X, frame.Y,
                    frame.Width, frame.Height);
    }
    return 0;
}

} // namespace quobble_tool
