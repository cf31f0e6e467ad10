/*
 * Installs providers into the shared environment and checks whose answers come back and which
 * providers get deleted. The environment owns what set_provider() receives, so the tests create
 * providers with new and never delete them. Passing null brings the default provider back.
 */
#include "norv/core/environment.h"
#include "plain_text.h"

#include <string>

#include <gtest/gtest.h>

namespace norv {
namespace {

class CountedProvider : public Environment::Provider {
public:
    CountedProvider(int& deaths, const char* locale) : deaths_(deaths), locale_(locale) {}
    // Counting here lets a test notice a deletion without touching the deleted object.
    ~CountedProvider() override { ++deaths_; }
    String get_locale() const override { return locale_; }
    bool is_wide_screen() const override { return false; }

private:
    int& deaths_;
    String locale_;
};

// The environment is process-wide: each test leaves the default provider.
class EnvironmentTest : public testing::Test {
protected:
    void TearDown() override { environment.set_provider(nullptr); }

    Environment& environment = Environment::instance();
    int deaths = 0;
};

TEST_F(EnvironmentTest, TheDefaultProviderAnswersNoLocaleAndAWideScreen)
{
    EXPECT_EQ(text(environment.get_locale()), "");
    EXPECT_TRUE(environment.is_wide_screen());
}

TEST_F(EnvironmentTest, AnswersComeFromTheInstalledProvider)
{
    environment.set_provider(new CountedProvider(deaths, "de"));
    // Asks through instance() again, to show that the provider sits in the shared object and not
    // just behind the fixture's reference.
    EXPECT_EQ(text(Environment::instance().get_locale()), "de");
    EXPECT_FALSE(Environment::instance().is_wide_screen());
}

TEST_F(EnvironmentTest, InstallingTheSameProviderAgainKeepsItAlive)
{
    auto* provider = new CountedProvider(deaths, "en");
    environment.set_provider(provider);
    // Deleting the old provider without comparing the pointers would destroy the very object being
    // installed; zero deaths and a readable locale rule that out.
    environment.set_provider(provider);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(text(environment.get_locale()), "en");
}

TEST_F(EnvironmentTest, ASecondProviderDeletesTheFirst)
{
    int second_deaths = 0;
    environment.set_provider(new CountedProvider(deaths, "en"));
    environment.set_provider(new CountedProvider(second_deaths, "fr"));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(second_deaths, 0);
    EXPECT_EQ(text(environment.get_locale()), "fr");
}

TEST_F(EnvironmentTest, NullPutsTheDefaultProviderBack)
{
    environment.set_provider(new CountedProvider(deaths, "en"));
    environment.set_provider(nullptr);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(text(environment.get_locale()), "");
    EXPECT_TRUE(environment.is_wide_screen());
}

} // namespace
} // namespace norv
