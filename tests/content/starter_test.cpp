// The video-settings chooser's starter.ini as data.pak holds it: a caption
// for every question the chooser can ask of the OpenGL device.

#include <gtest/gtest.h>

#include "norv/lib3d/hard/video_dialog.h"
#include "packed_content.h"

namespace norv::testing_support {
namespace {

TEST(PackedStarter, captions_every_question_of_the_chooser)
{
    const PackedContent content;
    const lib3d::hard::Starter starter = lib3d::hard::load_starter(FilesystemString("starter.ini", true));
    for (const char* key : {"DialogCaption", "btnOK", "btnCancel", "Adapter", "Fullscreen", "ResolutionX",
                            "ResolutionY", "Antialiasing"}) {
        const auto caption = starter.dictionary.find(String(key));
        ASSERT_NE(caption, starter.dictionary.end()) << key;
        EXPECT_NE(caption->second, String(key)) << key;
    }
    EXPECT_TRUE(starter.filter.empty());
    EXPECT_TRUE(starter.hide.empty());
}

} // namespace
} // namespace norv::testing_support
