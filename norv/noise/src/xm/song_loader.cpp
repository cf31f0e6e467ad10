/*
 * Reads a whole module from memory into a Song, strictly from front to back: header and order
 * table, then the patterns, then each instrument with its sample headers and sample data. One
 * reader passes through these steps, so each has to consume exactly the bytes of its part, or what
 * follows is misread. Envelope points, sample loops and the restart position are bounded here
 * because the player relies on them. load_song() gives up at the first part that fails and may
 * leave the Song partly filled.
 */
#include "song_loader.h"

#include <algorithm>
#include <cstring>

#include "byte_reader.h"
#include "sample_override.h"

namespace norv::noise::xm {

namespace {

// The format's limits: a cell's instrument is a byte, the order table holds
// bytes, a pattern at most 256 rows, players mix at most 64 channels, a row
// lasts at most 31 ticks (larger values set the tempo), and the tempo is 32
// to 255 beats a minute.
constexpr int max_channels = 64;
constexpr int max_speed = 31;
constexpr int min_tempo = 32;
constexpr int max_tempo = 255;
constexpr int max_patterns = 256;
constexpr int max_rows = 256;
constexpr int max_instruments = 255;
constexpr int max_envelope_points = 12;
// What read_instrument() has consumed of the header before it skips the rest. For an instrument
// without samples that is 4 + 22 + 1 + 2 = 29 bytes, the next constant.
constexpr std::size_t instrument_fields = 241;
constexpr std::size_t empty_instrument_fields = 29;

// Cut at the first zero byte.
std::string c_text(const std::string& text) { return text.substr(0, text.find('\0')); }

// Cut at the first zero byte, white space removed from both ends.
std::string trimmed(const std::string& text)
{
    // Padding and stray blanks must go: the trimmed instrument and sample names also make up the
    // name of an override file.
    const std::string cut = c_text(text);
    const char* blanks = " \t\r\n\v\f";
    const auto first = cut.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return cut.substr(first, cut.find_last_not_of(blanks) - first + 1);
}

bool read_header(ByteReader& in, Song& song, int& pattern_count, int& instrument_count)
{
    const std::string id = in.text(17);
    if (id != "Extended Module: " && id != "Advanced Module: ")
        return false;
    song.name = c_text(in.text(20));
    in.skip(1);
    song.tracker_name = c_text(in.text(20));
    song.version = in.u16();
    in.u32(); // header size: the order table always follows at offset 80
    song.song_length = std::min<int>(in.u16(), 256);
    song.restart_position = in.u16();
    // Module::restart() indexes the order table with this.
    if (song.restart_position >= song.song_length)
        song.restart_position = 0;
    song.channels = in.u16();
    pattern_count = in.u16();
    instrument_count = in.u16();
    song.linear_frequencies = in.u16() != 0;
    song.default_speed = in.u16();
    // A speed of 0 would give rows without ticks.
    if (song.default_speed == 0)
        song.default_speed = 6;
    song.default_tempo = in.u16();
    // The whole table is read whatever the song length, since the patterns come after it.
    for (int& entry : song.order)
        entry = in.u8();
    // A speed or tempo the effects cannot set marks a damaged file.
    return in.ok() && song.channels >= 1 && song.channels <= max_channels && pattern_count <= max_patterns &&
           instrument_count <= max_instruments && song.default_speed <= max_speed &&
           song.default_tempo >= min_tempo && song.default_tempo <= max_tempo;
}

// Packed cells: a first byte with bit 7 set says which fields follow;
// otherwise it is the note and the four other fields follow.
void read_cell(ByteReader& data, Cell& cell)
{
    const std::uint8_t first = data.u8();
    if (!data.ok())
        return;
    if (!(first & 0x80)) {
        cell.note = first;
        cell.instrument = data.u8();
        cell.volume = data.u8();
        cell.effect = data.u8();
        cell.parameter = data.u8();
        return;
    }
    // In the order of the flag bits: a first byte of 0x83 is followed by note and instrument only,
    // and 0x80 alone is an empty cell.
    std::uint8_t* fields[] = {&cell.note, &cell.instrument, &cell.volume, &cell.effect, &cell.parameter};
    for (int bit = 0; bit < 5; ++bit) {
        if (first & 1 << bit)
            *fields[bit] = data.u8();
    }
}

bool read_pattern(ByteReader& in, int channels, Pattern& pattern)
{
    in.u32(); // header length: always 9
    in.u8();  // packing type
    pattern.rows = in.u16();
    const std::uint16_t packed_size = in.u16();
    if (!in.ok() || pattern.rows < 1 || pattern.rows > max_rows)
        return false;
    // Row after row, one cell per channel; Module::render() counts on this layout.
    pattern.cells.assign(static_cast<std::size_t>(pattern.rows) * static_cast<std::size_t>(channels), Cell());
    if (packed_size == 0)
        return true;
    // The cells are read from the pattern's own data only; what it leaves out
    // stays empty.
    const char* packed = in.take(packed_size);
    if (!packed)
        return false;
    // The main reader is already past the packed bytes, so the next pattern is found even if the
    // cells use fewer of them.
    ByteReader data(packed, packed_size);
    for (Cell& cell : pattern.cells) {
        read_cell(data, cell);
        if (!data.ok()) {
            // A cell cut off halfway is emptied rather than kept with some of its fields.
            cell = Cell();
            break;
        }
    }
    return true;
}

void read_envelope_points(ByteReader& in, Envelope& envelope)
{
    // The file stores all 12 points, used or not; finish_envelope() later cuts them to the count.
    envelope.points.resize(max_envelope_points);
    for (EnvelopePoint& point : envelope.points) {
        point.x = in.u16();
        point.y = std::min<int>(in.u16(), 64);
    }
}

// Counts and point numbers from the file, bounded to the points there are.
void finish_envelope(Envelope& envelope, int count, int sustain, int loop_start, int loop_end, int type)
{
    envelope.points.resize(static_cast<std::size_t>(std::min(count, max_envelope_points)));
    // Without points this is -1, so the test below turns the loop off, and the sustain point falls
    // back to 0.
    const int last = static_cast<int>(envelope.points.size()) - 1;
    // Bit 0 turns the envelope on, bit 1 adds sustain and bit 2 a loop; the last two count only
    // with the first.
    envelope.enabled = type & 1;
    envelope.sustain_enabled = envelope.enabled && type & 2;
    envelope.loop_enabled = envelope.enabled && type & 4;
    envelope.sustain_point = std::min(sustain, std::max(last, 0));
    envelope.loop_start_point = loop_start;
    envelope.loop_end_point = loop_end;
    if (loop_start > loop_end || loop_end > last)
        envelope.loop_enabled = false;
}

bool read_sample_header(ByteReader& in, Sample& sample, std::uint32_t& bytes)
{
    bytes = in.u32();
    const std::uint32_t loop_start = in.u32();
    const std::uint32_t loop_length = in.u32();
    sample.volume = std::min<int>(in.u8(), 64);
    sample.finetune = in.s8();
    sample.type = in.u8();
    sample.panning = in.u8();
    sample.relative_note = in.s8();
    in.u8(); // reserved
    sample.name = trimmed(in.text(22));
    // The byte count is checked against what the file still holds, before any memory is sized by
    // it.
    if (!in.ok() || bytes > in.remaining())
        return false;
    const std::uint32_t unit = sample.type & sample_type::sixteen_bit ? 2 : 1;
    sample.length = static_cast<int>(bytes / unit);
    // The file counts bytes, the song samples. A 16-bit sample of 1000 bytes with loop start 400
    // and loop length 800 gets length 500, loop start 200 and loop length min(400, 300) = 300, so
    // the loop stays inside the data.
    sample.loop_start = static_cast<int>(std::min(loop_start / unit, static_cast<std::uint32_t>(sample.length)));
    sample.loop_length = static_cast<int>(
        std::min(loop_length / unit, static_cast<std::uint32_t>(sample.length - sample.loop_start)));
    // A loop without length plays through once.
    if (sample.loop_length == 0)
        sample.type &= ~sample_type::loop_bits;
    return true;
}

// Delta-coded values: each is the previous one plus the value read.
void read_sample_data(ByteReader& in, Sample& sample, std::uint32_t bytes)
{
    const char* at = in.take(bytes);
    if (!at)
        return;
    // One sample more than the length, set at the end to a copy of the last, since the mixer's
    // interpolation also reads the next sample.
    sample.data.resize(static_cast<std::size_t>(sample.length) + 1);
    const bool sixteen = sample.type & sample_type::sixteen_bit;
    std::uint16_t value = 0;
    for (int i = 0; i < sample.length; ++i) {
        if (sixteen) {
            const auto* pair = reinterpret_cast<const unsigned char*>(at + 2 * i);
            // Low byte first, put together by hand so that neither alignment nor the machine's
            // byte order matters.
            value = static_cast<std::uint16_t>(value + (pair[0] | pair[1] << 8));
            sample.data[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(value);
        } else {
            // The sum wraps at 8 bits: deltas 100 and 100 make 200, which is -56 when signed and
            // is stored as -56 * 256 = -14336.
            value = static_cast<std::uint8_t>(value + static_cast<unsigned char>(at[i]));
            sample.data[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(static_cast<std::int8_t>(value) * 256);
        }
    }
    sample.data[static_cast<std::size_t>(sample.length)] =
        sample.length > 0 ? sample.data[static_cast<std::size_t>(sample.length) - 1] : 0;
}

// The headers of an instrument's samples stand together before the first sample's data, hence the
// two loops at the end and the byte counts kept between them.
bool read_instrument(ByteReader& in, Instrument& instrument)
{
    const std::uint32_t header_size = in.u32();
    instrument.name = trimmed(in.text(22));
    in.u8(); // type
    const int sample_count = in.u16();
    if (sample_count == 0) {
        // The comparison keeps the unsigned difference from wrapping below 0 when the stated size
        // is too small.
        in.skip(header_size > empty_instrument_fields ? header_size - empty_instrument_fields : 0);
        return in.ok();
    }
    in.u32(); // sample header size: always 40
    for (std::uint8_t& entry : instrument.note_map)
        entry = in.u8();
    read_envelope_points(in, instrument.volume_envelope);
    read_envelope_points(in, instrument.panning_envelope);
    const int volume_points = in.u8();
    const int panning_points = in.u8();
    // Sustain point, loop start and loop end, first for the volume envelope and then for panning.
    std::uint8_t numbers[6];
    for (std::uint8_t& number : numbers)
        number = in.u8();
    const int volume_type = in.u8();
    const int panning_type = in.u8();
    finish_envelope(instrument.volume_envelope, volume_points, numbers[0], numbers[1], numbers[2], volume_type);
    finish_envelope(instrument.panning_envelope, panning_points, numbers[3], numbers[4], numbers[5], panning_type);
    instrument.vibrato_type = in.u8();
    instrument.vibrato_sweep = in.u8();
    instrument.vibrato_depth = in.u8();
    instrument.vibrato_rate = in.u8();
    instrument.fadeout = static_cast<std::int16_t>(in.u16());
    in.skip(header_size > instrument_fields ? header_size - instrument_fields : 0);
    // A sample header takes 40 bytes, so a count the file cannot hold is refused before the list
    // is resized.
    if (!in.ok() || static_cast<std::size_t>(sample_count) * 40 > in.remaining())
        return false;

    instrument.samples.resize(static_cast<std::size_t>(sample_count));
    std::vector<std::uint32_t> bytes(instrument.samples.size());
    for (std::size_t i = 0; i < instrument.samples.size(); ++i) {
        instrument.samples[i].instrument_name = instrument.name;
        if (!read_sample_header(in, instrument.samples[i], bytes[i]))
            return false;
    }
    for (std::size_t i = 0; i < instrument.samples.size(); ++i) {
        Sample& sample = instrument.samples[i];
        // There can still be a byte to skip: a 16-bit sample of 1 byte has length 0.
        if (sample.length == 0) {
            in.skip(bytes[i]);
        } else if (load_sample_override(sample)) {
            // The replaced data is still in the file and has to be passed over to reach the next
            // sample.
            in.skip(bytes[i]);
        } else {
            read_sample_data(in, sample, bytes[i]);
        }
        if (!in.ok())
            return false;
    }
    return true;
}

} // namespace

bool load_song(const char* data, std::size_t size, Song& song)
{
    ByteReader in(data, size);
    int pattern_count = 0;
    int instrument_count = 0;
    if (!read_header(in, song, pattern_count, instrument_count))
        return false;
    song.patterns.resize(static_cast<std::size_t>(pattern_count));
    // The channel count from the header sets how many cells a row has, so the header must be read
    // first.
    for (Pattern& pattern : song.patterns) {
        if (!read_pattern(in, song.channels, pattern))
            return false;
    }
    song.instruments.resize(static_cast<std::size_t>(instrument_count));
    for (Instrument& instrument : song.instruments) {
        if (!read_instrument(in, instrument))
            return false;
    }
    return true;
}

} // namespace norv::noise::xm
