/*
 * Checks the counted cache behind font handles: handles of one name share a rep, the entry goes
 * with its last handle, and a failed load leaves nothing behind. Each test sets up a stage with
 * named file contents, makes handles and reads the static cached_count(). That count spans all
 * handles, so a handle that outlived its test would upset the next one. Handles are declared after
 * the stage and so are destroyed before it.
 */
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "font_stage.h"
#include "norv/font/font_rep_cache.h"
#include "norv/font/truetype.h"

namespace norv::lib3d::node {
namespace {

using testing_support::expect_bad_resource;
using testing_support::Files;
using testing_support::FontStage;
using testing_support::text;

const std::string truetype = R"(<TrueTypeFont Face="data/fonts/dejavusans.ttf" Size="20"/>)";

TEST(FontRepHandle, shares_one_rep_per_name_in_any_case_or_slashes)
{
    // Both files hold the same text, so the differing reps below show that sharing goes by name
    // and not by content.
    FontStage stage(Files{{"data/fonts/big.font", truetype}, {"data/fonts/small.font", truetype}});
    {
        // The name is lower-cased and its backslashes turned into slashes before the lookup, so
        // this handle and the next meet in one entry.
        const FontRepHandle first(String("Data\\Fonts\\Big.font"));
        const FontRepHandle second(String("data/fonts/big.font"));
        const FontRepHandle other(String("data/fonts/small.font"));
        EXPECT_TRUE(first.is_taken());
        EXPECT_EQ(&first.get(), &second.get());
        EXPECT_NE(&first.get(), &other.get());
        EXPECT_EQ(text(first.get_name().get_text()), "data/fonts/big.font");
        EXPECT_EQ(FontRepHandle::cached_count(), 2u);
    }
    EXPECT_EQ(FontRepHandle::cached_count(), 0u);
}

TEST(FontRepHandle, counts_copies_and_moves_and_deletes_with_the_last)
{
    FontStage stage(Files{{"data/fonts/big.font", truetype}});
    FontRepHandle empty;
    EXPECT_FALSE(empty.is_taken());
    {
        FontRepHandle first(String("data/fonts/big.font"));
        // Kept as a plain address, to show that copies and moves pass on this same rep and do not
        // load another.
        font::GenericFontRep* rep = &first.get();
        FontRepHandle copy(first);
        FontRepHandle moved(std::move(first));
        EXPECT_FALSE(first.is_taken());
        // Now empty, copy and moved hold the rep. The next line takes copy away and the end of the
        // block takes moved, which leaves one holder.
        empty = copy;
        copy = FontRepHandle();
        EXPECT_FALSE(copy.is_taken());
        EXPECT_EQ(&empty.get(), rep);
        EXPECT_EQ(&moved.get(), rep);
    }
    // Only the assigned handle holds it now.
    EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    empty = FontRepHandle();
    EXPECT_EQ(FontRepHandle::cached_count(), 0u);
}

TEST(FontRepHandle, keeps_no_entry_for_a_failed_load_and_loads_it_again_later)
{
    FontStage stage(Files{{"data/fonts/big.font", truetype}, {"data/fonts/broken.font", "<TrueTypeFont Face="}});
    // Keeps one good entry in the cache, so the count after a failure must be 1: not 2 from a
    // leftover entry, nor 0 from clearing too much.
    const FontRepHandle kept(String("data/fonts/big.font"));
    // The second attempt must fail in the same way. An entry left by the first would be found in
    // the cache, and no load would be tried.
    for (int attempt = 0; attempt < 2; ++attempt) {
        expect_bad_resource([] { FontRepHandle handle(String("Data/Fonts/Broken.font")); },
                            "norv::font::GenericFontRep::GenericFontRep", "load() failed", "data/fonts/broken.font");
        EXPECT_EQ(FontRepHandle::cached_count(), 1u);
    }
    EXPECT_TRUE(kept.is_taken());
}

// The face reader's failure passes through the text library's face cache,
// which stays in order for the next font.
TEST(FontRepHandle, loads_other_fonts_after_a_face_that_fails)
{
    // The first description is well formed but names a face that cannot be loaded, so the error
    // comes from the face reader and carries the face's name, not the font's.
    FontStage stage(Files{{"data/fonts/noface.font", R"(<TrueTypeFont Face="data/fonts/none.ttf" Size="20"/>)"},
                          {"data/fonts/big.font", truetype},
                          {"data/fonts/bold.font", R"(<TrueTypeFont Face="data/fonts/dejavusans-bold.ttf" Size="9"/>)"}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        expect_bad_resource([] { FontRepHandle handle(String("data/fonts/noface.font")); },
                            "norv::font::`anonymous-namespace'::faceReader", "Failed to load TrueType font face.",
                            "data/fonts/none.ttf");
    }
    const FontRepHandle big(String("data/fonts/big.font"));
    const FontRepHandle bold(String("data/fonts/bold.font"));
    // A cast to a reference throws if the font is of another type. The advance is asked of the
    // bold font, to show that its face really loaded after the two failures.
    const auto& font = dynamic_cast<font::TrueType&>(bold.get().get_font()).get_font();
    EXPECT_GT(font.get_max_advance(), 0.0f);
    EXPECT_EQ(FontRepHandle::cached_count(), 2u);
}

} // namespace
} // namespace norv::lib3d::node
