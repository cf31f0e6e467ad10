/*
 * Reads picture and render target definitions from XML attributes, refusing unknown names, and
 * gives picture definitions an order.
 */
#include "norv/lib3d/material/texture_definition.h"

#include <algorithm>

#include "norv/core/converter.h"

namespace norv::lib3d::material {

bool TextureDefinition::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Image")
        return converter::convert(value, &image);
    if (name == "Wrap")
        return converter::convert(value, &wrap);
    return false;
}

// Only the image text counts, so definitions that differ just in wrap are equivalent here.
bool operator<(const TextureDefinition& a, const TextureDefinition& b)
{
    const String& left = a.image.get_text();
    const String& right = b.image.get_text();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end(),
                                        [](char x, char y) {
                                            // Plain char may be signed; the casts make byte 0xE9
                                            // sort after 'z' on every platform.
                                            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                                        });
}

bool RenderTargetDefinition::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    // The parameter hides the member of the same name, hence this->.
    if (name == "Name")
        return converter::convert(value, &this->name);
    if (name == "Wrap")
        return converter::convert(value, &wrap);
    return false;
}

} // namespace norv::lib3d::material
