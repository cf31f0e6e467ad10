// The recording runtime's log of calls.

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/d3d9_recording.h"

namespace norv::platform::d3d9 {
namespace {

// Checks that the recording device writes floats into its log exactly as snprintf does with "%g".
// The helper produces the reference text, and the test sends sixteen awkward values through a
// transform and a material, then compares whole log lines with strings joined from that text. The
// device and the test share one vector of calls, so entries are matched by the order in which the
// calls were made.
std::string printed(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

// Tests compare logged matrices and colours with what "%g" writes.
TEST(RecordingDeviceTest, LogsNumbersAsPrintfWritesThem)
{
    // Covers the places where "%g" changes shape: negative zero, exponents, a denormal,
    // infinities, NaN and rounding. With six significant digits 123456 prints in full, 1234567
    // becomes 1.23457e+06 and 999999.5 rounds up to 1e+06.
    const float values[16] = {0,
                              -0.0f,
                              1,
                              0.5f,
                              0.00208333f,
                              1e-05f,
                              123456.0f,
                              1234567.0f,
                              -3.25e+12f,
                              1e-40f,
                              std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(),
                              0.1f,
                              999999.5f,
                              -7.000001f};
    auto calls = std::make_shared<std::vector<std::string>>();
    RecordingDevice device(calls, RecordingScript{});
    Matrix matrix;
    std::string expected;
    for (int i = 0; i < 16; ++i) {
        matrix.m[i] = values[i];
        expected += (i == 0 ? "" : " ") + printed(values[i]);
    }
    device.set_transform(transform_world, matrix);
    Material material;
    material.diffuse = {values[4], values[5], values[6], values[7]};
    material.ambient = {values[8], values[9], values[10], values[11]};
    material.power = values[13];
    device.set_material(material);

    ASSERT_EQ(calls->size(), 2u);
    EXPECT_EQ((*calls)[0], "SetTransform(WORLD, " + expected + ")");
    const std::string diffuse = printed(values[4]) + " " + printed(values[5]) + " " + printed(values[6]) + " " +
                                printed(values[7]);
    const std::string ambient = printed(values[8]) + " " + printed(values[9]) + " " + printed(values[10]) + " " +
                                printed(values[11]);
    // The test leaves two colours unset and expects them as zeros, so this also relies on Material
    // starting out zeroed.
    EXPECT_EQ((*calls)[1], "SetMaterial(" + diffuse + ", " + ambient + ", 0 0 0 0, 0 0 0 0, " + printed(values[13]) +
                               ")");
}

} // namespace
} // namespace norv::platform::d3d9
