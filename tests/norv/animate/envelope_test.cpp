/*
 * Checks how envelopes turn a list of timed keys into a value at a given time, for polynomial,
 * stepped and Kochanek-Bartels keys. Most tests build a small XML document, load it into an
 * envelope and ask for values inside the keys, before the first or after the last, where the
 * PreBehave and PostBehave attributes decide. A large table covers the ordinary cases with numbers
 * worked out by hand. The tests after it look at tangents, at the float rounding in wrap_time, at
 * huge times, at copies and at documents that must be refused.
 */
#include "norv/animate/envelope.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "norv/animate/envelope_tcb.h"
#include "norv/core/converter.h"
#include "norv/xml/xml_test_support.h"

namespace norv::animate {
namespace {

using Vector = math::Vector3<float>;

// The order matters: the test of malformed envelopes uses the number of a kind as an index into
// its array of targets.
enum class Kind { number, vector, string, path, tcb_number, tcb_vector };

const char* element(Kind kind)
{
    return kind == Kind::tcb_number || kind == Kind::tcb_vector ? "EnvelopeTCB" : "Envelope";
}

// The envelope element with the attributes and, inside one "Keys", the keys.
template <class E>
E load_envelope(Kind kind, const std::string& attributes, const std::string& keys)
{
    // The log has to exist before a document is loaded, so the helper sees to it itself and a test
    // can call it first thing.
    xml::testing_support::ensure_log();
    const std::string name = element(kind);
    const std::string document = "<" + name + " " + attributes + "><Keys>" + keys + "</Keys></" + name + ">";
    E envelope;
    // An ASSERT cannot be used in a function that returns a value. After a failed load the
    // envelope is returned as it is, and the document in the message shows which text was refused.
    EXPECT_TRUE(xml::testing_support::load(document, envelope, name.c_str())) << document;
    return envelope;
}

void expect_near(float value, float expected)
{
    // The tolerance is relative for large values and absolute below 1: 0.01 for an expected 100,
    // but 0.0001 for an expected 0.5 or 0, where a purely relative one would shrink to nothing.
    EXPECT_NEAR(value, expected, 1e-4f * std::max(1.0f, std::abs(expected)));
}

void expect_number(float value, const char* expected)
{
    float number = 0.0f;
    // A failed ASSERT leaves only this helper, not the calling test, so a mistyped expected value
    // is reported and the table goes on with its next case.
    ASSERT_TRUE(converter::convert(String(expected), &number));
    expect_near(value, number);
}

void expect_vector(const Vector& value, const char* expected)
{
    // The expected text is read by the converter into all three components at once, then each is
    // compared with its own tolerance.
    Vector vector;
    ASSERT_TRUE(converter::convert(String(expected), &vector));
    expect_near(value.x, vector.x);
    expect_near(value.y, vector.y);
    expect_near(value.z, vector.z);
}

// One row of the table. The kind picks both the element name and the envelope class, so the keys
// must use attributes which that class knows.
struct EnvelopeCase {
    const char* label;
    Kind kind;
    const char* behaviours; // attributes of the envelope element
    const char* keys;
    double time;
    const char* expected; // as a "Value" attribute would give it
};

// h = t - key time; 5h on the first segment, 3 per second after the last key.
constexpr const char* ramp = R"(<Key Time="0" Value="0" Linear="5"/><Key Time="2" Value="10" Linear="3"/>)";
// A key's own time belongs to the segment that ends there.
constexpr const char* jump = R"(<Key Time="0" Value="0" Linear="5"/><Key Time="1" Value="100"/><Key Time="2"/>)";
// At 2 s this gives 1 + 1*2 + 2*4 + 3*8 = 35. The second key only closes the segment, so its value
// can be left out.
constexpr const char* cubic = R"(<Key Time="0" Value="1" Linear="1" Quadratic="2" Cubic="3"/><Key Time="4"/>)";
// Its range starts at 1, not 0, so folding has to count periods from the first key. For 4.5 s,
// (4.5 - 1) / 2 = 1.75 is period 1 at 2.5 s; an odd period runs backwards, so it is read at 1 + 3
// - 2.5 = 1.5 s and gives 0.5.
constexpr const char* late_ramp = R"(<Key Time="1" Value="0" Linear="1"/><Key Time="3" Value="2"/>)";
// A range of no length, where folding would divide by zero. The slope of 3 must not show either:
// LINEAR at 9 s still gives 7, not 31.
constexpr const char* single = R"(<Key Time="1" Value="7" Linear="3"/>)";
// Two keys but again no length. The folding behaviours give the first key's 3, and OFFSET does not
// add the rise of 5.
constexpr const char* instant = R"(<Key Time="1" Value="3" Linear="1"/><Key Time="1" Value="8"/>)";
// The slopes of the two keys differ in each component, so a LINEAR case that took the wrong key's
// slope would give a wrong vector.
constexpr const char* vector_ramp =
    R"(<Key Time="0" Value="0 0 0" Linear="1 2 -1"/><Key Time="2" Value="2 4 -2" Linear="0 0 1"/>)";
// A letter holds from just after its key up to and including the time of the next key. The words
// are one letter long on purpose: the test of huge times checks for a size of 1.
constexpr const char* words = R"(<Key Time="0" Value="a"/><Key Time="1" Value="b"/><Key Time="2" Value="c"/>)";
// The first path has a backslash and capitals, which the value read back no longer has.
constexpr const char* paths = R"(<Key Time="0" Value="Data\Sky.PNG"/><Key Time="1" Value="data/sea.png"/>)";
// Kochanek-Bartels with tension, continuity and bias 0: the tangents are 10
// at 0 s, 20 at 1 s, 30 at 2 s.
constexpr const char* spline = R"(<Key Time="0" Value="0"/><Key Time="1" Value="10"/><Key Time="2" Value="40"/>)";
// The second segment lasts 2 s, yet its middle gives the same 23.75 as in the even spline:
// tangents count per segment, not per second.
constexpr const char* uneven_spline =
    R"(<Key Time="0" Value="0"/><Key Time="1" Value="10"/><Key Time="3" Value="40"/>)";
// The first and last keys share the value 0, so with LoopKeys they are one point and the first
// key's neighbours are 30 and 10. Its tangent is then (10 - 30) / 2 = -10 instead of the one-sided
// 10, and the middle of the first segment falls from 5 + (10 - 15) / 8 = 4.375 to 5 + (-10 - 15) /
// 8 = 1.875.
constexpr const char* loop = R"(<Key Time="0"/><Key Time="1" Value="10"/><Key Time="2" Value="30"/><Key Time="3"/>)";
// The components are 1, 2 and -1 times the values of the number spline, so the expected vectors
// follow from its results.
constexpr const char* vector_spline =
    R"(<Key Time="0" Value="0 0 0"/><Key Time="1" Value="10 20 -10"/><Key Time="2" Value="40 80 -40"/>)";

// An envelope without behaviours acts as CONSTANT on both sides. Folding takes whole periods off
// the time: with OFFSET the ramp at 5 s is 2 periods on, read at 1 s, giving 5 + 2 * 10 = 25. At
// the last key's time a polynomial or stepped envelope is already past its range, so REPEAT gives
// the first value there, while a spline still gives its last. In the middle of a spline segment
// the value is the mean of both ends plus an eighth of the leaving minus the arriving tangent: (0
// + 10) / 2 + (10 - 20) / 8 = 3.75.
const EnvelopeCase envelope_cases[] = {
    // polynomial numbers
    {"inside a segment", Kind::number, "", ramp, 1.0, "5"},
    {"a key's time ends the segment before it", Kind::number, "", jump, 1.0, "5"},
    {"just after a key its own segment starts", Kind::number, "", jump, 1.5, "100"},
    {"quadratic and cubic terms", Kind::number, "", cubic, 2.0, "35"},
    {"CONSTANT after the last key", Kind::number, R"(PostBehave="CONSTANT")", ramp, 5.0, "10"},
    {"the last key's time is after the range", Kind::number, "", ramp, 2.0, "10"},
    {"CONSTANT before the first key", Kind::number, "", ramp, -1.0, "0"},
    {"LINEAR after: the last key's slope", Kind::number, R"(PostBehave="LINEAR")", ramp, 5.0, "19"},
    {"LINEAR before: the first key's slope", Kind::number, R"(PreBehave="LINEAR")", ramp, -1.0, "-5"},
    {"REPEAT at the last key is the first", Kind::number, R"(PostBehave="REPEAT")", ramp, 2.0, "0"},
    {"REPEAT after", Kind::number, R"(PostBehave="REPEAT")", ramp, 3.0, "5"},
    {"REPEAT before", Kind::number, R"(PreBehave="REPEAT")", ramp, -1.0, "5"},
    {"OSCILLATE second period runs back", Kind::number, R"(PostBehave="OSCILLATE")", late_ramp, 4.5, "0.5"},
    {"OSCILLATE third period runs forward", Kind::number, R"(PostBehave="OSCILLATE")", late_ramp, 6.0, "1"},
    {"OSCILLATE before", Kind::number, R"(PreBehave="OSCILLATE")", late_ramp, 0.5, "0.5"},
    {"OFFSET after adds the rise", Kind::number, R"(PostBehave="OFFSET")", ramp, 3.0, "15"},
    {"OFFSET two periods on", Kind::number, R"(PostBehave="OFFSET")", ramp, 5.0, "25"},
    {"OFFSET before takes the rise away", Kind::number, R"(PreBehave="OFFSET")", ramp, -1.0, "-5"},
    {"no keys", Kind::number, R"(PostBehave="LINEAR")", "", 3.0, "0"},
    {"one key, REPEAT", Kind::number, R"(PreBehave="REPEAT" PostBehave="REPEAT")", single, -5.0, "7"},
    {"one key, OFFSET", Kind::number, R"(PreBehave="OFFSET" PostBehave="OFFSET")", single, 9.0, "7"},
    {"one key, LINEAR", Kind::number, R"(PostBehave="LINEAR")", single, 9.0, "7"},
    {"keys at one time, REPEAT", Kind::number, R"(PostBehave="REPEAT")", instant, 5.0, "3"},
    {"keys at one time, OSCILLATE", Kind::number, R"(PreBehave="OSCILLATE")", instant, -2.0, "3"},
    {"keys at one time, OFFSET", Kind::number, R"(PostBehave="OFFSET")", instant, 4.0, "3"},
    {"several Keys make one list", Kind::number, "",
     R"(<Key Time="0" Value="0" Linear="1"/></Keys><Keys><Key Time="2" Value="5"/>)", 1.0, "1"},
    // polynomial vectors
    {"vector inside", Kind::vector, "", vector_ramp, 1.0, "1 2 -1"},
    {"vector CONSTANT", Kind::vector, "", vector_ramp, 9.0, "2 4 -2"},
    {"vector LINEAR after", Kind::vector, R"(PostBehave="LINEAR")", vector_ramp, 3.0, "2 4 -1"},
    {"vector LINEAR before", Kind::vector, R"(PreBehave="LINEAR")", vector_ramp, -2.0, "-2 -4 2"},
    {"vector REPEAT", Kind::vector, R"(PostBehave="REPEAT")", vector_ramp, 2.5, "0.5 1 -0.5"},
    {"vector OSCILLATE", Kind::vector, R"(PostBehave="OSCILLATE")", vector_ramp, 3.5, "0.5 1 -0.5"},
    {"vector OFFSET", Kind::vector, R"(PostBehave="OFFSET")", vector_ramp, 3.0, "3 6 -3"},
    {"vector no keys", Kind::vector, "", "", 1.0, "0 0 0"},
    // stepped strings
    {"string holds up to the next key's time", Kind::string, "", words, 1.0, "a"},
    {"string switches just after", Kind::string, "", words, 1.001, "b"},
    {"string at the last key", Kind::string, "", words, 2.0, "c"},
    {"string CONSTANT after", Kind::string, "", words, 7.0, "c"},
    {"string CONSTANT before", Kind::string, "", words, -1.0, "a"},
    {"string LINEAR holds", Kind::string, R"(PreBehave="LINEAR" PostBehave="LINEAR")", words, 7.0, "c"},
    {"string REPEAT", Kind::string, R"(PostBehave="REPEAT")", words, 3.5, "b"},
    {"string REPEAT at the last key", Kind::string, R"(PostBehave="REPEAT")", words, 2.0, "a"},
    {"string OFFSET repeats", Kind::string, R"(PostBehave="OFFSET")", words, 2.5, "a"},
    {"string OSCILLATE runs back", Kind::string, R"(PostBehave="OSCILLATE")", words, 2.5, "b"},
    {"string OSCILLATE before", Kind::string, R"(PreBehave="OSCILLATE")", words, -1.5, "b"},
    {"string no keys", Kind::string, "", "", 1.0, ""},
    {"string beyond ASCII", Kind::string, "", "<Key Value=\"\xc3\xa9\xe2\x82\xac\"/>", 3.0, "\xc3\xa9\xe2\x82\xac"},
    // stepped paths
    {"path normalised", Kind::path, "", paths, 0.5, "data/sky.png"},
    {"path CONSTANT after", Kind::path, "", paths, 3.0, "data/sea.png"},
    {"path no keys", Kind::path, "", "", 1.0, ""},
    // Kochanek-Bartels numbers
    {"TCB first segment", Kind::tcb_number, "", spline, 0.5, "3.75"},
    {"TCB second segment", Kind::tcb_number, "", spline, 1.5, "23.75"},
    {"TCB at an inner key", Kind::tcb_number, "", spline, 1.0, "10"},
    {"TCB the last key's time is inside", Kind::tcb_number, R"(PostBehave="REPEAT")", spline, 2.0, "40"},
    {"TCB tangents are not scaled by the segment's length", Kind::tcb_number, "", uneven_spline, 2.0, "23.75"},
    {"TCB CONSTANT after", Kind::tcb_number, "", spline, 9.0, "40"},
    {"TCB CONSTANT before", Kind::tcb_number, "", spline, -9.0, "0"},
    {"TCB LINEAR after: the arriving tangent", Kind::tcb_number, R"(PostBehave="LINEAR")", spline, 3.0, "70"},
    {"TCB LINEAR before: the leaving tangent", Kind::tcb_number, R"(PreBehave="LINEAR")", spline, -1.0, "-10"},
    {"TCB REPEAT after", Kind::tcb_number, R"(PostBehave="REPEAT")", spline, 2.5, "3.75"},
    {"TCB REPEAT before", Kind::tcb_number, R"(PreBehave="REPEAT")", spline, -0.5, "23.75"},
    {"TCB OSCILLATE runs back", Kind::tcb_number, R"(PostBehave="OSCILLATE")", spline, 2.5, "23.75"},
    {"TCB OSCILLATE forward again", Kind::tcb_number, R"(PostBehave="OSCILLATE")", spline, 4.5, "3.75"},
    {"TCB OFFSET after", Kind::tcb_number, R"(PostBehave="OFFSET")", spline, 2.5, "43.75"},
    {"TCB OFFSET before", Kind::tcb_number, R"(PreBehave="OFFSET")", spline, -0.5, "-16.25"},
    {"TCB tension", Kind::tcb_number, "",
     R"(<Key Time="0" Value="0"/><Key Time="1" Value="10" Tension="0.5"/><Key Time="2" Value="40"/>)", 1.5, "22.5"},
    {"TCB continuity arriving", Kind::tcb_number, "",
     R"(<Key Time="0" Value="0"/><Key Time="1" Value="10" Continuity="0.5"/><Key Time="2" Value="40"/>)", 0.5,
     "3.125"},
    {"TCB continuity leaving", Kind::tcb_number, "",
     R"(<Key Time="0" Value="0"/><Key Time="1" Value="10" Continuity="0.5"/><Key Time="2" Value="40"/>)", 1.5,
     "23.125"},
    {"TCB bias", Kind::tcb_number, "",
     R"(<Key Time="0" Value="0"/><Key Time="1" Value="10" Bias="0.5"/><Key Time="2" Value="40"/>)", 0.5, "4.375"},
    {"TCB open list, first segment", Kind::tcb_number, "", loop, 0.5, "4.375"},
    {"TCB open list, last segment", Kind::tcb_number, "", loop, 2.5, "18.125"},
    {"TCB loop takes neighbours across the seam", Kind::tcb_number, R"(LoopKeys="true")", loop, 0.5, "1.875"},
    {"TCB loop at the last segment", Kind::tcb_number, R"(LoopKeys="true")", loop, 2.5, "15.625"},
    {"TCB LINEAR past a segment of no length holds", Kind::tcb_number, R"(PreBehave="LINEAR")",
     R"(<Key Time="1" Value="2"/><Key Time="1" Value="5"/>)", 0.0, "2"},
    {"TCB no keys", Kind::tcb_number, "", "", 1.0, "0"},
    {"TCB one key", Kind::tcb_number, R"(PostBehave="OFFSET")", R"(<Key Time="1" Value="6"/>)", 8.0, "6"},
    // Kochanek-Bartels vectors
    {"TCB vector inside", Kind::tcb_vector, "", vector_spline, 0.5, "3.75 7.5 -3.75"},
    {"TCB vector LINEAR after", Kind::tcb_vector, R"(PostBehave="LINEAR")", vector_spline, 3.0, "70 140 -70"},
    {"TCB vector OFFSET", Kind::tcb_vector, R"(PostBehave="OFFSET")", vector_spline, 2.5, "43.75 87.5 -43.75"},
    {"TCB vector no keys", Kind::tcb_vector, "", "", 1.0, "0 0 0"},
};

TEST(EnvelopeTest, EveryKindAndBehaviourGivesTheValueOfItsCase)
{
    for (const EnvelopeCase& c : envelope_cases) {
        SCOPED_TRACE(c.label);
        switch (c.kind) {
        case Kind::number:
            expect_number(load_envelope<Envelope<float>>(c.kind, c.behaviours, c.keys).get_value(c.time), c.expected);
            break;
        case Kind::vector:
            expect_vector(load_envelope<Envelope<Vector>>(c.kind, c.behaviours, c.keys).get_value(c.time), c.expected);
            break;
        case Kind::string: {
            WString expected;
            // Unlike in the helpers, a failure here stops the whole table, since the ASSERT stands
            // in the test's own body.
            ASSERT_TRUE(converter::convert(String(c.expected), &expected));
            EXPECT_TRUE(load_envelope<Envelope<WString>>(c.kind, c.behaviours, c.keys).get_value(c.time) == expected);
            break;
        }
        case Kind::path: {
            const auto envelope = load_envelope<Envelope<FilesystemString>>(c.kind, c.behaviours, c.keys);
            EXPECT_EQ(xml::testing_support::text(envelope.get_value(c.time).get_text()), c.expected);
            break;
        }
        case Kind::tcb_number:
            expect_number(load_envelope<EnvelopeTCB<float>>(c.kind, c.behaviours, c.keys).get_value(c.time),
                          c.expected);
            break;
        case Kind::tcb_vector:
            expect_vector(load_envelope<EnvelopeTCB<Vector>>(c.kind, c.behaviours, c.keys).get_value(c.time),
                          c.expected);
            break;
        }
    }
}

// Keys at uneven times and values; tension, continuity and bias 0.
TEST(EnvelopeTest, ZeroTcbPassesThroughEveryKeyWithCentralDifferenceTangents)
{
    // Times and values are exact in binary and within the six decimals std::to_string writes, so
    // the loaded keys equal these arrays and the times below hit them exactly.
    const float times[] = {0.0f, 0.5f, 2.0f, 2.25f, 4.0f};
    const float values[] = {3.0f, -1.0f, 6.0f, 6.5f, 2.0f};
    std::string keys;
    for (int i = 0; i < 5; ++i)
        keys += "<Key Time=\"" + std::to_string(times[i]) + "\" Value=\"" + std::to_string(values[i]) + "\"/>";
    const auto envelope = load_envelope<EnvelopeTCB<float>>(Kind::tcb_number, "", keys);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A key's own time is read from the segment that ends there, so for the inner keys this
        // checks the end of one segment and the slope below the start of the next.
        EXPECT_FLOAT_EQ(envelope.get_value(times[i]), values[i]);
        if (i == 4)
            break;
        // The slope leaving key i, in value per segment: the whole one-sided
        // difference at the first key, half the difference of the neighbours
        // inside.
        const float tangent = i == 0 ? values[1] - values[0] : (values[i + 1] - values[i - 1]) / 2;
        // The quotient over h is a slope per second; multiplying by the span makes it per segment,
        // as the tangents are. For key 1 the tangent is (6 - 3) / 2 = 1.5 over a span of 1.5 s. A
        // step of 1/4096 of the segment keeps the curvature's share well below the tolerance.
        const float span = times[i + 1] - times[i];
        const float h = span / 4096;
        EXPECT_NEAR((envelope.get_value(times[i] + h) - values[i]) / h * span, tangent, 0.03f);
    }
    // Arriving at the last key: the whole one-sided difference.
    const float h = (times[4] - times[3]) / 4096;
    // The step is taken backwards from the last key, because its arriving tangent belongs to the
    // segment before it: 2 - 6.5 = -4.5.
    EXPECT_NEAR((values[4] - envelope.get_value(times[4] - h)) / h * (times[4] - times[3]), values[4] - values[3],
                0.03f);
}

// A time just below a multiple of the range at which the wrap's arithmetic,
// done as wrap_time does it before its clamp, leaves the range: above its end
// or below its start.
float time_rounding_out_of(float first, float last, bool above)
{
    const float length = last - first;
    for (int k = 1; k < 100000; ++k) {
        float t = first + static_cast<float>(k) * length;
        // Just below a multiple the quotient may round up to k, and taking k periods off lands
        // below the first key; or it stays under k, and taking k - 1 off may round to above the
        // last. Stepping down through neighbouring floats meets both. The arithmetic must stay in
        // float and in this order to match wrap_time.
        for (int ulp = 0; ulp < 8; ++ulp, t = std::nextafter(t, 0.0f)) {
            const float periods = std::floor((t - first) / length);
            const float naive = t - periods * length;
            if (above ? naive > last : naive < first)
                return t;
        }
    }
    // Reported as a failure, because without such a time the calling test would pass while
    // checking nothing.
    ADD_FAILURE() << "no rounding case found";
    return first;
}

TEST(EnvelopeTest, WrapTimeStaysInsideTheRange)
{
    // The comparisons are exact, as clamping gives an end of the range itself. Near 0.9 the
    // quotient falls just short of 4, so 3 periods come off and the time is held at 0.3 instead of
    // rounding above it. A range of no length answers its first time and 0 periods. The count
    // stops at the same distance on both sides of zero, so negating it cannot overflow.
    const struct {
        float t;
        float first;
        float last;
        float time;
        int periods;
    } cases[] = {
        {5.0f, 1.0f, 3.0f, 1.0f, 2},
        {-1.0f, 0.0f, 2.0f, 1.0f, -1},
        {3.0f, 0.0f, 2.0f, 1.0f, 1},
        {2.0f, 0.0f, 2.0f, 0.0f, 1},
        {7.0f, 1.0f, 1.0f, 1.0f, 0},
        // rounding of the float quotient
        {0x1.cccccep-1f, 0.1f, 0.3f, 0.3f, 3},
        {0x1.1ccccep+3f, 0.1f, 0.3f, 0.3f, 43},
        {13.5f, 0.0f, 0.3f, 0.0f, 45},
        // beyond what an int counts
        {1e30f, 0.0f, 1.0f, 1.0f, std::numeric_limits<int>::max()},
        {-1e30f, 0.0f, 1.0f, 0.0f, -std::numeric_limits<int>::max()},
        {std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 1.0f, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const WrappedTime wrapped = wrap_time(c.t, c.first, c.last);
        EXPECT_EQ(wrapped.time, c.time);
        EXPECT_EQ(wrapped.periods, c.periods);
    }
}

// Three keys rising 10 per second from 0.1 s to 0.3 s, as polynomials and
// as a spline.
constexpr const char* short_keys = R"(<Key Time="0.1" Value="0" Linear="10"/>)"
                                   R"(<Key Time="0.2" Value="1" Linear="10"/><Key Time="0.3" Value="2"/>)";
// Equal steps in time and value make the tangents equal too, so the spline is the same straight
// line as the polynomials and the same bounds fit both.
constexpr const char* short_spline =
    R"(<Key Time="0.1" Value="0"/><Key Time="0.2" Value="1"/><Key Time="0.3" Value="2"/>)";

TEST(EnvelopeTest, TimesThatRoundOutOfTheKeysAreClamped)
{
    for (const char* behave : {"REPEAT", "OSCILLATE"}) {
        const std::string attributes = std::string("PostBehave=\"") + behave + "\"";
        const auto polynomial = load_envelope<Envelope<float>>(Kind::number, attributes, short_keys);
        const auto spline_envelope = load_envelope<EnvelopeTCB<float>>(Kind::tcb_number, attributes, short_spline);
        // Taken from the loaded keys, so that the search works with the very floats the envelope
        // wraps by, not with 0.1 and 0.3 as written here.
        const float first = polynomial.get_keys().front().time;
        const float last = polynomial.get_keys().back().time;
        for (const bool above : {true, false}) {
            SCOPED_TRACE(std::string(behave) + (above ? " above" : " below"));
            const float t = time_rounding_out_of(first, last, above);
            // Rising from 0 to 2 over the keys: anything outside is read
            // beyond a segment.
            for (const float value : {polynomial.get_value(t), spline_envelope.get_value(t)}) {
                // The lower bound is exact, since the first key gives 0 without rounding; the
                // upper one leaves room for the rounding of the last segment's sum.
                EXPECT_GE(value, 0.0f);
                EXPECT_LE(value, 2.0f + 1e-5f);
            }
        }
    }
}

TEST(EnvelopeTest, HugeTimesStayInsideTheKeys)
{
    // 1e30 still fits a float, but 1e300, the largest double and infinity do not, so times beyond
    // the float range are tried as well.
    const double times[] = {1e30, -1e30, 1e300, -1e300, std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity()};
    for (const char* behave : {"CONSTANT", "REPEAT", "OSCILLATE"}) {
        const std::string attributes = std::string("PreBehave=\"") + behave + "\" PostBehave=\"" + behave + "\"";
        const auto polynomial = load_envelope<Envelope<float>>(Kind::number, attributes, short_keys);
        const auto spline_envelope = load_envelope<EnvelopeTCB<float>>(Kind::tcb_number, attributes, spline);
        const auto step = load_envelope<Envelope<WString>>(Kind::string, attributes, words);
        for (const double t : times) {
            SCOPED_TRACE(std::string(behave) + " " + std::to_string(t));
            const float value = polynomial.get_value(t);
            EXPECT_GE(value, 0.0f);
            EXPECT_LE(value, 2.0f + 1e-4f);
            const float curve = spline_envelope.get_value(t);
            // The spline's keys run from 0 to 40; the five units on either side are slack, as only
            // a value far from the keys would show a time outside them.
            EXPECT_GE(curve, -5.0f);
            EXPECT_LE(curve, 45.0f);
            // One letter means that exactly one key was chosen; an empty string is what an
            // envelope without keys gives.
            EXPECT_EQ(step.get_value(t).size(), 1u);
        }
    }
    // OFFSET is kept apart because it leaves the keys' values by design, adding the rise of 2 for
    // each period. No bound like those above applies, so the result only has to be finite.
    const auto offset = load_envelope<Envelope<float>>(Kind::number, R"(PostBehave="OFFSET")", short_keys);
    EXPECT_TRUE(std::isfinite(offset.get_value(1e30)));
}

TEST(EnvelopeTest, ACopyKeepsItsKeysWhileTheOriginalLoadsMore)
{
    auto original = load_envelope<Envelope<float>>(Kind::number, "", ramp);
    const Envelope<float> copy = original;
    // Loading into an envelope that already has keys appends to them, which makes three here. If
    // the copy shared its list with the original, it would grow too and hold -6 instead of 10 at 9
    // s.
    ASSERT_TRUE(xml::testing_support::load(R"(<Envelope><Keys><Key Time="4" Value="-6"/></Keys></Envelope>)", original,
                                           "Envelope"));
    EXPECT_EQ(original.get_keys().size(), 3u);
    EXPECT_FLOAT_EQ(original.get_value(9.0), -6.0f);
    EXPECT_EQ(copy.get_keys().size(), 2u);
    EXPECT_FLOAT_EQ(copy.get_value(9.0), 10.0f);
}

TEST(EnvelopeTest, MalformedEnvelopesFailTheLoad)
{
    // Behaviour words must match exactly: in capitals, with no blank and not empty. An unknown
    // attribute or child fails the load instead of being skipped, and a key accepts only the
    // attributes of its own kind, so Tension on a polynomial key is refused though a spline key
    // takes it.
    const struct {
        const char* label;
        Kind kind;
        const char* document;
    } cases[] = {
        {"lower-case behaviour", Kind::number, R"(<Envelope PreBehave="constant"/>)"},
        {"mixed-case behaviour", Kind::tcb_number, R"(<EnvelopeTCB PostBehave="Linear"/>)"},
        {"behaviour with a blank", Kind::number, R"(<Envelope PostBehave="REPEAT "/>)"},
        {"empty behaviour", Kind::string, R"(<Envelope PostBehave=""/>)"},
        {"unknown attribute", Kind::number, R"(<Envelope Speed="1"/>)"},
        {"a key outside Keys", Kind::number, R"(<Envelope><Key Time="0"/></Envelope>)"},
        {"unknown child", Kind::vector, R"(<Envelope><Keys/><Curve/></Envelope>)"},
        {"attribute of Keys", Kind::number, R"(<Envelope><Keys Count="1"/></Envelope>)"},
        {"child of a key", Kind::number, R"(<Envelope><Keys><Key><Key/></Key></Keys></Envelope>)"},
        {"time that is no number", Kind::number, R"(<Envelope><Keys><Key Time="soon"/></Keys></Envelope>)"},
        {"vector of two numbers", Kind::vector, R"(<Envelope><Keys><Key Value="1 2"/></Keys></Envelope>)"},
        {"spline attribute on a polynomial key", Kind::number,
         R"(<Envelope><Keys><Key Tension="1"/></Keys></Envelope>)"},
        {"polynomial attribute on a spline key", Kind::tcb_vector,
         R"(<EnvelopeTCB><Keys><Key Linear="1 1 1"/></Keys></EnvelopeTCB>)"},
        {"string key attribute", Kind::string, R"(<Envelope><Keys><Key Bias="1"/></Keys></Envelope>)"},
        {"path key attribute", Kind::path, R"(<Envelope><Keys><Key Tension="0"/></Keys></Envelope>)"},
        {"loop word", Kind::tcb_number, R"(<EnvelopeTCB LoopKeys="yes"/>)"},
        {"loop on a polynomial envelope", Kind::number, R"(<Envelope LoopKeys="true"/>)"},
    };
    xml::testing_support::ensure_log();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const char* name = element(c.kind);
        // Built anew for each case, so nothing a refused document may have left behind reaches the
        // next one.
        Envelope<float> number;
        Envelope<Vector> vector;
        Envelope<WString> string;
        Envelope<FilesystemString> path;
        EnvelopeTCB<float> tcb_number;
        EnvelopeTCB<Vector> tcb_vector;
        // Listed in the order of Kind, which is used as the index; a kind added or moved there
        // needs the same change here, or a document is loaded into an envelope of the wrong class.
        xml::Object* targets[] = {&number, &vector, &string, &path, &tcb_number, &tcb_vector};
        EXPECT_FALSE(xml::testing_support::load(c.document, *targets[static_cast<int>(c.kind)], name));
    }
}

} // namespace
} // namespace norv::animate
