// libxml2's own messages go to the engine's log, never to standard error,
// also for loads nested inside a load.

#include <string>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/xml/parser/document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml {
namespace {

using testing_support::ensure_log;
using testing_support::load;

constexpr const char* mismatch = "<Scene><A></Scene>";

// Loads a malformed document of its own from inside the outer load.
class Nesting : public ObjectANSI {
public:
    bool OnNode(StreamResourceImpl& parser, const String&) override
    {
        Nesting inner;
        EXPECT_THROW(load("<Inner a=\"1\" a=\"2\"/>", inner, "Inner"), Gluck);
        ++nested;
        return parser.ParseObject(inner);
    }

    int nested = 0;
};

TEST(LibxmlMessages, GoToTheLogNotToStandardError)
{
    ensure_log();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    Nesting outer;
    // libxml2 reads ahead; the outer fault lies beyond what it reads at once.
    EXPECT_THROW(load("<Scene><A/><!--" + std::string(10000, ' ') + "--><B></Scene>", outer, "Scene"), Gluck);
    EXPECT_FALSE(parser::Document(mismatch, 18).GetRoot());
    EXPECT_EQ(outer.nested, 1);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(log.find("libxml2: line 1: Attribute a redefined\n"), std::string::npos) << log;
    EXPECT_NE(log.find("libxml2: line 1: Opening and ending tag mismatch: B line 1 and Scene\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("libxml2: line 1: Opening and ending tag mismatch: A line 1 and Scene\n"), std::string::npos)
        << log;
}

// Run alone, as ctest runs each test, no log exists: the messages are lost
// rather than printed.
TEST(LibxmlMessages, AreDroppedWithoutALog)
{
    ::testing::internal::CaptureStderr();
    Nesting outer;
    EXPECT_THROW(load(mismatch, outer, "Scene"), Gluck);
    EXPECT_FALSE(parser::Document(mismatch, 18).GetRoot());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

} // namespace
} // namespace norv::xml
