#pragma once
// TrueText: text layout and glyph drawing over FreeType, on the CPU.
// init starts FreeType and its cache manager; shutdown stops them. Every
// face, font, text block and atlas must be gone before shutdown.

namespace TrueText {

// Throws TrueText::Error when FreeType cannot start.
void init();
// Never throws; does nothing when the library is not started.
void shutdown();
// Whether init has run and shutdown has not.
bool is_initialised();

} // namespace TrueText
