#pragma once
// While one lives, libxml2's messages on this thread (the parser's errors and
// warnings, and those of its input and encoding layers) go to the engine's
// log instead of standard error. A load puts one around all of its libxml2
// calls; loads nested inside it put their own and give the outer one back.

#include <libxml/xmlerror.h>

namespace norv::xml {

class LibxmlMessages {
public:
    LibxmlMessages();
    ~LibxmlMessages();
    LibxmlMessages(const LibxmlMessages&) = delete;
    LibxmlMessages& operator=(const LibxmlMessages&) = delete;

    // A document in recovery can make a message of every byte: past this
    // many, one load logs no more.
    static constexpr int max_logged = 20;

private:
    static void take(void* context, xmlErrorPtr error);

    xmlStructuredErrorFunc previous_;
    void* previous_context_;
    int logged_ = 0;
};

} // namespace norv::xml
