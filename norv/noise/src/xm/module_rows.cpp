// What each channel does with its cell of a new row: the note, the
// instrument, the volume column and the effect.

#include <algorithm>

#include "norv/noise/xm/module.h"
#include "periods.h"

namespace norv::noise::xm {

namespace {

// A parameter of 0 repeats the last non-zero one.
int remembered(int parameter, int& memory)
{
    if (parameter != 0)
        memory = parameter;
    return memory;
}

// Slides with an up and a down nibble take the up one when it is set.
int up_or_down(int parameter) { return parameter >> 4 ? parameter >> 4 : -(parameter & 15); }

namespace effect {
constexpr int arpeggio = 0;
constexpr int porta_up = 1;
constexpr int porta_down = 2;
constexpr int tone_porta = 3;
constexpr int vibrato = 4;
constexpr int tone_porta_volume_slide = 5;
constexpr int vibrato_volume_slide = 6;
constexpr int tremolo = 7;
constexpr int set_panning = 8;
constexpr int sample_offset = 9;
constexpr int volume_slide = 10;
constexpr int position_jump = 11;
constexpr int set_volume = 12;
constexpr int pattern_break = 13;
constexpr int extended = 14;
constexpr int speed_tempo = 15;
// From here on the numbers go past one hexadecimal digit; trackers show them as letters, from G
// for 16 to T for 29.
constexpr int global_volume = 16;
constexpr int global_volume_slide = 17;
constexpr int key_off = 20;
constexpr int envelope_position = 21;
constexpr int panning_slide = 25;
constexpr int multi_retrigger = 27;
constexpr int tremor = 29;
} // namespace effect

} // namespace

// Both scales give results above 0 for 8-bit finetunes, which lets process_row() take period 0 for
// no note. The lowest linear one, at note 119 and finetune 127, is 7744 - 7616 - 63 = 65.
int Module::new_period(const Sample& sample, int note) const
{
    const int played = note + sample.relative_note;
    return song_.linear_frequencies ? linear_period(played, sample.finetune) : amiga_period(played, sample.finetune);
}

// The order matters: look up the note, save and clear the last row's state, trigger, then apply
// the volume column and at last the effect. Later steps override earlier ones, so a set-volume
// effect wins over the volume column, which wins over the sample's own volume.
void Module::process_row(Channel& channel, const Cell& cell)
{
    const int count = static_cast<int>(song_.instruments.size());
    const bool has_instrument = cell.instrument >= 1 && cell.instrument <= count;
    // A note without a valid instrument number plays the channel's last one. Numbers in cells
    // start at 1, the indices here at 0.
    const int number = has_instrument ? cell.instrument - 1 : channel.last_instrument;
    const Instrument* instrument =
        number >= 0 && number < count ? &song_.instruments[static_cast<std::size_t>(number)] : nullptr;

    int period = 0;
    const Sample* sample = nullptr;
    bool silent_note = false;
    if (cell.note == key_off_note) {
        channel.release();
    } else if (cell.note >= 1 && cell.note < key_off_note && instrument) {
        // The map is stored as the file gives it, hence the test against the sample count.
        const std::size_t index = instrument->note_map[static_cast<std::size_t>(cell.note - 1)];
        if (index < instrument->samples.size() && instrument->samples[index].length > 0) {
            sample = &instrument->samples[index];
            period = new_period(*sample, cell.note);
        } else {
            // A note of an instrument without that sample is silence.
            silent_note = true;
        }
    }

    // Saved before trigger() clears the position, so that a tone portamento can carry on from the
    // old position and period.
    channel.saved_position = channel.position;
    channel.previous_period = channel.period;
    // Vibrato or tremolo that goes on from the last row keeps its place in the wave.
    const bool had_vibrato = channel.vibrato_active;
    const bool had_tremolo = channel.tremolo_active;
    // Slides and counters last for one row; only the remembered parameters outlive it.
    channel.volume_slide = channel.global_volume_slide = channel.panning_slide = channel.period_slide = 0;
    channel.porta_active = channel.vibrato_active = channel.tremolo_active = false;
    channel.volume_slide_started = channel.panning_slide_started = channel.period_slide_started = false;
    channel.note_delay = channel.retrigger = channel.period_reset = channel.cut = 0;

    // The instrument is not null here, as both conditions come from the branch that tested it. A
    // silent note passes no sample, which leaves the channel with nothing to mix.
    if (period != 0 || silent_note) {
        channel.trigger(*instrument, number, sample, has_instrument);
        channel.period = channel.porta_target = period;
    } else if (has_instrument) {
        channel.volume = 64;
        channel.porta_target = channel.period;
    }
    // Values 16 to 80 stand for volumes 0 to 64; the others leave the volume alone.
    if (cell.volume >= 16 && cell.volume <= 80)
        channel.volume = cell.volume - 16;
    run_effect(channel, cell, period, had_vibrato, had_tremolo);
}

// Some effects act at once, such as those that set volume or panning; others leave slides,
// counters or flags that tick() works through. The parameter is used whole or as two nibbles, x
// the high one and y the low one.
void Module::run_effect(Channel& channel, const Cell& cell, int new_period, bool had_vibrato, bool had_tremolo)
{
    const int p = cell.parameter;
    const int x = p >> 4;
    const int y = p & 15;
    switch (cell.effect) {
    case effect::arpeggio:
        // Effect 0 with parameter 0 is an empty cell. Otherwise the counters let run_counters()
        // change the period on the row's second tick and return to the base on the third.
        if (p != 0 && channel.period != 0) {
            const int base = channel.period;
            channel.period = std::min(base + 16 * x, max_period);
            channel.cut = 2;
            channel.cut_target = std::min(base + 16 * y, max_period);
            channel.period_reset = 3;
            channel.restore_period = base;
        }
        break;
    case effect::porta_up:
        // A smaller period is a higher pitch, hence the minus. Up and down share one memory.
        channel.period_slide = -4 * remembered(p, channel.porta_memory);
        break;
    case effect::porta_down:
        channel.period_slide = 4 * remembered(p, channel.porta_memory);
        break;
    case effect::tone_porta:
        if (p != 0)
            channel.porta_speed = 4 * p;
        channel.porta_active = true;
        if (new_period != 0) {
            // The note has already been triggered, so the old period and position are put back and
            // the new note becomes the target to slide to.
            channel.period = channel.previous_period;
            channel.position = channel.saved_position;
            channel.porta_target = new_period;
        }
        break;
    case effect::vibrato:
    case effect::vibrato_volume_slide:
        if (!had_vibrato)
            channel.vibrato_position = 0;
        // Effect 6 gives its parameter to the volume slide and goes on with the vibrato settings
        // made before.
        if (cell.effect == effect::vibrato && p != 0)
            channel.vibrato_parameter = p;
        channel.vibrato_active = true;
        if (cell.effect == effect::vibrato_volume_slide)
            channel.volume_slide = up_or_down(remembered(p, channel.volume_memory));
        break;
    case effect::tone_porta_volume_slide:
        if (new_period != 0) {
            channel.porta_target = new_period;
            if (channel.previous_period != 0)
                channel.period = channel.previous_period;
        }
        channel.porta_active = true;
        channel.volume_slide = up_or_down(remembered(p, channel.volume_memory));
        break;
    case effect::tremolo:
        if (!had_tremolo)
            channel.tremolo_position = 0;
        if (p != 0)
            channel.tremolo_parameter = p;
        channel.tremolo_active = true;
        break;
    case effect::set_panning:
        // tick() starts again from the base panning, so a change to the panning alone would be
        // lost.
        channel.base_panning = channel.panning = p;
        break;
    case effect::sample_offset:
        // The unit is 256 samples: parameter 2 goes to 512 * 1024 = 524288. An offset at or past
        // the end is ignored.
        if (p > 0 && std::int64_t(p) * 256 * 1024 < channel.end)
            channel.position = std::int64_t(p) * 256 * 1024;
        break;
    case effect::volume_slide:
        channel.volume_slide = up_or_down(remembered(p, channel.volume_memory));
        break;
    case effect::position_jump:
        // With the row at the pattern's last, advance() wraps to row 0 and reads this order entry;
        // one at or past the song's length ends the song.
        next_order_position_ = p;
        row_ = pattern_rows(pattern_) - 1;
        break;
    case effect::set_volume:
        channel.volume = std::min(p, 64);
        break;
    case effect::pattern_break:
        break_pattern(p);
        break;
    case effect::extended:
        run_extended_effect(channel, x, y);
        break;
    case effect::speed_tempo:
        // The tempo stays within 32 to 255, so start_tick() can divide by it. Parameter 0 is
        // ignored, because a row needs at least one tick.
        if (p >= 32)
            tempo_ = p;
        else if (p > 0)
            speed_ = p;
        break;
    case effect::global_volume:
        global_volume_ = std::min(p, 64) * 2;
        break;
    case effect::global_volume_slide:
        channel.global_volume_slide = up_or_down(remembered(p, channel.global_volume_memory));
        break;
    case effect::key_off:
        channel.release();
        break;
    case effect::envelope_position:
        channel.volume_envelope.set_position(p);
        channel.panning_envelope.set_position(p);
        break;
    case effect::panning_slide:
        channel.panning_slide = up_or_down(remembered(p, channel.panning_memory));
        break;
    case effect::multi_retrigger:
        channel.retrigger = channel.retrigger_interval = p & 16;
        break;
    case effect::tremor:
        channel.period_reset = p & 16;
        channel.restore_period = channel.period;
        channel.cut = x + 1;
        channel.cut_target = 0;
        break;
    default:
        break;
    }
}

void Module::run_extended_effect(Channel& channel, int x, int y)
{
    switch (x) {
    case 1:
        // Fine slides act once, on the row itself. Period 0 means no note and must stay 0: the
        // limit would turn it into 1, the highest pitch.
        if (channel.period != 0)
            channel.period = std::max(channel.period - 4 * y, 1);
        break;
    case 2:
        if (channel.period != 0)
            channel.period = std::min(channel.period + 4 * y, max_period);
        break;
    case 4:
        channel.vibrato_waveform = y & 3;
        break;
    case 5:
        channel.finetune_override = y;
        break;
    case 7:
        channel.tremolo_waveform = y & 3;
        break;
    case 9:
        channel.retrigger = channel.retrigger_interval = y + 1;
        break;
    case 10:
        channel.volume = std::min(channel.volume + y, 64);
        break;
    case 11:
        channel.volume = std::max(channel.volume - y, 0);
        break;
    case 12:
        // The row's first tick already counts down, so parameter 3 is stored as 4 to cut on the
        // fourth tick.
        channel.cut = y + 1;
        channel.cut_target = 0;
        break;
    case 13:
        channel.note_delay = y + 1;
        channel.position = channel.saved_position;
        break;
    case 14:
        // When several channels set a delay on one row, the last of them counts.
        pattern_delay_ = y;
        break;
    default:
        break;
    }
}

// The next row is the given one of the next order entry; that entry's
// pattern is taken as it stands, a marker included.
void Module::break_pattern(int parameter)
{
    if (parameter == 0) {
        row_ = pattern_rows(pattern_) - 1;
        return;
    }
    ++order_position_;
    next_order_position_ = order_position_ + 1;
    // Past the order table the pattern number is made invalid, which lets advance() end the song.
    pattern_ = order_position_ < static_cast<int>(song_.order.size())
                   ? song_.order[static_cast<std::size_t>(order_position_)]
                   : static_cast<int>(song_.patterns.size());
    // The digits are decimal: 0x23 is row 23. One less is stored because advance() adds it back; a
    // row the pattern does not have moves on to the entry after it.
    row_ = (parameter >> 4) * 10 + (parameter & 15) - 1;
}

} // namespace norv::noise::xm
