/*
 * Reads the game's locale from the Locale attribute on the root of the strings file, and gives an
 * empty string if that file can't be opened.
 */
#include "quobble/game_environment_provider.h"

#include <vector>

#include "norv/core/gluck.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/parser/document.h"

norv::String GameEnvironmentProvider::get_locale() const
{
    std::unique_ptr<norv::resource::Resource> strings;
    try {
        strings = norv::xml::open_document(norv::FilesystemString("data/strings.xml", true));
    } catch (const norv::Gluck&) {
        return norv::String(); // a damaged file has no locale to offer
    }
    if (!strings)
        return norv::String();
    std::vector<char> bytes(static_cast<std::size_t>(strings->get_size()));
    const int read = strings->read(bytes.data(), static_cast<int>(bytes.size()));
    // The parser gets the count returned by read, not the buffer's size, so a short read doesn't
    // add the buffer's unused zeros to the text.
    const norv::xml::parser::Document document(bytes.data(), read);
    return document.GetRoot().GetAttribute("Locale");
}
