#include "norv/noise/mp3/polyphase_filter.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "tables.h"

namespace norv::noise::mp3 {
namespace {

// The fast 32-point DCT-II by halving: each stage folds its input with the
// coefficients 1 / (2 cos((2k + 1) pi / 2n)) and recurses on both halves.
struct DctCoefficients {
    float c32[16], c16[8], c8[4], c4[2], c2[1];
    DctCoefficients() {
        fill(c32, 32);
        fill(c16, 16);
        fill(c8, 8);
        fill(c4, 4);
        fill(c2, 2);
    }
    static void fill(float* c, int n) {
        for (int k = 0; k < n / 2; ++k) c[k] = float(1.0 / (2.0 * std::cos((2 * k + 1) * std::numbers::pi / (2 * n))));
    }
    const float* get(int n) const {
        switch (n) {
        case 32: return c32;
        case 16: return c16;
        case 8: return c8;
        case 4: return c4;
        default: return c2;
        }
    }
};

const DctCoefficients& dct_coefficients() {
    static const DctCoefficients coefficients;
    return coefficients;
}

template <int N>
void dct(const float* in, float* out, const DctCoefficients& c) {
    if constexpr (N == 1) {
        out[0] = in[0];
    } else {
        constexpr int H = N / 2;
        const float* k = c.get(N);
        float sums[H], differences[H], even[H], odd[H];
        for (int i = 0; i < H; ++i) {
            sums[i] = in[i] + in[N - 1 - i];
            differences[i] = (in[i] - in[N - 1 - i]) * k[i];
        }
        dct<H>(sums, even, c);
        dct<H>(differences, odd, c);
        for (int i = 0; i < H; ++i) {
            out[2 * i] = even[i];
            out[2 * i + 1] = odd[i] + (i + 1 < H ? odd[i + 1] : 0.0f);
        }
    }
}

// The standard's window with its signs, times the output scale.
struct Window {
    float taps[512];
    Window() {
        for (int i = 0; i < 512; ++i) {
            const float sign = (i / 64) % 2 ? -1.0f : 1.0f;
            taps[i] = sign * float(synthesis_window_half[std::min(i, 512 - i)]) / 65536.0f *
                      PolyphaseFilter::output_scale;
        }
    }
};

const Window& window() {
    static const Window instance;
    return instance;
}

} // namespace

PolyphaseFilter::PolyphaseFilter() {
    std::fill(std::begin(values_), std::end(values_), 0.0f);
    dct_coefficients();
    window();
}

// Flattened so that the DCT's stages inline into one body.
[[gnu::flatten]] void PolyphaseFilter::synthesize(const float subbands[32], std::int16_t pcm[32]) {
    float x[32];
    dct<32>(subbands, x, dct_coefficients());

    // The 64 new values from the DCT's 32 by the matrixing's symmetries.
    offset_ = (offset_ + 1024 - 64) % 1024;
    float* v = values_ + offset_;
    for (int i = 0; i < 16; ++i) v[i] = x[i + 16];
    v[16] = 0.0f;
    for (int i = 17; i < 49; ++i) v[i] = -x[48 - i];
    for (int i = 49; i < 64; ++i) v[i] = -x[i - 48];
    std::copy(v, v + 64, v + 1024);

    const float* taps = window().taps;
    float sums[32] = {};
    for (int block = 0; block < 8; ++block) {
        const float* low = v + block * 128;
        const float* high = low + 96;
        const float* low_taps = taps + block * 64;
        const float* high_taps = low_taps + 32;
        for (int j = 0; j < 32; ++j) sums[j] += low[j] * low_taps[j] + high[j] * high_taps[j];
    }
    for (int j = 0; j < 32; ++j) {
        const float s = sums[j];
        // Written so that a value that is no number clips too.
        pcm[j] = std::int16_t(s > 32767.0f ? 32767.0f : s >= -32768.0f ? s : -32768.0f);
    }
}

} // namespace norv::noise::mp3
