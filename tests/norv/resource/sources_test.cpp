/*
 * Tests the sources one by one: the locale and prefix decorators, the chain, and folder listing.
 * Most tests put a RecordingSource at the bottom, open names through the source under test, and
 * compare both the bytes returned and the exact list of names that reached the bottom. That list
 * shows the order of the tries and that no needless ones are made. Listing is tested on real
 * temporary folders, with a Collector that notes what is reported and can stop early.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/environment.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/file_source.h"
#include "norv/resource/locale_source.h"
#include "norv/resource/prefix_source.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/resource_manager.h"
#include "norv/resource/source_chain.h"
#include "norv/resource/stream_text.h"
#include "norv/resource/zip_source.h"

namespace norv::resource {
namespace {

using testing_support::read_whole;
using testing_support::RecordingSource;
using testing_support::Names;
using testing_support::name;

// Runs a function on each call instead of holding a value, so a test can change the locale between
// opens or compute it by opening a resource.
class LocaleProvider : public Environment::Provider {
public:
    explicit LocaleProvider(std::function<String()> answer) : answer_(std::move(answer)) {}
    String get_locale() const override { return answer_(); }

private:
    std::function<String()> answer_;
};

// The environment is process-wide: each test leaves the default provider.
class LocaleSourceTest : public testing::Test {
protected:
    void TearDown() override { Environment::instance().set_provider(nullptr); }

    // The function may refer to a test's locals, because the provider is only asked during opens
    // made in the test body. TearDown then removes it.
    void answer(std::function<String()> locale)
    {
        Environment::instance().set_provider(new LocaleProvider(std::move(locale)));
    }

    // Owned by the decorator.
    RecordingSource* inner = new RecordingSource(RecordingSource::Contents{
        {"de/strings.xml", "german"}, {"strings.xml", "common"}, {"data/locale.txt", "de"}, {"fr/strings.xml", "french"}});
    // Must stay declared after inner: members are initialised in declaration order, and this one
    // takes over the pointer. From then on inner is valid only as long as source is.
    std::unique_ptr<Source> source = wrap(std::make_unique<LocaleSource>(), std::unique_ptr<Source>(inner));
};

TEST_F(LocaleSourceTest, TheLocaleFolderIsAskedFirstOnEveryOpen)
{
    // Captured by reference, so the assignment below changes the answer without a new provider. A
    // decorator that kept the first locale would return "german" again.
    String locale = "de";
    answer([&locale] { return locale; });
    EXPECT_EQ(read_whole(source->open(name("strings.xml"))), "german");
    EXPECT_EQ(read_whole(source->open(name("data/locale.txt"))), "de");
    locale = "fr";
    EXPECT_EQ(read_whole(source->open(name("strings.xml"))), "french");
    // The plain name is asked only after a miss: strings.xml stops at its de/ copy, while
    // data/locale.txt has none and takes two tries.
    EXPECT_EQ(inner->asked(), (Names{"de/strings.xml", "de/data/locale.txt", "data/locale.txt", "fr/strings.xml"}));
}

TEST_F(LocaleSourceTest, WithoutALocaleOnlyTheNameIsAsked)
{
    // An empty locale must add nothing, not even a slash, so a single name reaches the inner
    // source.
    answer([] { return String(); });
    EXPECT_EQ(read_whole(source->open(name("strings.xml"))), "common");
    EXPECT_EQ(inner->asked(), (Names{"strings.xml"}));
}

// The locale may itself be stored in a resource. Opening strings.xml asks the provider, which
// opens data/locale.txt through the same source; that inner open has to skip the locale, or it
// would ask the provider again without end.
TEST_F(LocaleSourceTest, AProviderThatReadsItsAnswerThroughTheSourceDoesNotRecurse)
{
    answer([this] {
        const std::string read = read_whole(source->open(name("data/locale.txt")));
        return String(read.data(), read.data() + read.size());
    });
    EXPECT_EQ(read_whole(source->open(name("strings.xml"))), "german");
    // The nested open comes first and is asked without de/, unlike in the first test. Its answer
    // "de" then leads the outer open to de/strings.xml.
    EXPECT_EQ(inner->asked(), (Names{"data/locale.txt", "de/strings.xml"}));
}

TEST(PrefixSource, AsksBelowThePrefixThenTheNameAsGiven)
{
    auto* inner = new RecordingSource(RecordingSource::Contents{{"content/a.xml", "prefixed"}, {"b.xml", "bare"}});
    // The prefix is put in front as it is, so it has to bring its own slash: "content/" and
    // "a.xml" give "content/a.xml".
    const auto source = wrap(make_prefix_source(name("content/")), std::unique_ptr<Source>(inner));
    EXPECT_EQ(read_whole(source->open(name("a.xml"))), "prefixed");
    EXPECT_EQ(read_whole(source->open(name("b.xml"))), "bare");
    EXPECT_EQ(source->open(name("c.xml")), nullptr);
    // A hit costs one try, as for a.xml. A miss below the prefix costs a second, as for b.xml and
    // c.xml.
    EXPECT_EQ(inner->asked(), (Names{"content/a.xml", "content/b.xml", "b.xml", "content/c.xml", "c.xml"}));
}

// An absolute path makes no sense below the program's folder, so it depends on the second try,
// with the name as given.
TEST(PrefixSource, TheProgramFolderPrefixStillOpensAnAbsoluteName)
{
    const testing_support::TempFolder folder;
    folder.write("settings.ini", "absolute");
    const auto source = make_default_root();
    EXPECT_EQ(read_whole(source->open(FilesystemString((folder / "settings.ini").c_str(), false))), "absolute");
}

TEST(SourceChain, TheFirstSourceThatHoldsTheNameAnswers)
{
    // Both sources live on the stack so their records can be read at the end. The chain owns what
    // is added to it, hence the Forwarding wrappers, and it is declared last so that it goes
    // before the sources they refer to.
    RecordingSource first(RecordingSource::Contents{{"both", "first"}});
    RecordingSource second(RecordingSource::Contents{{"both", "second"}, {"only second", "second"}});
    SourceChain chain;
    chain.add(std::make_unique<testing_support::Forwarding>(first));
    chain.add(std::make_unique<testing_support::Forwarding>(second));
    EXPECT_EQ(read_whole(chain.open(name("both"))), "first");
    EXPECT_EQ(read_whole(chain.open(name("only second"))), "second");
    EXPECT_EQ(chain.open(name("neither")), nullptr);
    EXPECT_EQ(first.asked(), (Names{"both", "only second", "neither"}));
    // "both" is missing here because the first source held it and the chain went no further.
    EXPECT_EQ(second.asked(), (Names{"only second", "neither"}));
}

// Notes paths in the order reported and puts a slash after folders, so one list shows both the
// order and the kind.
class Collector : public Lister {
public:
    explicit Collector(int stop_after = -1) : stop_after_(stop_after) {}
    bool on_file(const FilesystemString& path) override { return add(path, ""); }
    bool on_folder(const FilesystemString& path) override { return add(path, "/"); }

    Names seen;

private:
    // Returning false asks the listing to stop. With stop_after 1 the first path is kept and then
    // refused more; the default of -1 never equals a count, so nothing is cut short.
    bool add(const FilesystemString& path, const char* mark)
    {
        seen.push_back(testing_support::text(path.get_text()) + mark);
        return static_cast<int>(seen.size()) != stop_after_;
    }
    int stop_after_;
};

TEST(ListFolder, ReportsFilesAndFoldersBelowTheFolderUntilTheListerStops)
{
    const testing_support::TempFolder folder;
    folder.write("a.xml", "");
    folder.write("b.txt", "");
    // Written only to make the folder levels. Its file must not show up, as a listing does not go
    // down into folders.
    folder.write("levels/one.xml", "");
    const FilesystemString path(folder.path().c_str(), false);

    Collector all;
    EXPECT_TRUE(list_folder(all, path, "*"));
    EXPECT_EQ(all.seen, (Names{folder / "a.xml", folder / "b.txt", folder / "levels/"}));

    Collector xml;
    EXPECT_TRUE(list_folder(xml, path, "*.xml"));
    // The pattern applies to folders too: levels/ is gone from the result.
    EXPECT_EQ(xml.seen, (Names{folder / "a.xml"}));

    Collector first_only(1);
    // Being stopped by the lister still counts as success; false is kept for a folder that cannot
    // be listed, as below.
    EXPECT_TRUE(list_folder(first_only, path, "*"));
    EXPECT_EQ(first_only.seen, (Names{folder / "a.xml"}));

    Collector none;
    EXPECT_FALSE(list_folder(none, FilesystemString((folder / "missing").c_str(), false), "*"));
    EXPECT_TRUE(none.seen.empty());
}

TEST(ListFolder, OnlyAPlainFileSourceCanList)
{
    const testing_support::TempFolder folder;
    folder.write("a.xml", "");
    const FilesystemString path(folder.path().c_str(), false);
    // Makers rather than sources, so each kind is built fresh inside the loop. The prefix, locale
    // and chain kinds all contain a file source that could list, which shows that they do not pass
    // the call on.
    const std::pair<const char*, std::function<std::unique_ptr<Source>()>> sources[] = {
        {"file", [] { return make_file_source(); }},
        {"prefix", [] { return wrap(make_prefix_source(name("x/")), make_file_source()); }},
        {"locale", [] { return wrap(std::make_unique<LocaleSource>(), make_file_source()); }},
        {"chain", [] {
             auto chain = std::make_unique<SourceChain>();
             chain->add(make_file_source());
             return std::unique_ptr<Source>(std::move(chain));
         }},
        {"archive", [&folder] { return std::make_unique<ZipSource>(FilesystemString((folder / "none.pak").c_str(), false)); }},
    };
    for (const auto& [kind, make] : sources) {
        SCOPED_TRACE(kind);
        Collector collector;
        const bool listed = make()->list(collector, path);
        EXPECT_EQ(listed, std::string(kind) == "file");
        // The one file in the folder is reported by the plain file source. The others must refuse
        // without having reported anything.
        EXPECT_EQ(collector.seen.size(), listed ? 1u : 0u);
    }
}

} // namespace
} // namespace norv::resource
