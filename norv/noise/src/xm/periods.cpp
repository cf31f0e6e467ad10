/*
 * Turns notes into periods and periods into sample steps for the format's two pitch scales, and
 * computes the vibrato and tremolo waves. A smaller period is a higher pitch. Notes, periods and
 * wave positions are clamped or masked before they index a table; finetune is not, and must lie
 * within -128 to 127.
 */
#include "periods.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace norv::noise::xm {

namespace {

// 32 times the Amiga periods of one octave, 8 finetune steps a semitone,
// from index -8 on.
constexpr std::array<int, 105> amiga_table{
    963, 956, 949, 942, 935, 928, 921, 914, 907, 900, 894, 887, 881, 875, 868, 862, 856, 850, 844, 838, 832,
    826, 820, 814, 808, 802, 796, 791, 785, 779, 774, 768, 762, 757, 752, 746, 741, 736, 730, 725, 720, 715,
    709, 704, 699, 694, 689, 684, 678, 675, 670, 665, 660, 655, 651, 646, 640, 636, 632, 628, 623, 619, 614,
    610, 604, 601, 597, 592, 588, 584, 580, 575, 570, 567, 563, 559, 555, 551, 547, 543, 538, 535, 532, 528,
    524, 520, 516, 513, 508, 505, 502, 498, 494, 491, 487, 484, 480, 477, 474, 470, 467, 463, 460, 457, 453};
constexpr int amiga_origin = 8;

int amiga_entry(int index) { return amiga_table[static_cast<std::size_t>(index + amiga_origin)] * 32; }

// 535232 * 2^(-k/768), rounded down: one octave of linear frequencies.
const std::array<int, 768>& linear_table()
{
    // Built on first use; C++ runs this initialization once even when several threads arrive
    // together.
    static const std::array<int, 768> table = [] {
        std::array<int, 768> values{};
        for (int k = 0; k < 768; ++k)
            values[static_cast<std::size_t>(k)] = static_cast<int>(std::floor(535232.0 * std::exp2(-k / 768.0)));
        return values;
    }();
    return table;
}

constexpr std::array<int, 64> random_wave{
    98,   -127, -43, 88,  102, 41,  -65, -94,  125, 20,  -71, -86,  -70, -32,  -16,  -96,
    17,   72,   107, -5,  116, -69, -62, -40,  10,  -61, 65,  109,  -18, -38,  -13,  -76,
    -23,  88,   21,  -94, 8,   106, 21,  -112, 6,   109, 20,  -88,  -30, 9,    -127, 118,
    42,   -34,  89,  -4,  -51, -72, 21,  -29,  112, 123, 84,  -101, -92, 98,   -54,  -95};

} // namespace

int linear_period(int note, int finetune)
{
    note = std::clamp(note, lowest_note, highest_note);
    // Note 49 at finetune 0 gives 7744 - 3136 = 4608.
    return 7744 - 64 * note - finetune / 2;
}

int amiga_period(int note, int finetune)
{
    note = std::clamp(note, lowest_note, highest_note);
    // The lowest index is -8 and the highest, with the + 1 below, is 96: exactly the ends of the
    // table.
    const int index = (finetune >> 4) + note % 12 * 8;
    const int fraction = finetune / 16;
    const int low = amiga_entry(index);
    // Each octave up halves the period: note 49 starts from 856 * 32 = 27392 and, shifted by 4,
    // gives 1712.
    return (low + (amiga_entry(index + 1) - low) * fraction / 15) >> note / 12;
}

int step_of_period(int period, bool linear, int rate)
{
    period = std::clamp(period, 1, max_period);
    std::int64_t frequency = 0;
    if (linear) {
        const int octave = period / 768;
        // Period 4608 is octave 6, entry 0: 535232 >> 6 = 8363 Hz. Shifting an int by 32 or more
        // is undefined, and the result is 0 long before that.
        frequency = octave < 31 ? linear_table()[static_cast<std::size_t>(period % 768)] >> octave : 0;
    } else {
        frequency = 14317456 / period;
    }
    // The shift is done in 64 bits, as its result can pass the range of int. 8363 Hz at a rate of
    // 44100 gives step 194.
    return static_cast<int>((frequency << 10) / rate);
}

int waveform_value(int waveform, int position)
{
    position &= 63;
    switch (waveform & 3) {
    case 0:
        return static_cast<int>(std::lround(127.0 * std::sin(2.0 * M_PI * position / 64.0)));
    case 1:
        // Falls from 0 to -124, jumps to 127 at position 32 and falls again to 3.
        return position < 32 ? -4 * position : 127 - 4 * (position - 32);
    case 2:
        return position < 32 ? 127 : -127;
    default:
        return random_wave[static_cast<std::size_t>(position)];
    }
}

} // namespace norv::noise::xm
