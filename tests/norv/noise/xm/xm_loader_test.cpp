// The module loader: what it reads from generated modules against what
// libxmp and openmpt123 read, the format's corners, and damaged modules.

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <xmp.h>

#include "xm_modules.h"

namespace norv::noise::xm::testing {
namespace {

// Samples belong to their instruments here, while both reference players report one total for the
// module.
int sample_count(const Song& song)
{
    int count = 0;
    for (const Instrument& instrument : song.instruments)
        count += static_cast<int>(instrument.samples.size());
    return count;
}

// The parameter is a module's name without its extension. Each test has its own GeneratedModules,
// so the Python generator runs once per test.
class XmLoaderTest : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to read
    // modules the generator failed to write.
    void SetUp() override { ASSERT_TRUE(modules.generated()); }
    GeneratedModules modules;
};

TEST_P(XmLoaderTest, MatchesLibxmp)
{
    const std::string bytes = modules.bytes(GetParam());
    const auto module = load(bytes);
    ASSERT_TRUE(module->is_loaded());
    const Song& song = module->song();

    xmp_context context = xmp_create_context();
    ASSERT_EQ(xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())), 0);
    xmp_module_info info;
    xmp_get_module_info(context, &info);
    // info.mod points into the context, so reference must not be used after the release at the
    // end.
    const xmp_module& reference = *info.mod;
    EXPECT_EQ(song.name, reference.name);
    EXPECT_EQ(song.channels, reference.chn);
    EXPECT_EQ(static_cast<int>(song.instruments.size()), reference.ins);
    EXPECT_EQ(sample_count(song), reference.smp);
    EXPECT_EQ(song.song_length, reference.len);
    EXPECT_EQ(song.restart_position, reference.rst);
    for (int entry = 0; entry < song.song_length; ++entry)
        EXPECT_EQ(song.order[static_cast<std::size_t>(entry)], reference.xxo[entry]) << entry;
    EXPECT_EQ(song.default_speed, reference.spd);
    EXPECT_EQ(song.default_tempo, reference.bpm);
    // libxmp keeps the samples of all instruments in one table. The index therefore runs on from
    // one instrument to the next and relies on both sides holding them in the same order.
    int index = 0;
    for (const Instrument& instrument : song.instruments) {
        if (!instrument.samples.empty()) {
            // The distance from the first element gives the instrument's index inside a
            // range-based loop.
            EXPECT_EQ(instrument.name, reference.xxi[&instrument - song.instruments.data()].name);
        }
        for (const Sample& sample : instrument.samples) {
            const xmp_sample& expected = reference.xxs[index++];
            EXPECT_EQ(sample.length, expected.len) << sample.name;
            EXPECT_EQ(sample.loop_start, expected.lps) << sample.name;
            // libxmp stores where the loop ends, Sample how long it is: a start of 10 and a length
            // of 20 must match an end of 30.
            EXPECT_EQ(sample.loop_start + sample.loop_length, expected.lpe) << sample.name;
            // The two flag words are defined separately, so each property is reduced to a bool
            // before it is compared.
            EXPECT_EQ((sample.type & sample_type::loop_bits) != 0, (expected.flg & XMP_SAMPLE_LOOP) != 0);
            EXPECT_EQ((sample.type & sample_type::ping_pong_loop) != 0, (expected.flg & XMP_SAMPLE_LOOP_BIDIR) != 0);
            EXPECT_EQ((sample.type & sample_type::sixteen_bit) != 0, (expected.flg & XMP_SAMPLE_16BIT) != 0);
        }
    }
    // The module goes first, then the context that holds it.
    xmp_release_module(context);
    xmp_free_context(context);
}

