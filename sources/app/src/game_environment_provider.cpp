/*
 * Tells the engine the locale and the screen's shape, and picks the game definition by that shape.
 * PickGameDefinition asks norv::Environment and not this class, so the provider has to be
 * installed there before its answer counts.
 */
#include "quobble/app/game_environment_provider.h"

#include <cmath>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/parser/document.h"
#include "platform/window.h"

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
    // The parser is given the count that read returned, not the size asked for.
    const norv::xml::parser::Document document(bytes.data(), read);
    const norv::String locale = document.GetRoot().GetAttribute("Locale");
    // The name comes from a data file: one that would leave the program's
    // folder, or name a folder below another, is no locale.
    for (const char* unsafe : {"/", "\\", ".."}) {
        // "de" passes, while "de/x" and ".." give an empty locale. An empty value passes as well
        // and is returned as it is.
        if (locale.find(unsafe) != norv::String::npos)
            return norv::String();
    }
    return locale;
}

bool GameEnvironmentProvider::is_wide_screen() const
{
    DesktopSize desktop{0, 0};
    if (desktop_)
        desktop = *desktop_;
    else if (!norv::platform::get_desktop_size(desktop.width, desktop.height))
        return false;
    const float ratio = static_cast<float>(desktop.width) / static_cast<float>(desktop.height);
    // 16:9 is about 1.778 and 4:3 about 1.333, so the change comes near 1.556. 1440x900 is 1.6, at
    // 0.178 from wide and 0.267 from narrow: wide. 1280x1024 is 1.25: narrow.
    return std::fabs(16.0f / 9.0f - ratio) <= std::fabs(4.0f / 3.0f - ratio);
}

void GameEnvironmentProvider::SetDesktopSize(int width, int height)
{
    // A height of 0 would otherwise reach the division in is_wide_screen.
    if (width <= 0 || height <= 0)
        throw norv::Gluck("GameEnvironmentProvider::SetDesktopSize", "The desktop's sizes must be above 0");
    desktop_ = DesktopSize{width, height};
}

norv::FilesystemString PickGameDefinition()
{
    const char* name = norv::Environment::instance().is_wide_screen() ? "data/quobble_wide.game" : "data/quobble.game";
    return norv::FilesystemString(name, true);
}
