// The seven easings at their ends and in between.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "quobble/kit/linear_easing.h"
#include "quobble/kit/quartic_in_easing.h"
#include "quobble/kit/quartic_in_out_easing.h"
#include "quobble/kit/quartic_out_easing.h"
#include "quobble/kit/sine_in_easing.h"
#include "quobble/kit/sine_in_out_easing.h"
#include "quobble/kit/sine_out_easing.h"

namespace {

TEST(EasingTest, MapsProgressAsItsCurveSays)
{
    const LinearEasing linear;
    const SineInEasing sine_in;
    const SineOutEasing sine_out;
    const SineInOutEasing sine_in_out;
    const QuarticInEasing quartic_in;
    const QuarticOutEasing quartic_out;
    const QuarticInOutEasing quartic_in_out;
    // The largest float below 0.5. With 0.5 itself it puts both sides of the middle in the table,
    // so a jump where the quartic in-out curve changes halves would show.
    const float just_below_half = std::nextafter(0.5f, 0.0f);
    const struct {
        const char* name;
        // A reference, so that Evaluate runs on the real easing and not on a sliced copy; the
        // objects above must outlive the table.
        const Easing& easing;
        float x;
        // Worked out from the curves: sine in at 0.5 is 1 - cos(pi/4) = 0.2928932, and sine in-out
        // at 0.25 is half of that. Quartic in at 0.5 is 0.5^4 = 0.0625. Quartic in-out is 8 *
        // 0.25^4 = 0.03125 at 0.25 and, mirrored, 1 - 0.03125 = 0.96875 at 0.75.
        float expected;
    } cases[] = {
        {"linear", linear, 0.0f, 0.0f},
        {"linear", linear, 0.25f, 0.25f},
        {"linear", linear, 1.0f, 1.0f},
        {"sine in", sine_in, 0.0f, 0.0f},
        {"sine in", sine_in, 0.5f, 0.2928932f},
        {"sine in", sine_in, 1.0f, 1.0f},
        {"sine out", sine_out, 0.0f, 0.0f},
        {"sine out", sine_out, 0.5f, 0.7071068f},
        {"sine out", sine_out, 1.0f, 1.0f},
        {"sine in-out", sine_in_out, 0.0f, 0.0f},
        {"sine in-out", sine_in_out, 0.25f, 0.1464466f},
        {"sine in-out", sine_in_out, 0.5f, 0.5f},
        {"sine in-out", sine_in_out, 1.0f, 1.0f},
        {"quartic in", quartic_in, 0.0f, 0.0f},
        {"quartic in", quartic_in, 0.5f, 0.0625f},
        {"quartic in", quartic_in, 1.0f, 1.0f},
        {"quartic out", quartic_out, 0.0f, 0.0f},
        {"quartic out", quartic_out, 0.5f, 0.9375f},
        {"quartic out", quartic_out, 1.0f, 1.0f},
        {"quartic in-out", quartic_in_out, 0.0f, 0.0f},
        {"quartic in-out", quartic_in_out, 0.25f, 0.03125f},
        {"quartic in-out", quartic_in_out, just_below_half, 0.5f},
        {"quartic in-out", quartic_in_out, 0.5f, 0.5f},
        {"quartic in-out", quartic_in_out, 0.75f, 0.96875f},
        {"quartic in-out", quartic_in_out, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " at " << c.x);
        // The tolerance is absolute and leaves room for float rounding in the sines.
        EXPECT_NEAR(c.easing.Evaluate(c.x), c.expected, 1e-6f);
    }
}

} // namespace