TEST_P(XmLoaderTest, MatchesOpenmpt123)
{
    const std::string info = output_of("openmpt123 --info '" + modules.path(GetParam()) + "' 2>/dev/null");
    if (info.empty())
        GTEST_SKIP() << "openmpt123 is not installed";
    const auto module = load(modules.bytes(GetParam()));
    ASSERT_TRUE(module->is_loaded());
    const Song& song = module->song();
    // info_field skips the dots after the key, then a colon and a space, so "Channels...: 2"
    // yields "2". What it returns is text, which is why the numbers are turned into strings.
    EXPECT_EQ(info_field(info, "Title"), song.name);
    EXPECT_EQ(info_field(info, "Channels"), std::to_string(song.channels));
    EXPECT_EQ(info_field(info, "Orders"), std::to_string(song.song_length));
    EXPECT_EQ(info_field(info, "Patterns"), std::to_string(song.patterns.size()));
    EXPECT_EQ(info_field(info, "Instruments"), std::to_string(song.instruments.size()));
    EXPECT_EQ(info_field(info, "Samples"), std::to_string(sample_count(song)));
}

// These names consist of letters and underscores, so they can serve unchanged as test names.
INSTANTIATE_TEST_SUITE_P(Generated, XmLoaderTest,
                         ::testing::Values("notes", "empty_pattern", "no_samples", "delta", "override",
                                           "loops", "envelope", "jump", "standard_song", "eight_channels"),
                         [](const auto& info) { return std::string(info.param); });

class XmLoaderCornerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(modules.generated()); }
    GeneratedModules modules;
};

TEST_F(XmLoaderCornerTest, AnAdvancedModuleHeaderLoads)
{
    const auto module = load(modules.bytes("advanced"));
    ASSERT_TRUE(module->is_loaded());
    EXPECT_EQ(module->song().name, "Advanced");
    // The same module as an "Extended Module: " loads the same.
    std::string extended = modules.bytes("advanced");
    // Both identifications are 17 bytes long, so the swap moves nothing behind them.
    extended.replace(0, 17, "Extended Module: ");
    const auto same = load(extended);
    ASSERT_TRUE(same->is_loaded());
    // song_frames renders on from where a module stands, so neither module may have been played
    // before this point.
    EXPECT_EQ(song_frames(*same), song_frames(*module));
    EXPECT_EQ(same->song().instruments.at(0).samples.at(0).data,
              module->song().instruments.at(0).samples.at(0).data);
    std::string other = modules.bytes("advanced");
    // The same 17 bytes in length, with the last two characters swapped: the identification has to
    // match to its very end.
    other.replace(0, 17, "Extended Module :");
    EXPECT_FALSE(load(other)->is_loaded());
}

TEST_F(XmLoaderCornerTest, AnEmptyPatternHasEmptyCells)
{
    const auto module = load(modules.bytes("empty_pattern"));
    ASSERT_TRUE(module->is_loaded());
    const Pattern& pattern = module->song().patterns.at(0);
    EXPECT_EQ(pattern.rows, 20);
    // 20 rows of 2 channels make 40 cells.
    ASSERT_EQ(pattern.cells.size(), 40u);
    for (const Cell& cell : pattern.cells) {
        EXPECT_EQ(cell.note, 0);
        EXPECT_EQ(cell.volume, no_volume);
    }
}

TEST_F(XmLoaderCornerTest, NotesOfAnInstrumentWithoutSamplesAreSilent)
{
    const auto module = load(modules.bytes("no_samples"));
    ASSERT_TRUE(module->is_loaded());
    // Fatal, because the next line indexes into the instruments.
    ASSERT_EQ(module->song().instruments.size(), 2u);
    EXPECT_TRUE(module->song().instruments[0].samples.empty());
    // render shortens its result when the song ends early, so 8000 values for 4000 stereo frames
    // also show that the song was still playing.
    const auto out = render(*module, 4000);
    EXPECT_EQ(out.size(), 8000u);
    for (const std::int16_t value : out)
        ASSERT_EQ(value, 0);
}

TEST_F(XmLoaderCornerTest, SamplesAreDeltaDecodedWithTheLastRepeated)
{
    const auto module = load(modules.bytes("delta"));
    ASSERT_TRUE(module->is_loaded());
    const Sample& sample = module->song().instruments.at(0).samples.at(0);
    // Deltas of 10, 5 and -3 add up to 10, 15 and 12. The fourth entry in data repeats the last
    // value and is not counted in length.
    EXPECT_EQ(sample.length, 3);
    // 8-bit values are held scaled by 256.
    EXPECT_EQ(sample.data, (std::vector<std::int16_t>{10 * 256, 15 * 256, 12 * 256, 12 * 256}));
}

