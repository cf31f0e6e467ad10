/*
 * Stands in for the dialog in tests: each choose call writes the question down, then takes the
 * next answer from the front of the queue. The answers must therefore be in the order the
 * questions come, and an empty one cancels.
 */
#pragma once
// A chooser that answers the settings questions from a script and keeps every
// question as "caption / label: values [selected]".

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "norv/lib3d/hard/video_dialog.h"

namespace norv::lib3d::hard {

class ScriptedChooser : public Chooser {
public:
    explicit ScriptedChooser(std::deque<std::optional<std::size_t>> answers) : answers_(std::move(answers)) {}

    std::optional<std::size_t> choose(const String& caption, const String& label, const std::vector<String>& values,
                                      std::size_t selected) override
    {
        std::string question = text(caption) + " / " + text(label) + ":";
        for (const String& value : values)
            question += " " + text(value);
        // at throws when the preselected index lies outside the values, which includes an empty
        // list.
        questions.push_back(question + " [" + text(values.at(selected)) + "]");
        // The script needs an answer for each question asked, since front requires a queue that is
        // not empty.
        const auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    std::vector<std::string> questions;

private:
    static std::string text(const String& string) { return {string.begin(), string.end()}; }

    std::deque<std::optional<std::size_t>> answers_;
};

} // namespace norv::lib3d::hard
