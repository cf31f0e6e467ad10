/*
 * Turns PVRTC blocks into R, G, B, A bytes. For each pixel, decompress finds the four blocks whose
 * centres surround it, reads them through morton and read_block, and loads them into a
 * Neighbourhood. That object then yields two interpolated colours and the weight that mixes them.
 * It is reloaded only when the four blocks change from one pixel to the next, and load must come
 * before interpolate and weight. Wrapping at the edges is done by masking, which needs
 * power-of-two sizes.
 */
#include "pvrtc.h"

#include <algorithm>

#include "little_endian.h"

namespace norv::pictureformat::pvrtc {
namespace {

// One colour of a block at 5-5-5-4 precision, or interpolated.
struct Colour {
    int r;
    int g;
    int b;
    int a;
};

struct Block {
    std::uint32_t modulation;
    bool mode;
    Colour a;
    Colour b;
};

// Weights are eighths of colour B: value 1 gives 3/8 of B and 5/8 of A.
constexpr int standard_weights[4] = {0, 3, 5, 8};
constexpr int punch_through_weights[4] = {0, 4, 4, 8};

// Colour A comes with the mode flag in bit 0, read as 0.
Colour unpack_colour(unsigned v, bool colour_a)
{
    Colour c;
    if (v & 0x8000) {
        c.r = (v >> 10) & 0x1F;
        c.g = (v >> 5) & 0x1F;
        c.b = v & 0x1F;
        // The mode flag takes colour A's lowest blue bit, so the top bit is copied down into it:
        // 0x1E becomes 0x1F.
        if (colour_a)
            c.b |= c.b >> 4;
        c.a = 15;
    } else {
        c.r = (v >> 7) & 0x1E;
        c.r |= c.r >> 4;
        c.g = (v >> 3) & 0x1E;
        c.g |= c.g >> 4;
        c.b = (v & 0x0F) << 1;
        // Colour A has three blue bits here, so its top two are copied down: 0x1C becomes 0x1F.
        // Colour B has four and needs one.
        c.b |= colour_a ? c.b >> 3 : c.b >> 4;
        // Three stored bits land in bits 1 to 3, so this alpha is at most 14, against 15 for an
        // opaque colour.
        c.a = (v >> 11) & 0x0E;
    }
    return c;
}

Block read_block(const std::uint8_t* bytes)
{
    const std::uint32_t colours = read_le32(bytes + 4);
    return {read_le32(bytes), (colours & 1) != 0, unpack_colour(colours & 0xFFFE, true),
            unpack_colour(colours >> 16, false)};
}

// Interleaves the bits of by (even places) and bx (odd places) until the smaller side runs out,
// then puts the longer side's remaining bits on top. With 4 x 2 blocks, bx 2 and by 1 give 1 | 1
// << 2 = 5.
std::size_t morton(int bx, int by, int blocks_x, int blocks_y)
{
    const int smaller = std::min(blocks_x, blocks_y);
    std::size_t index = 0;
    int shift = 0;
    for (int bit = 1; bit < smaller; bit <<= 1, ++shift) {
        if (by & bit)
            index |= std::size_t(1) << (2 * shift);
        if (bx & bit)
            index |= std::size_t(1) << (2 * shift + 1);
    }
    const std::size_t rest = static_cast<std::size_t>(blocks_x > blocks_y ? bx : by) >> shift;
    return index | rest << (2 * shift);
}

// The four blocks around a pixel, P, Q above R, S, with their modulation
// values laid out in a window of 8 rows by two blocks.
class Neighbourhood {
public:
    explicit Neighbourhood(bool two_bpp) : two_bpp_(two_bpp), width_(block_width(two_bpp)) {}

    void load(const Block (&blocks)[2][2])
    {
        for (int row = 0; row < 2; ++row) {
            for (int column = 0; column < 2; ++column) {
                const Block& block = blocks[row][column];
                colours_[row][column][0] = block.a;
                colours_[row][column][1] = block.b;
                modes_[row][column] = block.mode;
                unpack_modulation(block, row * 4, column * width_);
            }
        }
    }

    // The pixel's colour A or B at 8-bit precision; u and v are its offsets
    // from the centre of block P.
    Colour interpolate(int which, int u, int v) const
    {
        const Colour& p = colours_[0][0][which];
        const Colour& q = colours_[0][1][which];
        const Colour& r = colours_[1][0][which];
        const Colour& s = colours_[1][1][which];
        const auto blend = [&](int cp, int cq, int cr, int cs) {
            // The blend weights sum to width_ * 4, so the result is scaled by 16 in 4-bpp mode and
            // 32 in 2-bpp mode until the shifts below.
            const int top = cp * width_ + u * (cq - cp);
            const int bottom = cr * width_ + u * (cs - cr);
            return top * 4 + v * (bottom - top);
        };
        Colour c{blend(p.r, q.r, r.r, s.r), blend(p.g, q.g, r.g, s.g), blend(p.b, q.b, r.b, s.b),
                 blend(p.a, q.a, r.a, s.a)};
        // Full range must reach 255: in 4-bpp mode 31 * 16 >> 1 is 248, and adding 248 >> 5 gives
        // 255. Four-bit alpha needs one shift less: 15 * 16 is 240, plus 15.
        const int colour_shift = two_bpp_ ? 2 : 1;
        c.r >>= colour_shift;
        c.g >>= colour_shift;
        c.b >>= colour_shift;
        if (two_bpp_)
            c.a >>= 1;
        c.r += c.r >> 5;
        c.g += c.g >> 5;
        c.b += c.b >> 5;
        c.a += c.a >> 4;
        return c;
    }