TEST_F(XmLoaderCornerTest, TheEnvelopeKeepsItsPointsAndNumbers)
{
    const auto module = load(modules.bytes("envelope"));
    ASSERT_TRUE(module->is_loaded());
    const Instrument& instrument = module->song().instruments.at(0);
    const Envelope& envelope = instrument.volume_envelope;
    ASSERT_EQ(envelope.points.size(), 4u);
    EXPECT_EQ(envelope.points[2].x, 20);
    EXPECT_EQ(envelope.points[2].y, 48);
    EXPECT_TRUE(envelope.enabled && envelope.sustain_enabled);
    EXPECT_FALSE(envelope.loop_enabled);
    // An index into points: the sustain point is the one at x 20, y 48 checked above.
    EXPECT_EQ(envelope.sustain_point, 2);
    const Envelope& panning = instrument.panning_envelope;
    EXPECT_TRUE(panning.enabled && panning.loop_enabled);
    EXPECT_FALSE(panning.sustain_enabled);
    EXPECT_EQ(panning.loop_start_point, 0);
    EXPECT_EQ(panning.loop_end_point, 2);
    EXPECT_EQ(instrument.fadeout, 4096);
}

// Every prefix of a module is missing data the loader needs.
TEST_F(XmLoaderCornerTest, ATruncatedModuleDoesNotLoad)
{
    const std::string bytes = modules.bytes("notes");
    for (std::size_t size = 0; size < bytes.size(); ++size)
        ASSERT_FALSE(load(bytes.substr(0, size))->is_loaded()) << size;
    // The whole module must load, which shows that the refusals above come from the missing bytes.
    EXPECT_TRUE(load(bytes)->is_loaded());
}

// Random bytes behind a good identification, and random changes to a good
// module: whatever loads renders without harm.
TEST_F(XmLoaderCornerTest, GarbageNeitherCrashesNorHangs)
{
    // A fixed seed makes a failing round repeatable.
    std::mt19937 random(7);
    const std::string good = modules.bytes("notes");
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        if (round % 2 == 0) {
            // The first 17 bytes are the identification. Left intact, they let the loader go on
            // into the random bytes instead of refusing at once.
            for (std::size_t i = 17; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(random());
        } else {
            // The eight positions may coincide or fall into the identification, so either outcome
            // of loading is accepted.
            for (int change = 0; change < 8; ++change)
                bytes[random() % bytes.size()] = static_cast<char>(random());
        }
        const auto module = load(bytes);
        // At load's default rate these frames are one second of sound.
        if (module->is_loaded())
            render(*module, 22050);
    }
}

