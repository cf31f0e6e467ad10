/*
 * Loads localized texts from XML and answers lookups by chapter, section and phrase. Three nested
 * loaders mirror the elements, each filling the map that its parent hands it. Load parses into a
 * fresh set and puts it in place only on success, and the constructor makes this object the
 * provider for norv::strings.
 */
#include "game/services/text_service.h"

#include <utility>

#include "game/report.h"
#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace game {

namespace {

constexpr const char* file = "src\\services\\TextServiceImpl";

// Always false, so a loader can report and refuse in one statement.
bool fail(const char* message, int line)
{
    Report(message, file, line);
    return false;
}

// Reads one Phrase. Name creates an empty entry and Value fills it, so Name must come first among
// the attributes.
class PhraseLoader : public norv::xml::ObjectUnicode {
public:
    explicit PhraseLoader(TextServiceImpl::Phrases& phrases) : phrases_(phrases) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::WString& name, const norv::WString& value) override
    {
        if (name == u"Name") {
            norv::Atom phrase;
            if (!norv::converter::convert(value, &phrase))
                return false;
            const auto [inserted, added] = phrases_.emplace(phrase, norv::WString());
            // The first text stays, as emplace doesn't overwrite, and the second phrase is
            // refused.
            if (!added)
                return fail("Duplicate phrase name", __LINE__);
            phrase_ = &inserted->second;
            return true;
        }
        if (name == u"Value") {
            if (phrase_ == nullptr)
                return fail("Name attribute is missing", __LINE__);
            *phrase_ = value;
            return true;
        }
        return false;
    }

    bool OnEndNode(norv::xml::StreamResourceImpl&) override
    {
        // A phrase with a Name but no Value passes and has an empty text.
        return phrase_ != nullptr || fail("Name attribute was missing", __LINE__);
    }

private:
    TextServiceImpl::Phrases& phrases_;
    norv::WString* phrase_ = nullptr;
};

// Reads one Section. Its Name picks the map that the phrases go into, so it must be known before
// the first Phrase.
class SectionLoader : public norv::xml::ObjectUnicode {
public:
    explicit SectionLoader(TextServiceImpl::Sections& sections) : sections_(sections) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::WString& name, const norv::WString& value) override
    {
        if (name == u"Name") {
            norv::Atom section;
            if (!norv::converter::convert(value, &section))
                return false;
            // A section named again merges into the first.
            phrases_ = &sections_[section];
            return true;
        }
        // Locale is accepted but its value isn't used; other attributes are refused.
        return name == u"Locale";
    }

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::WString& name) override
    {
        if (name != u"Phrase")
            return false;
        if (phrases_ == nullptr)
            return fail("Name attribute was missing", __LINE__);
        PhraseLoader phrase(*phrases_);
        return parser.ParseObject(phrase);
    }

    bool OnEndNode(norv::xml::StreamResourceImpl&) override
    {
        return phrases_ != nullptr || fail("Name attribute was missing", __LINE__);
    }

private:
    TextServiceImpl::Sections& sections_;
    TextServiceImpl::Phrases* phrases_ = nullptr;
};

class ChapterLoader : public norv::xml::ObjectUnicode {
public:
    explicit ChapterLoader(TextServiceImpl::Chapters& chapters) : chapters_(chapters) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::WString& name, const norv::WString& value) override
    {
        if (name == u"Name")
            return norv::converter::convert(value, &chapter_);
        return name == u"Locale";
    }

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::WString& name) override
    {
        if (name != u"Section")
            return false;
        // The chapter's entry is created by its first section and found again by later ones, so a
        // chapter without sections adds nothing.
        SectionLoader section(chapters_[chapter_]);
        return parser.ParseObject(section);
    }

private:
    TextServiceImpl::Chapters& chapters_;
    norv::Atom chapter_;
};

} // namespace

const norv::WString& NotFoundText()
{
    // Static, because GetText returns it by reference.
    static const norv::WString text(u"--- Not Found ---");
    return text;
}

TextServiceImpl::TextServiceImpl()
{
    norv::strings::set_provider(this);
}

bool TextServiceImpl::Load(norv::resource::Resource* stream)
{
    // Parsing into a local keeps the current texts intact when the document fails halfway.
    Chapters loaded;
    ChapterLoader chapter(loaded);
    norv::xml::Root root(chapter, "Chapter");
    try {
        norv::xml::StreamResource parser(stream);
        if (!parser.parse(root))
            return false;
    } catch (const norv::Gluck& failure) {
        // A norv error is logged and becomes false, so callers see one kind of failure for both
        // bad XML and refused content.
        norv::log_wrapped(failure);
        return false;
    }
    // Replaces the whole set: chapters loaded earlier are gone, and references that GetText
    // returned into them no longer hold.
    texts_ = std::move(loaded);
    return true;
}

// Searches level by level and reports the first that is missing. With a known chapter but an
// unknown section, it reports the section and returns the placeholder, so callers always get a
// usable string.
const norv::WString& TextServiceImpl::GetText(const norv::Atom& chapter, const norv::Atom& section,
                                              const norv::Atom& phrase) const
{
    const auto found_chapter = texts_.find(chapter);
    if (found_chapter == texts_.end()) {
        Report("Chapter not found", file, __LINE__);
        return NotFoundText();
    }
    const auto found_section = found_chapter->second.find(section);
    if (found_section == found_chapter->second.end()) {
        Report("Section not found", file, __LINE__);
        return NotFoundText();
    }
    const auto found_phrase = found_section->second.find(phrase);
    if (found_phrase == found_section->second.end()) {
        Report("Phrase not found", file, __LINE__);
        return NotFoundText();
    }
    // Refers into texts_, so it holds only until the next successful Load.
    return found_phrase->second;
}

const norv::WString& TextServiceImpl::text(const norv::Atom& group, const norv::Atom& section,
                                           const norv::Atom& key) const
{
    // The provider's group is this service's chapter.
    return GetText(group, section, key);
}

} // namespace game
