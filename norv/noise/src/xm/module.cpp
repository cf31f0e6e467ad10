/*
 * Plays a loaded song as 16-bit stereo in nested steps: rows hold ticks, and ticks hold frames.
 * render() mixes until a tick's frames are used up, then start_tick() updates the channels; when
 * the row's ticks are used up too, advance() picks the next row and its cells set the channels up.
 * Row effects change the position, speed and tempo kept here. Once the song ends, render() comes
 * up short until restart() is called.
 */
#include "norv/noise/xm/module.h"

#include <algorithm>
#include <limits>

#include "song_loader.h"

namespace norv::noise::xm {

namespace {

// Frames mixed at a time into the sums.
constexpr int mix_block = 512;

std::vector<char> read_all(resource::Resource& stream)
{
    const int size = stream.get_size();
    if (size <= 0 || static_cast<std::size_t>(size) > max_module_bytes)
        return {};
    std::vector<char> bytes(static_cast<std::size_t>(size));
    const int read = stream.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(std::max(read, 0)));
    return bytes;
}

} // namespace

Module::Module(resource::Resource& stream, int rate) : rate_(rate)
{
    // The lower limit keeps whole frames in the shortest tick: 1000 * 5 / (255 * 2) = 9.
    if (rate < 1000 || rate > 192000)
        return;
    const std::vector<char> bytes = read_all(stream);
    if (!load_song(bytes.data(), bytes.size(), song_))
        return;
    channels_.resize(static_cast<std::size_t>(song_.channels));
    sums_.resize(2 * mix_block);
    global_volume_ = 128;
    // The first pass starts at entry 0; later ones at the restart position.
    restart();
    order_position_ = next_order_position_ = 0;
    pattern_ = song_.order[0];
    loaded_ = true;
}

void Module::restart()
{
    speed_ = song_.default_speed;
    tempo_ = song_.default_tempo;
    order_position_ = song_.restart_position;
    next_order_position_ = song_.restart_position;
    pattern_ = song_.order[static_cast<std::size_t>(song_.restart_position)];
    // advance() raises this to 0 and so takes its pattern from the order table.
    row_ = -1;
    pattern_delay_ = 0;
    ticks_left_ = 0;
    samples_left_ = 0;
    tick_remainder_ = 0;
}

int Module::frames_per_tick() const { return rate_ * 5 / (tempo_ * 2); }

int Module::pattern_rows(int pattern) const
{
    return pattern >= 0 && pattern < static_cast<int>(song_.patterns.size())
               ? song_.patterns[static_cast<std::size_t>(pattern)].rows
               : 1;
}

// Wrapping to row 0 is what moves the song to its next order entry, so effects steer it through
// row_ and next_order_position_. False means the song is over.
bool Module::advance()
{
    if (pattern_ >= static_cast<int>(song_.patterns.size()) || order_position_ >= song_.song_length)
        return false;
    if (++row_ >= pattern_rows(pattern_))
        row_ = 0;
    if (row_ != 0)
        return true;
    // Entries of 254 are markers to pass over.
    do {
        order_position_ = next_order_position_++;
        if (order_position_ >= song_.song_length)
            return false;
    } while (song_.order[static_cast<std::size_t>(order_position_)] == 254);
    pattern_ = song_.order[static_cast<std::size_t>(order_position_)];
    return pattern_ < static_cast<int>(song_.patterns.size());
}

void Module::start_tick()
{
    // The channels all tick before a gain is computed, as a later channel may slide the global
    // volume.
    for (Channel& channel : channels_)
        channel.tick(global_volume_, song_.linear_frequencies, rate_);
    for (Channel& channel : channels_)
        channel.compute_gains(global_volume_);
    --ticks_left_;
    // A tick lasts 2.5 / tempo seconds: the frames a tick cannot hold whole
    // carry over to the next, so tempos that do not divide the rate keep time.
    const int units = rate_ * 5 + tick_remainder_;
    // At 48000 Hz and tempo 130, 240000 / 260 is 923 frames with 20 left over, so the 13th such
    // tick gets 924.
    samples_left_ = units / (tempo_ * 2);
    tick_remainder_ = units % (tempo_ * 2);
}

int Module::render(std::int16_t* output, int frames)
{
    if (!loaded_ || !output || frames <= 0)
        return 0;
    int done = 0;
    while (done < frames) {
        if (samples_left_ == 0) {
            if (ticks_left_ == 0) {
                if (!advance())
                    break;
                const Pattern& pattern = song_.patterns[static_cast<std::size_t>(pattern_)];
                // The cells are looked up before any effect runs, since a jump or break changes
                // row_ and pattern_ midway.
                const Cell* cells = &pattern.cells[static_cast<std::size_t>(row_) * channels_.size()];
                for (std::size_t i = 0; i < channels_.size(); ++i)
                    process_row(channels_[i], cells[i]);
                // Set after the effects, so a new speed or delay counts for this very row: speed 6
                // and delay 2 give 18 ticks.
                ticks_left_ = speed_ * (pattern_delay_ + 1);
                pattern_delay_ = 0;
            }
            start_tick();
        }
        const int m = std::min({samples_left_, frames - done, mix_block});
        std::fill(sums_.begin(), sums_.begin() + 2 * m, 0);
        for (Channel& channel : channels_)
            channel.mix(sums_.data(), m);
        std::int16_t* out = output + 2 * static_cast<std::size_t>(done);
        // The music is added to what the buffer already holds, so the caller must fill it first,
        // with zeros if nothing else.
        for (int i = 0; i < 2 * m; ++i) {
            out[i] = static_cast<std::int16_t>(std::clamp<std::int32_t>(
                out[i] + sums_[static_cast<std::size_t>(i)], std::numeric_limits<std::int16_t>::min(),
                std::numeric_limits<std::int16_t>::max()));
        }
        samples_left_ -= m;
        done += m;
    }
    return done;
}

} // namespace norv::noise::xm