// Little-endian writes into a generated module at the header's offsets.
void put16(std::string& bytes, std::size_t at, unsigned value)
{
    // Low byte first: 0x104 becomes 04 01. Bits above the sixteenth are dropped. Both bytes must
    // exist already, since operator[] does not extend the string.
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    // The low half goes first as well: 276 is 0x114 and becomes 14 01 00 00.
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

// The most a header may ask for: 256 empty patterns of 256 rows on 64
// channels, 2.3 KB that expand to 4 million cells.
TEST_F(XmLoaderCornerTest, TheLargestEmptySongStaysBounded)
{
    // 17 + 20 + 1 + 20 bytes end at offset 58, where the version goes. Growing to 80 fills the
    // rest of the fixed header with zeros, so the restart position at 66 and the instrument count
    // at 72 stay 0.
    std::string bytes = "Extended Module: " + std::string(20, 'n') + '\x1a' + std::string(20, 't');
    bytes.resize(80);
    put16(bytes, 58, 0x104);
    // The header size counts from offset 60: 20 bytes of fields up to 80 and 256 order entries
    // make 276, which puts the first pattern at 336.
    put32(bytes, 60, 276);
    put16(bytes, 64, 256);
    put16(bytes, 68, 64);
    put16(bytes, 70, 256);
    put16(bytes, 76, 6);
    put16(bytes, 78, 125);
    for (int entry = 0; entry < 256; ++entry)
        bytes += static_cast<char>(entry);
    // Each pattern is a bare header: length 9, packing 0, 0x0100 rows and 0 bytes of cells. The
    // count of 9 has to be given because the literal contains zero bytes, which would otherwise
    // end the string early.
    for (int pattern = 0; pattern < 256; ++pattern)
        bytes += std::string("\x09\0\0\0\0\0\x01\0\0", 9);
    const auto module = load(bytes);
    ASSERT_TRUE(module->is_loaded());
    EXPECT_EQ(module->song().patterns.size(), 256u);
    EXPECT_EQ(module->song().patterns.back().cells.size(), 256u * 64);
    // 65536 rows at speed 6 and tempo 125 last far longer than a second, so render has to return
    // all the frames asked for.
    EXPECT_EQ(render(*module, 22050).size(), 2u * 22050);
    put16(bytes, 70, 257);
    EXPECT_FALSE(load(bytes)->is_loaded());
}

// A header's speed (ticks a row) and tempo load where libxmp loads them: a
// speed of 0 is taken as the default, one past 31 or a tempo outside 32 to
// 255 refuses the module.
TEST_F(XmLoaderCornerTest, HeaderSpeedAndTempoLoadWhereLibxmpLoadsThem)
{
    const struct {
        int speed;
        int tempo;
        bool loads;
    } cases[] = {
        {0, 125, true},   {1, 125, true},  {31, 125, true}, {32, 125, false}, {0xFFFF, 125, false},
        {6, 0, false},    {6, 31, false},  {6, 32, true},   {6, 255, true},   {6, 256, false},
        {6, 0xFFFF, false},
    };
    for (const auto& c : cases) {
        // The expectations below do not name their case, so the trace adds the speed and tempo to
        // each failure.
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", tempo " << c.tempo);
        std::string bytes = modules.bytes("notes");
        put16(bytes, 76, c.speed);
        put16(bytes, 78, c.tempo);
        const auto module = load(bytes);
        EXPECT_EQ(module->is_loaded(), c.loads);
        if (module->is_loaded()) {
            EXPECT_EQ(module->song().default_speed, c.speed == 0 ? 6 : c.speed);
            EXPECT_EQ(module->song().default_tempo, c.tempo);
        }
        xmp_context context = xmp_create_context();
        // libxmp gets the same changed bytes, so the loads column is held against the library as
        // well as against the loader.
        const bool reference_loads =
            xmp_load_module_from_memory(context, bytes.data(), static_cast<long>(bytes.size())) == 0;
        // After a failed load there is no module to release, but the context must still be freed.
        if (reference_loads)
            xmp_release_module(context);
        xmp_free_context(context);
        EXPECT_EQ(reference_loads, c.loads);
    }
}

struct HostileCase {
    // Becomes the test's name, so it has to be unique and free of spaces and punctuation.
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and work from
    // constant offsets.
    void (*change)(std::string&);
    bool loads;
};

// Offsets in "notes": the header's counts at 64 to 78, the first pattern at
// 336 (rows at 341, then 70 bytes of cells), the first instrument after the
// empty second pattern; its sample headers follow its 263-byte header.
constexpr std::size_t first_instrument = 336 + 9 + 70 + 9;

