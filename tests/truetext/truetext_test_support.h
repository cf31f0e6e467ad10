#pragma once
// Fonts from Debian's font packages, the library started per test, and a
// bare FreeType next to it for reference renderings.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "truetext/error.h"
#include "truetext/font.h"
#include "truetext/library.h"
#include "truetext/stream.h"

namespace truetext_test {

// fonts-dejavu-core: DejaVuSans has a 'kern' table, DejaVuSansMono none.
inline const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string mono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string sans_bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// fonts-droid-fallback: CJK.
inline const std::string cjk = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

inline std::vector<unsigned char> read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        ADD_FAILURE() << "missing font " << path << " (tools/setup.sh installs it)";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A factory over fixed bytes that counts its calls.
inline TrueText::StreamFactory bytes_factory(std::vector<unsigned char> bytes, int* calls = nullptr)
{
    auto shared = std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
    return [shared, calls] {
        if (calls != nullptr)
            ++*calls;
        return std::make_shared<TrueText::MemoryStream>(shared->data(), shared->size());
    };
}

inline TrueText::Face face_of(const std::string& path, int* calls = nullptr)
{
    return TrueText::Face(path, bytes_factory(read_file(path), calls));
}

inline TrueText::Font font_of(const std::string& path, float size)
{
    TrueText::Font font(face_of(path));
    font.set_size(size);
    return font;
}

inline std::string narrow(const std::u16string& text)
{
    return {text.begin(), text.end()};
}

// Starts the library for each test and stops it after.
class TrueTextTest : public testing::Test {
protected:
    void SetUp() override { TrueText::init(); }
    void TearDown() override { TrueText::shutdown(); }
};

} // namespace truetext_test

// The message of a TrueText::Error thrown by the statement, as ASCII.
#define TRUETEXT_ERROR_MESSAGE(statement)                                                                              \
    [&]() -> std::string {                                                                                             \
        try {                                                                                                          \
            statement;                                                                                                 \
        } catch (const TrueText::Error& error) {                                                                       \
            return truetext_test::narrow(error.get_message());                                                         \
        }                                                                                                              \
        return "no error";                                                                                             \
    }()
