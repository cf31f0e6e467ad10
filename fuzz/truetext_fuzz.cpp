// Font bytes through face loading, layout with both break policies, a text
// block with outline and shadow drawn into a small buffer, and an atlas
// page. Refused fonts must end in TrueText::Error, nothing else.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "truetext/atlas.h"
#include "truetext/atlas_text.h"
#include "truetext/error.h"
#include "truetext/face.h"
#include "truetext/font.h"
#include "truetext/layouter.h"
#include "truetext/library.h"
#include "truetext/text_block.h"

namespace {

void draw(const TrueText::Font& font, const TrueText::BreakPolicy& policy)
{
    TrueText::TextBlock block(font);
    // Mixes a tab, a soft hyphen, a CR LF pair and a lone high surrogate, which the ideographic
    // comma after it does not complete.
    block.set_text(u"AV 12\tg\u00AD1\r\n\xD800\u3001V");
    block.set_max_width(40);
    block.set_alignment(1);
    block.set_break_policy(policy);
    block.get_metrics();
    // 48 by 24 pixels of 4 bytes make 4608 bytes, in rows of 192. The surface passed to draw must
    // repeat these numbers, since it holds only a bare pointer.
    std::vector<unsigned char> pixels(48 * 24 * 4);
    block.draw({pixels.data(), TrueText::PF_ARGB_WORD, 48 * 4, 48, 24}, -3, 2);
}

void pack(const TrueText::Font& font)
{
    TrueText::GlyphAtlasSet set(font);
    const TrueText::GlyphAtlas atlas = set.get_outline_atlas();
    atlas.set_text(u"12AVg\u3001");
    atlas.set_page_width(30);
    std::vector<unsigned char> pixels(40 * 40 * 4);
    atlas.draw({pixels.data(), TrueText::PF_ARGB_BYTES, 40 * 4, 40, 40});
    TrueText::AtlasText text;
    // The text block takes records from both atlases of the set, so set and atlas stay alive until
    // the quads are made. The x was not in the text given to the outline atlas above.
    text.set_atlas(set.get_glyph_atlas().get_records());
    text.set_outline_atlas(atlas.get_records());
    text.set_text(u"21gx");
    text.get_quads();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Paired with the shutdown below on each run. Every TrueText object of the run lives inside
    // the try block or in functions called from it, so all are gone before shutdown, even after an
    // error.
    TrueText::init();
    try {
        // Each call of the lambda makes a new stream over the caller's bytes, which stay valid
        // until this function returns.
        TrueText::Font font(TrueText::Face("fuzz", [data, size] {
            return std::make_shared<TrueText::MemoryStream>(data, size);
        }));
        font.set_size(9.5f);
        TrueText::Layouter(TrueText::DefaultBreakPolicy::instance(), font).layout(u"AV 12 g\n\n1", 20, 2);
        font.outline().set_enabled(true);
        font.outline().set(1.5f, {255, 0, 0, 0});
        draw(font, TrueText::DefaultBreakPolicy::instance());
        pack(font);
        // Settings are changed on the copy after the outlined font has been drawn and packed, so
        // the second draw has a shadow without an outline.
        const TrueText::Font shadowed = font.copy();
        shadowed.outline().set_enabled(false);
        shadowed.shadow().set_enabled(true);
        shadowed.shadow().set(2, -1, {200, 0, 0, 0});
        draw(shadowed, TrueText::JapaneseBreakPolicy::instance());
    } catch (const TrueText::Error&) {
    }
    TrueText::shutdown();
    return 0;
}