// first_instrument comes to 424, which puts the first sample header at 424 + 263 = 687. A case
// marked true must load, meet the bounds checked in IsBoundedOrRefused and then render; one marked
// false must be refused outright.
const HostileCase hostile_cases[] = {
    {"NoChannels", [](std::string& b) { put16(b, 68, 0); }, false},
    {"HugeChannelCount", [](std::string& b) { put16(b, 68, 0xFFFF); }, false},
    {"HugePatternCount", [](std::string& b) { put16(b, 70, 0xFFFF); }, false},
    {"HugeInstrumentCount", [](std::string& b) { put16(b, 72, 0xFFFF); }, false},
    {"HugeRowCount", [](std::string& b) { put16(b, 341, 0xFFFF); }, false},
    {"NoRows", [](std::string& b) { put16(b, 341, 0); }, false},
    {"HugeSongLength", [](std::string& b) { put16(b, 64, 0xFFFF); }, true},
    {"RestartPastTheEnd", [](std::string& b) { put16(b, 66, 300); }, true},
    {"ZeroSpeedAndTempo", [](std::string& b) { put16(b, 76, 0); put16(b, 78, 0); }, false},
    {"HugeSpeed", [](std::string& b) { put16(b, 76, 0xFFFF); }, false},
    {"HugeTempo", [](std::string& b) { put16(b, 78, 0xFFFF); }, false},
    {"TinyInstrumentHeader", [](std::string& b) { put32(b, first_instrument, 5); }, false},
    {"HugeInstrumentHeader", [](std::string& b) { put32(b, first_instrument, 0xFFFFFFFF); }, false},
    {"HugeEnvelopeCounts", [](std::string& b) { b[first_instrument + 225] = b[first_instrument + 226] = '\xFF'; }, true},
    {"EnvelopePointsOutOfRange",
     [](std::string& b) {
         // 7 switches the envelope on together with its sustain and loop, so the point indexes at
         // 227 to 229 come into use. With 3 points declared, an index of 0xF0, or 240, lies far
         // past the last.
         b[first_instrument + 233] = 7;
         b[first_instrument + 225] = 3;
         for (int i = 227; i < 230; ++i)
             b[first_instrument + i] = '\xF0';
     },
     true},
    {"HugeSampleLength", [](std::string& b) { put32(b, first_instrument + 263, 0xFFFFFFFF); }, false},
    {"HugeLoopPoints",
     [](std::string& b) {
         // Start and length are each 16 short of 2^32, so their sum no longer fits in 32 bits.
         put32(b, first_instrument + 263 + 4, 0xFFFFFFF0);
         put32(b, first_instrument + 263 + 8, 0xFFFFFFF0);
     },
     true},
    {"NoteMapPastTheSamples", [](std::string& b) { std::memset(&b[first_instrument + 33], 200, 96); }, true},
    {"RelativeNoteFarOff", [](std::string& b) { b[first_instrument + 263 + 16] = 127; }, true},
};

class XmHostileTest : public ::testing::TestWithParam<HostileCase> {
protected:
    void SetUp() override { ASSERT_TRUE(modules.generated()); }
    GeneratedModules modules;
};

TEST_P(XmHostileTest, IsBoundedOrRefused)
{
    std::string bytes = modules.bytes("notes");
    // An instrument's name follows its 4-byte size. Finding "Square" there proves that
    // first_instrument still fits what the generator writes; if the layout shifted, the changes
    // would land in other fields and the cases would test something else.
    ASSERT_EQ(bytes.substr(first_instrument + 4, 6), "Square");
    GetParam().change(bytes);
    const auto module = load(bytes);
    ASSERT_EQ(module->is_loaded(), GetParam().loads);
    if (!module->is_loaded())
        return;
    const Song& song = module->song();
    EXPECT_LE(song.song_length, 256);
    // Positions count from 0, so a restart at 300 has to be brought below the song length. The max
    // lets a song of length 0 keep position 0.
    EXPECT_LT(song.restart_position, std::max(song.song_length, 1));
    EXPECT_GE(song.default_speed, 1);
    EXPECT_LE(song.default_speed, 31);
    EXPECT_GE(song.default_tempo, 32);
    EXPECT_LE(song.default_tempo, 255);
    for (const Instrument& instrument : song.instruments) {
        // The format gives an envelope 48 bytes, room for 12 points of 4 bytes each, while
        // HugeEnvelopeCounts declares 255.
        EXPECT_LE(instrument.volume_envelope.points.size(), 12u);
        for (const Sample& sample : instrument.samples)
            EXPECT_LE(sample.loop_start + sample.loop_length, sample.length);
    }
    // Two seconds of playback put the loaded values to use, such as note maps and loops. The sound
    // is not compared; what counts is that rendering comes to an end.
    render(*module, 2 * 22050);
}

INSTANTIATE_TEST_SUITE_P(Headers, XmHostileTest, ::testing::ValuesIn(hostile_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace norv::noise::xm::testing
