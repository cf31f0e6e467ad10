/*
 * Moves one channel on by a tick and leaves what the mixer needs: a signed step and two gains.
 * trigger() sets up a note's sample and envelopes; tick() then applies slides, timed events,
 * tremolo, period moves and envelopes in that order and ends with a new step. compute_gains() has
 * to come after tick(), as it reads the output volume and panning left there. Positions, loop
 * bounds and steps count 1/1024 samples, and an end of 0 means there is nothing to mix.
 */
#include "norv/noise/xm/channel.h"

#include <algorithm>

#include "periods.h"

namespace norv::noise::xm {

// Data and end stay cleared when there is no sample to play, so mix() adds nothing for the note.
// The step of 0 also drops a ping-pong loop's backward direction; tick() works out the real step.
void Channel::trigger(const Instrument& instrument, int instrument_number, const Sample* sample,
                      bool volume_from_sample)
{
    last_instrument = instrument_number;
    step = 0;
    position = 0;
    data = nullptr;
    end = 0;
    loop_start = 0;
    key_off = false;
    volume_envelope.bind(instrument.volume_envelope);
    panning_envelope.bind(instrument.panning_envelope);
    fade_volume = 65536;
    fadeout = instrument.fadeout;
    if (!sample || sample->length == 0 || sample->data.empty())
        return;
    type = sample->type;
    // A sample without a loop but with loop points ends where the loop would.
    const std::int64_t loop_end = std::int64_t(sample->loop_start) + sample->loop_length;
    // A loop start of 100 with length 50 gives an end of 150 * 1024 = 153600.
    end = (loop_end != 0 ? loop_end : sample->length) * 1024;
    loop_start = std::int64_t(sample->loop_start) * 1024;
    data = sample->data.data();
    if (volume_from_sample)
        volume = sample->volume;
    panning = base_panning = sample->panning;
}

void Channel::restart_sample()
{
    position = 0;
    volume_envelope.restart();
    panning_envelope.restart();
}

void Channel::release()
{
    key_off = true;
    volume_envelope.release();
    panning_envelope.release();
}

void Channel::stop()
{
    end = 0;
    loop_start = 0;
    position = 0;
    step = 0;
}

bool Channel::run_counters()
{
    // A counter set to n fires on the nth tick, since the row's first tick already counts down.
    if (cut > 0 && --cut == 0) {
        if (cut_target != 0) {
            period = cut_target;
            restart_sample();
        } else {
            volume = 0;
            output_volume = 0;
        }
    }
    if (period_reset > 0 && --period_reset == 0) {
        period = restore_period;
        restart_sample();
    }
    if (retrigger > 0 && --retrigger == 0) {
        restart_sample();
        retrigger = retrigger_interval;
    }
    // While the delay lasts, tick() ends early and the step keeps its value, which is 0 for a note
    // triggered on this row.
    if (note_delay > 0) {
        if (--note_delay > 0)
            return false;
        restart_sample();
    }
    return true;
}

void Channel::move_period()
{
    if (porta_active && porta_target != 0) {
        // The last move is cut short at the target: from 1000 to 990 at speed 4 the periods are
        // 996, 992 and 990.
        if (period < porta_target)
            period = std::min(period + porta_speed, porta_target);
        else
            period = std::max(period - porta_speed, porta_target);
    }
    if (period_slide != 0) {
        if (period_slide_started)
            period = std::clamp(period + period_slide, 1, max_period);
        period_slide_started = true;
    }
    if (vibrato_active) {
        period += (vibrato_parameter & 15) * waveform_value(vibrato_waveform, vibrato_position) / 127;
        period = std::clamp(period, 1, max_period);
        vibrato_position = (vibrato_position + (vibrato_parameter >> 4)) & 63;
    }
}

void Channel::run_envelopes()
{
    if (volume_envelope.enabled()) {
        volume_envelope.advance();
        if (key_off)
            fade_volume = std::clamp(fade_volume - fadeout, 0, 65536);
        // With envelope 32, volume 48 and half the fade left: 32 * 48 / 64 = 24, then 24 * 32768
        // >> 16 = 12.
        output_volume = volume_envelope.value() * output_volume / 64 * fade_volume >> 16;
    }
    if (panning_envelope.enabled() && panning_slide == 0) {
        panning_envelope.advance();
        // An envelope value of 32 leaves the panning as it is. tick() has just reset it to the
        // base, so the offsets do not add up.
        panning = std::clamp(panning + 4 * panning_envelope.value() - 128, 0, 255);
    }
}

void Channel::tick(int& global_volume, bool linear, int rate)
{
    // Slides start on the row's second tick; the volume and global volume
    // slides share their flag.
    if (volume_slide != 0) {
        if (volume_slide_started)
            volume += volume_slide;
        volume_slide_started = true;
    }
    if (global_volume_slide != 0) {
        if (volume_slide_started)
            global_volume = std::clamp(global_volume + 2 * global_volume_slide, 0, 128);
        volume_slide_started = true;
    }
    volume = std::clamp(volume, 0, 64);
    output_volume = volume;
    if (panning_slide != 0) {
        if (panning_slide_started)
            base_panning = std::clamp(base_panning + panning_slide, 0, 255);
        panning_slide_started = true;
    }
    panning = base_panning;

    if (!run_counters() || period == 0)
        return;
    if (tremolo_active) {
        output_volume += (tremolo_parameter & 15) * waveform_value(tremolo_waveform, tremolo_position) / 127;
        output_volume = std::clamp(output_volume, 0, 64);
        volume = output_volume;
        tremolo_position = (tremolo_position + (tremolo_parameter >> 4)) & 63;
    }
    move_period();
    // Without a volume envelope nothing would fade the note, so key off ends it here.
    if (key_off && !volume_envelope.enabled())
        stop();
    run_envelopes();
    const int new_step = step_of_period(period, linear, rate);
    // A negative step is a ping-pong loop playing backward, a direction the new step must keep.
    step = step < 0 ? -new_step : new_step;
}

void Channel::compute_gains(int global_volume)
{
    const int gain = global_volume * output_volume;
    right_gain = gain * panning >> 12;
    left_gain = gain * (255 - panning) >> 12;
}

} // namespace norv::noise::xm
