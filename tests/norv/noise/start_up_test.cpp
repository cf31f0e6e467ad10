// Starting the DirectSound hardware over the real device, with SDL's dummy
// driver, and failing to: the reason is logged and the silent hardware
// stays current.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/noise/sound_rig.h"

namespace norv::noise {
namespace {

namespace dsound = platform::dsound;

// A library whose device refuses one step of the start-up.
class FailingDirectSound : public dsound::ManualDirectSound {
public:
    // False stops the start-up at load(); true lets it go on to DirectSoundCreate8, which then
    // fails, so one class covers both steps.
    explicit FailingDirectSound(bool loads) : loads_(loads) {}
    bool load() override { return loads_; }
    dsound::HRESULT DirectSoundCreate8(const dsound::GUID*, dsound::IDirectSound8** device, void*) override
    {
        *device = nullptr;
        return dsound::DSERR_NODRIVER;
    }

private:
    bool loads_;
};

std::string start_logging(std::unique_ptr<dsound::DirectSoundLibrary> library, std::string& current)
{
    // Capture starts before the creators are built, because the failure is logged during their
    // construction. The text is read before the locals are destroyed, so output from tearing the
    // engine down is not part of the result.
    testing::internal::CaptureStdout();
    const testing_support::SoundCreators creators(std::move(library));
    current = std::string(Manager::get_hardware()->get_name().c_str());
    const auto channel = Manager::create_immortal_static_channel("2D", FilesystemString("x", true));
    // A channel of the silent hardware counts as finished from the start, and the DirectX update
    // must still be callable with no device behind it.
    EXPECT_TRUE(channel->is_finished());
    hard::directx8::Creator::update(0.1);
    return testing::internal::GetCapturedStdout();
}

TEST(StartUp, WithoutTheLibraryTheSilentHardwareStays)
{
    std::string current;
    EXPECT_EQ(start_logging(std::make_unique<FailingDirectSound>(false), current), "DirectSound is lower than 8\n");
    EXPECT_EQ(current, "null");
}

TEST(StartUp, WithoutADeviceTheSilentHardwareStays)
{
    std::string current;
    EXPECT_EQ(start_logging(std::make_unique<FailingDirectSound>(true), current),
              "Failed to create DirectSound instance\n");
    EXPECT_EQ(current, "null");
}

TEST(StartUp, AnUnknownAudioDriverRunsSilent)
{
    // The variable is process-wide and has to be set before the library loads, so a test that
    // depends on a driver sets its own. An unknown driver gives the same message as a library that
    // does not load.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string current;
    EXPECT_EQ(start_logging(dsound::make_sdl_direct_sound(), current), "DirectSound is lower than 8\n");
    EXPECT_EQ(current, "null");
}

TEST(StartUp, TheDummyDriverMakesTheRealHardwareCurrent)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the creators and the channel, and so destroyed after them: the file stays
    // available for as long as a sound may have it open.
    testing_support::SoundContent content;
    content.files["s.wav"] = testing_support::Wav().data(testing_support::samples16({1, 2})).bytes();
    const testing_support::SoundCreators creators(dsound::make_sdl_direct_sound());
    EXPECT_EQ(Manager::get_hardware()->get_name(), "directx8");
    const auto channel = Manager::create_immortal_static_channel("2D", FilesystemString("s", true));
    channel->play();
    hard::directx8::Creator::update(0.1);
}

TEST(StartUp, ASecondCreatorThrows)
{
    const testing_support::SoundCreators creators(std::make_unique<dsound::ManualDirectSound>());
    testing_support::expect_gluck(
        [] {
            // As the most derived class, Second has to initialise the virtual base logs::Creator
            // itself. The throw comes from constructing its directx8 base while the first creators
            // still exist.
            struct Second : public virtual logs::Creator, public virtual hard::directx8::Creator {
                Second() : logs::Creator(String()) {}
            } second;
        },
        "norv::noise::hard::directx8::Creator::Creator", "Hardware already exists");
}

} // namespace
} // namespace norv::noise
