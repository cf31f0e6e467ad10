// Every picture and atlas of the names table, read from the built data.pak
// through the engine's picture loader and atlas reader.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/pictureformat/format.h"
#include "norv/pictureformat/picture_loader.h"
#include "packed_content.h"

namespace norv::testing_support {
namespace {

using Size = std::pair<int, int>;

// The sizes of pictures as the game's loader reads them, all requested at
// once; (0, 0) for one that does not load.
std::vector<Size> loaded_sizes(const std::vector<std::string>& bases)
{
    // All loaders are created before the first wait, so the pictures can load while earlier ones
    // are being waited for.
    std::vector<std::unique_ptr<pictureformat::PictureLoader>> loaders;
    for (const std::string& base : bases)
        loaders.push_back(std::make_unique<pictureformat::PictureLoader>(FilesystemString(base.c_str(), true)));
    std::vector<Size> sizes;
    // One deadline serves the whole list. Once it has passed, each remaining loader is looked at
    // once without waiting.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (std::size_t i = 0; i < loaders.size(); ++i) {
        pictureformat::PictureLoader& loader = *loaders[i];
        while (!loader.is_ready() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!loader.is_ready() || !loader.is_valid()) {
            // The placeholder keeps sizes parallel to bases, which callers rely on when they index
            // both with the same i.
            sizes.emplace_back(0, 0);
            continue;
        }
        EXPECT_EQ(pictureformat::alpha_bits[loader.get_format()], 8) << bases[i] << " has no 8-bit alpha";
        sizes.emplace_back(loader.get_width(0), loader.get_height(0));
    }
    return sizes;
}

// The table gives the expected size as text such as 80x80 in its second field. A picture that
// fails to load shows up as a mismatch with (0, 0), so it needs no check of its own.
TEST(GeneratedContent, every_picture_loads_at_its_table_size)
{
    PackedContent content;
    const auto pictures = entries_of(content.table, "picture");
    ASSERT_FALSE(pictures.empty());
    std::vector<std::string> bases;
    for (const TableEntry& picture : pictures)
        bases.push_back(base_name(picture.fields[0]));
    const std::vector<Size> sizes = loaded_sizes(bases);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        EXPECT_EQ(sizes[i], table_size(pictures[i].fields[1])) << bases[i];
}

TEST(GeneratedContent, every_atlas_loads_with_its_frames_inside_its_picture)
{
    PackedContent content;
    const lib3d::hard::Manager::Creator devices; // an atlas's picture registers with the devices
    std::map<std::string, std::vector<TableEntry>> frames;
    // Groups the frame entries by their first field, the name of the atlas they belong to, so each
    // atlas can be compared with its own frames.
    for (const TableEntry& frame : entries_of(content.table, "frame"))
        frames[frame.fields[0]].push_back(frame);
    const auto atlases = entries_of(content.table, "atlas");
    ASSERT_FALSE(atlases.empty());
    for (const TableEntry& atlas : atlases) {
        const std::string& name = atlas.fields[0];
        SCOPED_TRACE(name);
        const FilesystemString resource(name.c_str(), true);
        lib3d::material::TextureAtlasRep rep(resource);
        rep.load(resource);
        const std::string picture = base_name(atlas.fields[1]);
        // The texture's key holds the picture's name without its extension, so the table's name is
        // stripped before comparing.
        EXPECT_EQ(std::string(rep.get_texture()->get_key().image.get_text().data()), picture);
        const auto [width, height] = loaded_sizes({picture})[0];
        // A failed load reports (0, 0), which would make every frame below look as if it were
        // outside the picture.
        ASSERT_GT(width, 0) << picture << " does not load";
        // An atlas without frame entries gets an empty list here and must then have no frames.
        // Together with the look-ups below, equal counts also expose a frame that the table does
        // not list.
        EXPECT_EQ(rep.get_frame_count(), static_cast<int>(frames[name].size()));
        for (const TableEntry& entry : frames[name]) {
            const lib3d::material::AtlasFrame* frame = rep.GetFrame(Atom(entry.fields[1].c_str()));
            EXPECT_EQ(std::make_pair(frame->Width, frame->Height), table_size(entry.fields[2])) << entry.fields[1];
            EXPECT_TRUE(frame->X >= 0 && frame->Y >= 0 && frame->X + frame->Width <= width &&
                        frame->Y + frame->Height <= height)
                << entry.fields[1] << " lies outside the " << width << "x" << height << " picture";
        }
    }
}

} // namespace
} // namespace norv::testing_support
