/*
 * Checks how the desktop's shape picks the game definition and the engine's wide-screen answer.
 * The fixture installs the game's provider in the engine's one Environment; tests hand sizes to
 * the provider or to the platform's override, and read the answers back through Environment and
 * PickGameDefinition. The provider setting and the override would last beyond a single test, so
 * the fixture takes both back at its end.
 */
#include "quobble/app/game_environment_provider.h"

#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "platform/window.h"

namespace {

// The engine asks the game's provider, which the test owns until its end.
class Desktops : public ::testing::Test {
protected:
    Desktops() { norv::Environment::instance().set_provider(provider_); }
    ~Desktops() override
    {
        norv::Environment::instance().set_provider(nullptr);
        norv::platform::override_desktop_size(0, 0);
    }

    // The initialiser runs before the constructor body, so the pointer is set when the engine is
    // given the provider.
    GameEnvironmentProvider* const provider_ = new GameEnvironmentProvider;
};

struct Shape {
    int width;
    int height;
    bool wide;
};

// Nearer 16:9 than 4:3 is wide; 14:9 lies exactly between them.
const Shape shapes[] = {
    {1920, 1200, true}, {1280, 1024, false}, {1400, 900, true}, {1136, 640, true},
    {960, 640, false},  {800, 600, false},   {1920, 1080, true}, {1024, 768, false},
    {1401, 900, true},  {1399, 900, false},  {640, 960, false},
};

std::string picked()
{
    const norv::FilesystemString name = PickGameDefinition();
    return std::string(name.get_text().begin(), name.get_text().end());
}

TEST_F(Desktops, TheDesktopsShapePicksTheDefinition)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        provider_->SetDesktopSize(shape.width, shape.height);
        EXPECT_EQ(norv::Environment::instance().is_wide_screen(), shape.wide);
        EXPECT_EQ(picked(), shape.wide ? "data/quobble_wide.game" : "data/quobble.game");
    }
}

TEST_F(Desktops, WithoutASizeSetThePlatformsDesktopCounts)
{
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        norv::platform::override_desktop_size(shape.width, shape.height);
        EXPECT_EQ(norv::Environment::instance().is_wide_screen(), shape.wide);
    }
    // A size set stands above the platform's.
    provider_->SetDesktopSize(1280, 1024);
    // 1280 x 1024 is 1.25 to 1 and stays narrow although the platform now reports 1920 x 1080.
    norv::platform::override_desktop_size(1920, 1080);
    EXPECT_FALSE(norv::Environment::instance().is_wide_screen());
}

TEST_F(Desktops, ASizeMustBeAboveZero)
{
    provider_->SetDesktopSize(1920, 1200);
    for (const auto& [width, height] : {std::pair{0, 640}, {960, 0}, {-960, 640}, {960, -640}})
        EXPECT_THROW(provider_->SetDesktopSize(width, height), norv::Gluck);
    // Each refused size leaves the last good one in force: 1920 x 1200 is 1.6, above the limit of
    // 14:9, about 1.556.
    EXPECT_TRUE(norv::Environment::instance().is_wide_screen());
}

} // namespace
