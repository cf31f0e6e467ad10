#pragma once
// Localised texts by chapter, section and phrase, read from a string table
// (root "Chapter" with "Section" elements holding "Phrase" elements). The
// text service also serves the engine's string lookups while it lives.

#include <map>

#include "game/service.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/string_table.h"
#include "norv/resource/resource.h"

namespace game {

class TextService : public Service {
public:
    // True when the whole table parsed; the texts are then the table's. A
    // table that fails leaves the texts as they were.
    virtual bool Load(norv::resource::Resource* stream) = 0;
    // The phrase's text, or "--- Not Found ---" (reported).
    virtual const norv::WString& GetText(const norv::Atom& chapter, const norv::Atom& section,
                                         const norv::Atom& phrase) const = 0;
};

// "--- Not Found ---".
const norv::WString& NotFoundText();

class TextServiceImpl : public TextService, public norv::strings::Provider {
public:
    using Phrases = std::map<norv::Atom, norv::WString>;
    using Sections = std::map<norv::Atom, Phrases>;
    using Chapters = std::map<norv::Atom, Sections>;

    // Becomes the engine's current string provider.
    TextServiceImpl();

    bool Load(norv::resource::Resource* stream) override;
    const norv::WString& GetText(const norv::Atom& chapter, const norv::Atom& section,
                                 const norv::Atom& phrase) const override;

    const norv::WString& text(const norv::Atom& group, const norv::Atom& section,
                              const norv::Atom& key) const override;

private:
    Chapters texts_;
};

} // namespace game
