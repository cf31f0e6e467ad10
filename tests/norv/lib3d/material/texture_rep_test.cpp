/*
 * Checks the way of a texture from picture file to device: handles and the reps they share in a
 * cache, mip level counting, cube maps, ready device textures and render targets. For textures
 * made from pictures, a test puts generated bitmaps into a MaterialStage, creates the handle or
 * texture, calls stage.realise() to load the picture and fill the device, and then fetches the
 * device texture into a TextureSlot. The order matters, as size and device texture are not there
 * before realise() has run.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "material_stage.h"
#include "norv/core/expect_gluck.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/material/texture_reflection_rep.h"
#include "norv/pictureformat/picture_files.h"

namespace norv::lib3d::material {
namespace {

using testing_support::bmp_picture;
using testing_support::MaterialStage;

// A distinct colour per pixel; y counts from the bottom row.
std::uint32_t pattern(int x, int y)
{
    // Alpha is full, red is ten times the column, green the row and blue 7: pattern(12, 0) is
    // 0xFF780007. Red and green keep eight bits, so the colours repeat after 128 columns or 256
    // rows.
    return 0xFF000000u | static_cast<std::uint32_t>(x * 10 & 0xFF) << 16 | static_cast<std::uint32_t>(y & 0xFF) << 8 | 7;
}

TEST(TextureHandle, is_ready_at_once_and_learns_its_size_from_the_pump)
{
    MaterialStage stage({{"data/a.bmp", bmp_picture(13, 7, pattern)}});
    TextureHandle handle(FilesystemString("data/a", true), true);
    // Ready does not mean loaded here: the handle says ready while its width still reads 0.
    EXPECT_TRUE(handle.is_ready());
    EXPECT_EQ(handle.get_width(), 0);
    stage.realise();
    EXPECT_EQ(handle.get_width(), 13);
    EXPECT_EQ(handle.get_height(), 7);

    TextureSlot slot;
    handle.get_hardware_texture(&stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    EXPECT_TRUE(slot.has_alpha);
    // The texture's first row is the picture's bottom row; rows are 16
    // pixels apart (the size is rounded up to powers of two).
    const auto& pixels = MaterialStage::pixels(slot.texture);
    for (const auto& [x, y] : {std::pair{0, 0}, {12, 0}, {5, 6}}) {
        // The 13 x 7 picture sits in a 16 pixel wide texture with 4 bytes a pixel, so (5, 6)
        // starts at byte (6 * 16 + 5) * 4 = 404. The bytes are in the order blue, green, red,
        // alpha.
        const std::uint8_t* p = pixels.data() + (y * 16 + x) * 4;
        EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24, pattern(x, y));
    }
}

TEST(TextureHandle, shares_one_rep_and_device_texture_per_picture)
{
    MaterialStage stage({{"data/a.bmp", bmp_picture(4, 4, pattern)}});
    TextureHandle clamped(FilesystemString("data/a", true), false);
    // Differs from the first definition in case and in wrap, and still has to find the same cache
    // entry. Neither may therefore tell two entries apart.
    TextureHandle repeated(FilesystemString("DATA/A", true), true);
    stage.realise();
    TextureSlot first;
    TextureSlot second;
    clamped.get_hardware_texture(&stage.hardware, first);
    repeated.get_hardware_texture(&stage.hardware, second);
    EXPECT_EQ(first.texture, second.texture);
    ASSERT_EQ(SimpleRepCache::get_map()->size(), 1u);
    // The device texture has the first definition's wrap; each slot its own.
    EXPECT_FALSE(static_cast<hard::recording::Texture*>(first.texture)->get_wrap());
    EXPECT_FALSE(first.wrap);
    EXPECT_TRUE(second.wrap);
    // A copy shares it too.
    const TextureHandle copy(repeated);
    EXPECT_EQ(SimpleRepCache::get_map()->size(), 1u);
}

TEST(TextureSimpleRep, refuses_a_picture_that_is_not_valid_with_its_name)
{
    MaterialStage stage({{"data/bad.png", "not a png"}});
    testing::internal::CaptureStdout();
    TextureHandle handle(FilesystemString("data/bad", true), true);
    // The failure comes out of realise(), where the picture is loaded, and not out of the handle's
    // constructor. The exception names the picture as the definition does, without the extension.
    try {
        stage.realise();
        ADD_FAILURE() << "no failure";
    } catch (const GluckBadResource& gluck) {
        EXPECT_EQ(std::string(gluck.get_where().data()), "norv::lib3d::material::TextureSimpleRep::load");
        EXPECT_EQ(std::string(gluck.get_what().data()), "pl is not valid");
        EXPECT_EQ(std::string(gluck.get_resource().get_text().data()), "data/bad");
    }
    testing::internal::GetCapturedStdout();
}

TEST(TextureSimpleRep, fills_the_device_again_after_it_dropped_its_textures)
{
    MaterialStage stage({{"data/a.bmp", bmp_picture(4, 4, pattern)}});
    TextureHandle handle(FilesystemString("data/a", true), true);
    stage.realise();
    TextureSlot slot;
    handle.get_hardware_texture(&stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);

    // A device reset drops the texture's content.
    static_cast<hard::recording::Texture*>(slot.texture)->release();
    TextureSlot after;
    // While the device texture is empty the slot gets null, not a texture without content. The
    // next realise() fills the device again.
    handle.get_hardware_texture(&stage.hardware, after);
    EXPECT_EQ(after.texture, nullptr);
    stage.realise();
    handle.get_hardware_texture(&stage.hardware, after);
    ASSERT_NE(after.texture, nullptr);
    // The first byte of a pixel is its blue part, which is 7 in this pattern.
    EXPECT_EQ(MaterialStage::pixels(after.texture)[0], pattern(0, 0) & 0xFF);
}

TEST(CountMipLevels, counts_the_leading_exact_chain)
{
    // Writes whole bitmaps one after the other into a single file, each of them a further frame of
    // the same picture.
    const auto chain = [](std::vector<std::pair<int, int>> sizes) {
        std::string file;
        for (const auto& [w, h] : sizes)
            file += bmp_picture(w, h, pattern);
        return file;
    };
    MaterialStage stage({{"a.bmp", chain({{256, 128}, {128, 64}, {64, 32}})},
                         {"b.bmp", chain({{100, 4}, {50, 2}, {25, 1}, {12, 1}})},
                         {"c.bmp", chain({{8, 8}, {8, 8}})}});
    // In a each frame is half the one before, which gives 3. In b the count stops after 25 x 1,
    // because 12 is not an exact half of 25. The second frame of c is as large as the first, so
    // only one level counts, and a file that does not exist has 0.
    for (const auto& [name, levels] : {std::pair{"a", 3}, {"b", 3}, {"c", 1}, {"missing", 0}}) {
        pictureformat::PictureLoader picture(FilesystemString(name, true));
        // The picture may not be ready when the constructor returns, and its frames can be counted
        // only once it is.
        while (!picture.is_ready())
            std::this_thread::yield();
        EXPECT_EQ(count_mip_levels(picture), levels) << name;
    }
}

// A device that keeps fewer levels than a large picture asks for: its
// first level takes no data and the picture's size shrinks by half.
class SkippingTexture : public hard::Texture {
public:
    SkippingTexture(int format, int width, int height) : hard::Texture(2, format, width, height)
    {
        // The base class is given the full size, while the storage holds only the half-size level:
        // a picture of 8 x 4 gets 4 * 2 * 4 = 32 bytes.
        level_.resize(static_cast<std::size_t>(width / 2) * (height / 2) * 4);
    }
    bool is_loaded() const override { return loaded; }
    bool bind(int) override { return true; }
    // Null for level 0 tells the caller that this level takes no data, and the pitch is then left
    // alone. For level 1 the pitch is that of the halved width, 16 bytes for a texture 8 pixels
    // wide.
    std::uint8_t* lock(int level, int& pitch) override
    {
        if (level != 1)
            return nullptr;
        pitch = get_width_pow2() / 2 * 4;
        return level_.data();
    }
    // Any unlock counts as a finished upload, and nothing in this class sets the flag back.
    void unlock(int) override { loaded = true; }
    void set_wrap(bool) override {}

    bool loaded = false;
    std::vector<std::uint8_t> level_;
};

class SkippingHardware : public hard::recording::Hardware {
public:
    using hard::recording::Hardware::Hardware;
    std::unique_ptr<hard::Texture> create_texture(int, int format, int width, int height) override
    {
        auto texture = std::make_unique<SkippingTexture>(format, width, height);
        made = texture.get();
        return texture;
    }
    // The texture made last, or null before the first. The caller of create_texture() owns it, so
    // this pointer is good only while that owner keeps the texture.
    SkippingTexture* made = nullptr;
};

TEST(TextureSimpleRep, scales_a_single_frame_into_a_smaller_first_level)
{
    MaterialStage stage({{"big.bmp", bmp_picture(8, 4, pattern)}});
    SkippingHardware skipping("skipping adapter");
    // The Manager is given the address of a local object, which has to be removed again before it
    // goes away. The inner block below ends the handle's life first, while the device is still
    // registered.
    hard::Manager::add_hardware(&skipping);
    WindowCreator window(64, 64, false);
    skipping.set_mode(window.get_window(), {"No (Window mode)", "64", "64", "None"});
    {
        TextureHandle handle(FilesystemString("big", true), true);
        stage.realise();
        ASSERT_NE(skipping.made, nullptr);
        const auto& level = skipping.made->level_;
        // Every other pixel of every other row: 4 x 2.
        for (const auto& [x, y] : {std::pair{0, 0}, {3, 1}}) {
            // A row of the small level is 4 pixels, so (3, 1) starts at byte (1 * 4 + 3) * 4 = 28.
            // It must show the picture's pixel (6, 2), with red 60 and green 2.
            const std::uint8_t* p = level.data() + (y * 4 + x) * 4;
            EXPECT_EQ(p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24, pattern(2 * x, 2 * y));
        }
    }
    hard::Manager::remove_hardware(&skipping);
}

TEST(TextureReflectionRep, makes_a_cube_from_six_stacked_faces)
{
    // 384 rows are six faces of 64 x 64. 380 rows cannot be split into six equal faces, since 6 *
    // 63 is 378.
    MaterialStage stage({{"sky.bmp", bmp_picture(64, 384, pattern)}, {"odd.bmp", bmp_picture(64, 380, pattern)}});
    // acquire() returns a cache entry that is given back with release(). The sky entry is released
    // before the odd one is acquired.
    auto* sky = ReflectionRepCache::acquire(TextureDefinition(FilesystemString("sky", true), true));
    stage.realise();
    hard::TextureCubic* cube = sky->second.rep->find_loaded(&stage.hardware);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->get_width(), 64);
    EXPECT_EQ(cube->get_height(), 64);
    // Face 1 starts with the picture's 65th row from the bottom.
    const auto& face = static_cast<hard::recording::TextureCubic*>(cube)->get_pixels(0, 1);
    // Byte 1 is green, which holds the row: the first pixel of face 1 must give 64, where face 0
    // would give 0.
    EXPECT_EQ(face[1], (pattern(0, 64) >> 8) & 0xFF);
    ReflectionRepCache::release(sky);

    auto* odd = ReflectionRepCache::acquire(TextureDefinition(FilesystemString("odd", true), true));
    testing_support::expect_gluck([&] { stage.realise(); }, "norv::lib3d::material::TextureReflectionRep::load",
                                  "pl->get_height() is not multiply of 6");
    ReflectionRepCache::release(odd);
}

} // namespace
} // namespace norv::lib3d::material

namespace norv::lib3d::material {
namespace {

TEST(TextureSimple, animates_its_picture_and_wrap)
{
    MaterialStage stage({{"a.bmp", bmp_picture(2, 2, pattern)}, {"b.bmp", bmp_picture(4, 4, pattern)}});
    TextureSimple texture(Atom("Diffuse"), TextureDefinition(FilesystemString("a", true), true));
    static const Atom image("Image");
    static const Atom wrap("Wrap");
    EXPECT_TRUE(texture.change_attribute(image, FilesystemString("b", true)));
    FilesystemString now;
    EXPECT_TRUE(texture.get_attribute(image, now));
    EXPECT_EQ(now, FilesystemString("b", true));
    // Only the picture in use keeps a rep.
    ASSERT_EQ(SimpleRepCache::get_map()->size(), 1u);
    // Wrap is animated as a number but kept as a flag, so 0.25 reads back as 0.0. The variable
    // below starts at 1 so that a call that leaves it alone is noticed.
    EXPECT_TRUE(texture.change_attribute(wrap, 0.25));
    double value = 1;
    EXPECT_TRUE(texture.get_attribute(wrap, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(texture.change_attribute(Atom("Speed"), 1.0));
    stage.realise();
    TextureSlot slot;
    texture.get_hard_texture(&stage.hardware, slot);
    ASSERT_NE(slot.texture, nullptr);
    // Picture b is 4 pixels wide and a only 2, so the width proves that the changed picture was
    // loaded.
    EXPECT_EQ(slot.texture->get_width(), 4);
    EXPECT_FALSE(slot.wrap);
    // The clone takes the wrap as it was last changed, not as the definition first gave it.
    const auto copy = texture.clone();
    EXPECT_EQ(copy->get_name(), Atom("Diffuse"));
    EXPECT_FALSE(copy->get_wrap());
}

TEST(TextureSimpleRep, takes_over_a_ready_device_texture)
{
    MaterialStage stage({});
    auto made = stage.hardware.create_texture(1, 0, 20, 10);
    int pitch = 0;
    made->lock(0, pitch);
    made->unlock(0);
    // The definition takes a plain pointer, so the unique_ptr has to give the texture up;
    // otherwise it would delete it at the end of the test as well.
    hard::Texture* texture = made.release();
    TextureSimple simple(Atom(), TextureDefinition(FilesystemString("#glyphs", true), &stage.hardware, texture));
    // No realise() is needed on this path: the rep counts as realised from the start and has the
    // 20 x 10 of the device texture.
    EXPECT_TRUE(simple.get_rep().is_realised());
    EXPECT_EQ(simple.get_rep().get_width(true), 20);
    EXPECT_EQ(simple.get_rep().get_height(true), 10);
    TextureSlot slot;
    simple.get_hard_texture(&stage.hardware, slot);
    EXPECT_EQ(slot.texture, texture);
    EXPECT_TRUE(slot.has_alpha);
}

TEST(TextureRenderTarget, shows_the_device_target_of_its_name)
{
    MaterialStage stage({});
    RenderTargetDefinition definition;
    definition.name = Atom("mirror");
    // The texture holds only the target's name and is made before the target exists, so the lookup
    // has to happen when the slot is filled.
    TextureRenderTarget texture(Atom("Diffuse"), definition);
    const auto target = stage.hardware.create_render_target(Atom("mirror"), 32, 32);
    TextureSlot slot;
    texture.get_hard_texture(&stage.hardware, slot);
    EXPECT_EQ(slot.texture, stage.hardware.find_render_target_texture(Atom("mirror")));
}

} // namespace
} // namespace norv::lib3d::material