    // The weight of colour B at a window cell, 0 to 8; punch_through marks a
    // pixel with no alpha.
    int weight(int row, int column, bool& punch_through) const
    {
        punch_through = false;
        const int value = values_[row][column];
        if (!modes_[row / 4][column / width_])
            return standard_weights[value];
        if (!two_bpp_) {
            punch_through = value == 2;
            return punch_through_weights[value];
        }
        // Blocks start at even rows and columns of the window, so this parity test agrees with the
        // one in unpack_modulation.
        if (((row + column) & 1) == 0)
            return standard_weights[value];
        // Pixels without a stored value take the mean of their four neighbours.
        return (standard_weights[values_[row - 1][column]] + standard_weights[values_[row + 1][column]] +
                standard_weights[values_[row][column - 1]] + standard_weights[values_[row][column + 1]] + 2) /
               4;
    }

private:
    // Uses up the 32 bits from the lowest, row by row: 16 two-bit values in 4-bpp mode, 32 single
    // bits in 2-bpp mode, or 16 two-bit values on a checkerboard when the block's mode is set.
    void unpack_modulation(const Block& block, int top, int left)
    {
        std::uint32_t bits = block.modulation;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < width_; ++x) {
                int& value = values_[top + y][left + x];
                if (!two_bpp_) {
                    value = bits & 3;
                    bits >>= 2;
                } else if (!block.mode) {
                    // One bit picks pure A or pure B, as 3 maps to weight 8.
                    value = bits & 1 ? 3 : 0;
                    bits >>= 1;
                } else if (((x + y) & 1) == 0) {
                    value = bits & 3;
                    bits >>= 2;
                } else {
                    value = 0;
                }
            }
        }
    }

    bool two_bpp_;
    int width_;
    // [row][column][colour A, colour B]
    Colour colours_[2][2][2];
    bool modes_[2][2];
    int values_[8][16] = {};
};

} // namespace

int block_width(bool two_bpp)
{
    return two_bpp ? 8 : 4;
}

std::size_t block_count(int width, int height, bool two_bpp)
{
    // The same minimum as in decompress, so the count covers the blocks read there.
    const std::size_t blocks_x = std::max(2, width / block_width(two_bpp));
    const std::size_t blocks_y = std::max(2, height / 4);
    return blocks_x * blocks_y;
}

void decompress(const std::uint8_t* blocks, int width, int height, bool two_bpp, std::uint8_t* out)
{
    const int bw = block_width(two_bpp);
    const int blocks_x = std::max(2, width / bw);
    const int blocks_y = std::max(2, height / 4);
    Neighbourhood neighbourhood(two_bpp);
    int loaded_x = -1;
    int loaded_y = -1;
    for (int y = 0; y < height; ++y) {
        // Half a block up, wrapped: in 16 rows, y 0 gives 14 / 4 = 3, and by1 wraps to 0.
        const int by = ((y - 2) & (height - 1)) / 4;
        // Maps y & 3 of 0, 1, 2, 3 to window rows 4, 5, 2, 3, which lie between the block centres,
        // so the neighbours read by weight stay inside the window.
        const int row = (y & 3) | ((~y & 2) << 1);
        for (int x = 0; x < width; ++x) {
            const int bx = ((x - bw / 2) & (width - 1)) / bw;
            if (bx != loaded_x || by != loaded_y) {
                const int bx1 = (bx + 1) % blocks_x;
                const int by1 = (by + 1) % blocks_y;
                const Block around[2][2] = {
                    {read_block(blocks + 8 * morton(bx, by, blocks_x, blocks_y)),
                     read_block(blocks + 8 * morton(bx1, by, blocks_x, blocks_y))},
                    {read_block(blocks + 8 * morton(bx, by1, blocks_x, blocks_y)),
                     read_block(blocks + 8 * morton(bx1, by1, blocks_x, blocks_y))}};
                neighbourhood.load(around);
                loaded_x = bx;
                loaded_y = by;
            }
            const int column = (x & (bw - 1)) | ((~x & (bw / 2)) << 1);
            const Colour a = neighbourhood.interpolate(0, column - bw / 2, row - 2);
            const Colour b = neighbourhood.interpolate(1, column - bw / 2, row - 2);
            bool punch_through = false;
            const int weight = neighbourhood.weight(row, column, punch_through);
            std::uint8_t* pixel = out + (static_cast<std::size_t>(y) * width + x) * 4;
            // Weight 0 gives A and 8 gives B: 100 and 180 at weight 3 give 1040 >> 3 = 130.
            pixel[0] = static_cast<std::uint8_t>((a.r * 8 + weight * (b.r - a.r)) >> 3);
            pixel[1] = static_cast<std::uint8_t>((a.g * 8 + weight * (b.g - a.g)) >> 3);
            pixel[2] = static_cast<std::uint8_t>((a.b * 8 + weight * (b.b - a.b)) >> 3);
            pixel[3] = punch_through ? 0 : static_cast<std::uint8_t>((a.a * 8 + weight * (b.a - a.a)) >> 3);
        }
    }
}

} // namespace norv::pictureformat::pvrtc
