/*
 * Checks how the creator turns the adapters of a Direct3D runtime into registered devices. It gets
 * the runtime from a module, and for an adapter whose capabilities can be read it logs them and
 * then builds a device, which is reachable through both Creator and Manager. Most tests keep the
 * creator in a block and read the captured log after it, so that the text covers teardown too. A
 * missing runtime or a failing adapter only means fewer devices, while a second creator beside a
 * living one throws.
 */
#include "norv/lib3d/hard/directx8/creator.h"

#include <string>

#include <gtest/gtest.h>

#include "norv/lib3d/hard/directx8/directx8_test_support.h"
#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/directx8/hardware.h"

namespace norv::lib3d::hard::directx8 {
namespace {

using testing::one_adapter;

// The module takes ownership of the scripted runtime and plays the part of a library that loaded
// and works.
std::unique_ptr<d3d::RuntimeModule> module(d3d::RecordingScript script)
{
    return std::make_unique<d3d::RecordingModule>(true, std::make_unique<d3d::RecordingRuntime>(std::move(script)));
}

class CreatorTest : public ::testing::Test {
protected:
    // Log and manager must exist before a creator, which writes to the one and registers its
    // devices with the other.
    logs::Creator log{"creator tests"};
    Manager::Creator manager;
};

TEST_F(CreatorTest, EachAdapterIsLoggedAndRegistered)
{
    ::testing::internal::CaptureStdout();
    {
        Creator creator(module(one_adapter("Adapter")));
        ASSERT_EQ(Creator::get_hardwares().size(), 1u);
        ASSERT_EQ(Manager::get_hardwares().size(), 1u);
        EXPECT_EQ(testing::text(Creator::get_hardwares()[0]->get_driver_name()), "1: DirectX8 on Adapter");
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string header = "Examining device capabilities\n"
                               "--------------------------------------------------------------\n";
    const std::size_t dump = out.find(header);
    ASSERT_NE(dump, std::string::npos);
    // The ":) " keys order first, then the others byte by byte.
    const std::string first_keys = ":) device_caps.FVFCaps.D3DFVFCAPS_PSIZE = 0\n"
                                   ":) device_caps.PrimitiveMiscCaps.D3DPMISCCAPS_BLENDOP = 0\n"
                                   ":) device_caps.RasterCaps.D3DPRASTERCAPS_ZTEST = 0\n"
                                   "device_caps.AlphaCmpCaps.D3DPCMPCAPS_EQUAL = 1\n";
    EXPECT_EQ(out.substr(dump + header.size(), first_keys.size()), first_keys);
    EXPECT_NE(out.find("device_caps.MaxTextureWidth = 1024\n"), std::string::npos);
    // modern_caps() sets 0xffff0104; only the low 16 bits are reported, and 0x104 is 260.
    EXPECT_NE(out.find("device_caps.PixelShaderVersion = 260\n"), std::string::npos);
    EXPECT_NE(out.find("device_caps.DevCaps.D3DDEVCAPS_HWTRANSFORMANDLIGHT = 1\n"), std::string::npos);
    EXPECT_EQ(out.find("D3DCAPS2_CANAUTOGENMIPMAP"), std::string::npos);
    // Teardown: devices first, then the runtime, then the library.
    const std::size_t deleting = out.find("Deleting hardwares\n");
    const std::size_t release = out.find("direct3d->Release()\n");
    const std::size_t library = out.find("FreeLibrary( d3d8_dll )\n");
    EXPECT_LT(out.find("Hardware::stop_mode()\n", dump), deleting);
    EXPECT_LT(deleting, release);
    EXPECT_LT(release, library);
    EXPECT_TRUE(Creator::get_hardwares().empty());
}

TEST_F(CreatorTest, ASecondCreatorIsRefused)
{
    ::testing::internal::CaptureStdout();
    {
        Creator creator(module(one_adapter()));
        testing_support::expect_gluck([] { Creator second(module(one_adapter())); },
                                      "norv::lib3d::hard::directx8::Creator::Creator", "Hardwares already exists");
        // The failed constructor must not clear the shared device list, which still belongs to the
        // first creator.
        EXPECT_EQ(Creator::get_hardwares().size(), 1u);
    }
    ::testing::internal::GetCapturedStdout();
}

TEST_F(CreatorTest, AMissingRuntimeLeavesNoDevices)
{
    struct Case {
        std::unique_ptr<d3d::RuntimeModule> module;
        std::string lines;
    };
    // Three ways to end up without a runtime: no module, a module made with false, and one made
    // with true but holding no runtime. Only the first also logs the missing library. The array is
    // not const because the loop moves each module out.
    Case cases[] = {
        {nullptr, "In lib3d::hard::directx8::create(): No D3D9.dll\n"
                  "In lib3d::hard::directx8::create(): DirectX is lower than 9\n"},
        {std::make_unique<d3d::RecordingModule>(false, nullptr),
         "In lib3d::hard::directx8::create(): DirectX is lower than 9\n"},
        {std::make_unique<d3d::RecordingModule>(true, nullptr),
         "In In lib3d::hard::directx8::create(): Failed to create Direct8 instance\n"},
    };
    for (Case& c : cases) {
        ::testing::internal::CaptureStdout();
        {
            Creator creator(std::move(c.module));
            EXPECT_TRUE(Creator::get_hardwares().empty());
        }
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.lines), std::string::npos) << out;
    }
}

TEST_F(CreatorTest, AnAdapterWhoseDeviceFailsIsLoggedAndSkipped)
{
    d3d::RecordingScript script = one_adapter("First");
    script.adapters.push_back(script.adapters[0]);
    // The second adapter's capabilities can be read but its identifier cannot, so its dump is
    // logged before the device fails.
    script.adapters[1].description_fails = true;
    ::testing::internal::CaptureStdout();
    {
        Creator creator(module(script));
        ASSERT_EQ(Creator::get_hardwares().size(), 1u);
        EXPECT_EQ(Manager::get_hardwares().size(), 1u);
        EXPECT_EQ(testing::text(Creator::get_hardwares()[0]->get_description()), "First");
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::size_t second_dump = out.rfind("Examining device capabilities");
    EXPECT_LT(out.find("Examining device capabilities"), second_dump);
    // The search starts at the second dump, which ties the error to the second adapter.
    EXPECT_NE(out.find("Gluck while creating hardware: GetAdapterIdentifier() failed at: "
                       "[norv::lib3d::hard::directx8::Hardware::Hardware]\n",
                       second_dump),
              std::string::npos);
}

TEST_F(CreatorTest, AnAdapterWithoutCapabilitiesIsSkippedSilently)
{
    d3d::RecordingScript script = one_adapter("First");
    script.adapters.push_back(script.adapters[0]);
    script.adapters[0].caps_fail = true;
    ::testing::internal::CaptureStdout();
    {
        Creator creator(module(script));
        ASSERT_EQ(Creator::get_hardwares().size(), 1u);
        // The number is the adapter's position counted from 1, so the skipped first adapter still
        // uses up its 1.
        EXPECT_EQ(testing::text(Creator::get_hardwares()[0]->get_driver_name()), "2: DirectX8 on First");
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    // Equal first and last positions mean that the header does not occur twice.
    EXPECT_EQ(out.find("Examining device capabilities"), out.rfind("Examining device capabilities"));
}

} // namespace
} // namespace norv::lib3d::hard::directx8
