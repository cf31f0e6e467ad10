#pragma once
// Checks that a call fails with norv::Gluck carrying the expected texts.

#include <string>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"

namespace norv::testing_support {

template <class Call>
void expect_gluck(Call&& call, const std::string& where, const std::string& what)
{
    try {
        call();
        ADD_FAILURE() << "no norv::Gluck was thrown; expected " << where << ": " << what;
    } catch (const Gluck& gluck) {
        EXPECT_EQ(std::string(gluck.get_where().begin(), gluck.get_where().end()), where);
        EXPECT_EQ(std::string(gluck.get_what().begin(), gluck.get_what().end()), what);
    }
}

} // namespace norv::testing_support
