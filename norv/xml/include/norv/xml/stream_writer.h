#pragma once
// The writer over a byte stream: UTF-16 names and values are written as
// UTF-8 through the 8-bit operations.

#include "norv/xml/writer.h"

namespace norv::xml {

class StreamWriter : public Writer {
public:
    using Writer::Writer;

    // Each answers false, writing nothing, for text with an unpaired surrogate.
    bool write_attribute_double_wide(const WString& name, const char16_t* first, const char16_t* last) override;
    bool write_attribute_single_wide(const WString& name, const char16_t* first, const char16_t* last) override;
    bool write_element_wide(const WString& name, Object& object) override;
};

} // namespace norv::xml
