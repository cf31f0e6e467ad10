/*
 * Keeps a font's settings and looks its size up in the FreeType cache on construction and on each
 * size change, so a size FreeType refuses throws there.
 */
#include "ftcache.h"
#include "ftutils.h"
#include "truetext/font.h"

namespace TrueText {

FontImpl::FontImpl(const Face& face)
    : face_(face), outline_(std::make_unique<OutlineSettings>()), shadow_(std::make_unique<ShadowSettings>())
{
    apply_size();
}

// The settings objects are cloned, so changing the copy's outline or shadow leaves the source as
// it was.
FontImpl::FontImpl(const FontImpl& source)
    : size_(source.size_), color_(source.color_), face_(source.face_),
      outline_(std::make_unique<OutlineSettings>(*source.outline_)),
      shadow_(std::make_unique<ShadowSettings>(*source.shadow_))
{
    apply_size();
}

void FontImpl::set_size(float size)
{
    size_ = size;
    apply_size();
}

void FontImpl::apply_size() const
{
    ftcache::lookup_size(ftcache::scaler(get_face_id(), size_), ftutils::font_path, 92);
}

float FontImpl::get_max_advance() const
{
    const FT_Size size = ftcache::lookup_size(ftcache::scaler(get_face_id(), size_), ftutils::font_path, 92);
    // The metric is in 26.6 units and the division drops the fraction: 1000 gives 15.
    return static_cast<float>(size->metrics.max_advance / 64);
}

Font::Font(const Face& face) : impl_(std::make_shared<FontImpl>(face)) {}

Font Font::copy() const
{
    return impl_ ? Font(std::make_shared<FontImpl>(*impl_)) : Font();
}

} // namespace TrueText
