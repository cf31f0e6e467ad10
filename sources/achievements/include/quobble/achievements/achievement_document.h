#pragma once
// "data/achievements/achievements.xml" while the achievements are being
// registered: the first "Achievement" element of each name describes the
// achievement of that name.

#include <map>
#include <memory>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/xml/parser/document.h"
#include "quobble/achievements/achievement_base.h"

class AchievementDocument {
public:
    // A file that is missing or does not parse throws
    // norv::GluckBadResource naming it.
    AchievementDocument();

    // The element of that name, or the defaults when the file has none. An
    // unknown "LevelType" or "LevelMode", an "ExcludeLevel" without a file
    // name, a "Description" without text or an "Index" that is not a whole
    // number throws norv::GluckBadResource naming the file.
    AchievementDescription Describe(const norv::String& name) const;

private:
    norv::FilesystemString file_;
    std::unique_ptr<norv::xml::parser::Document> document_;
    std::map<norv::String, norv::xml::parser::Node> elements_;
};
