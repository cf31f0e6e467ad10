#pragma once
// A window handler that records the messages it is asked about and answers
// a fixed value for one message number.

#include <cstdint>
#include <vector>

#include "norv/application/window_creator.h"

namespace norv::testing_support {

class RecordingHandler : public WindowHandler {
public:
    explicit RecordingHandler(WindowCreator& creator, unsigned answered = 0, std::intptr_t answer = 0)
        : WindowHandler(creator), answered_(answered), answer_(answer)
    {
    }

    std::intptr_t handle_message(unsigned message, std::uintptr_t, std::intptr_t) override
    {
        seen.push_back(message);
        return message == answered_ ? answer_ : 0;
    }

    std::vector<unsigned> seen;

private:
    unsigned answered_;
    std::intptr_t answer_;
};

} // namespace norv::testing_support
