#pragma once
// Looks at a document's bytes before libxml2 does and refuses, up front, what
// could make a load expand or cost more than linear time:
// - a DTD or any other declaration ("<!" not opening a comment or CDATA):
//   entities expand, and the game's content never needs one. The bytes are
//   looked at without telling markup from comments, so such text inside a
//   comment is refused too;
// - more '=' between one '<' and the next than an element may have
//   attributes: every attribute takes one, and no value may hold a '<';
// - more bytes than a document may hold;
// - NUL characters and encodings whose markup is not ASCII or UTF-16 units,
//   which these checks could not see through. The parsers ignore encoding
//   declarations, so what libxml2 decodes is what was screened.

#include <cstddef>
#include <cstdint>

#include "norv/core/basic_string.h"

namespace norv::xml {

class DocumentScreen {
public:
    // Screens the next bytes of the document: false once it is refused, for
    // good.
    bool take(const char* bytes, std::size_t count);
    // Why it was refused; empty while it is not.
    const String& refusal() const { return refusal_; }

private:
    enum class Units { undecided, bytes, utf16_big, utf16_little };

    // Picks the units from the document's first four bytes, as libxml2
    // picks the encoding.
    void decide(const unsigned char* head);
    void take_byte(unsigned char byte);
    // Bytes once the units are bytes.
    void take_bytes(const unsigned char* p, const unsigned char* end);
    // Most of a document is plain bytes and tags: skips them, keeping count
    // of '=', up to a NUL, a '<' that does not open a tag name, too many '='
    // or the end.
    const unsigned char* skip_plain(const unsigned char* p, const unsigned char* end);
    // Most stretches hold no "<!" and too few '=' for any element in them to
    // pass the bound, even if all were one element's: such a stretch is
    // skipped whole, up to a '<' at its very end. Null for any other.
    const unsigned char* skip_quiet_stretch(const unsigned char* p, const unsigned char* end);
    void take_unit(std::uint32_t unit);
    void refuse_nul();
    void refuse_attributes();
    void refuse(const String& why);

    String refusal_;
    std::size_t total_ = 0;
    Units units_ = Units::undecided;
    // A document shorter than this cannot hold anything refused.
    unsigned char head_[4] = {};
    int head_size_ = 0;
    // The first byte of a UTF-16 unit.
    int high_or_low_ = -1;
    // Whether the previous units were '<' and "<!"; after "<!-" or "<![",
    // what must follow.
    bool after_open_ = false;
    bool after_bang_ = false;
    const char* expected_ = nullptr;
    // '=' since the last '<'.
    int equals_ = 0;
};

} // namespace norv::xml
