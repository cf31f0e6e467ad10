/*
 * Asks the user through SDL message boxes, with the terminal as the fallback when there is no
 * display or SDL fails to show the box. The two entry points fall back differently: message_box
 * prints to stderr and settles on an answer without waiting, while choice_box prompts and reads
 * standard input. Both boxes belong to the first visible window, if there is one.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <SDL.h>

#include "window_rec.h"

namespace norv::platform {

namespace {

// The offscreen and dummy drivers count as no display even when DISPLAY is set, because a box
// there would reach nobody.
bool has_display()
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

MessageBoxAnswer unshown(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                         const char* forced)
{
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    if (buttons == MessageBoxButtons::ok)
        return MessageBoxAnswer::ok;
    // Only the exact word "yes" agrees. A null or any other value answers no, so a question that
    // couldn't be shown is never taken as accepted.
    return forced != nullptr && std::strcmp(forced, "yes") == 0 ? MessageBoxAnswer::yes : MessageBoxAnswer::no;
}

SDL_Window* owner_window()
{
    const WindowHandle owner = message_box_owner();
    return owner != nullptr ? owner->sdl : nullptr;
}

Uint32 icon_flags(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::warning: return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::information:
    case MessageBoxIcon::question: return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::none: break;
    }
    return 0;
}

} // namespace

// Takes the first visible window in window_at's order, whose null result ends the search. With
// none visible the result is null, and the box is shown without a parent.
WindowHandle message_box_owner()
{
    for (int index = 0; WindowRec* window = window_at(index); ++index) {
        if (is_window_visible(window))
            return window;
    }
    return nullptr;
}

MessageBoxAnswer message_box(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                             MessageBoxIcon icon)
{
    const char* forced = std::getenv("NORV_MESSAGEBOX");
    // Setting the variable suppresses the box even on a working display, whatever its value; the
    // value itself matters only for yes/no questions.
    if (forced != nullptr || !has_display())
        return unshown(caption, text, buttons, forced);

    constexpr Uint32 enter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 escape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The lone button takes both default keys, so Enter and Escape each give ok. The enumerators
    // serve as button ids and are cast straight back from the answer, so they must not be
    // negative: a negative answer is read as a closed box.
    const SDL_MessageBoxButtonData ok[] = {{enter | escape, static_cast<int>(MessageBoxAnswer::ok), "OK"}};
    const SDL_MessageBoxButtonData yes_no[] = {{enter, static_cast<int>(MessageBoxAnswer::yes), "Yes"},
                                               {escape, static_cast<int>(MessageBoxAnswer::no), "No"}};
    const bool asks = buttons == MessageBoxButtons::yes_no;
    const SDL_MessageBoxData box{icon_flags(icon), owner_window(), caption.c_str(), text.c_str(), asks ? 2 : 1,
                                 asks ? yes_no : ok, nullptr};
    int answer = -1;
    // Null is passed for the forced answer, so a yes/no box that fails to show answers no.
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        return unshown(caption, text, buttons, nullptr);
    // Closing the box without a button is its escape answer.
    if (answer < 0)
        return asks ? MessageBoxAnswer::no : MessageBoxAnswer::ok;
    return static_cast<MessageBoxAnswer>(answer);
}

namespace {

// Repeats the whole prompt until it gets a usable line. Options are shown from 1 but returned from
// 0, so "2" gives index 1.
std::optional<std::size_t> terminal_choice(const std::string& caption, const std::string& text,
                                           const std::vector<std::string>& options, std::size_t selected)
{
    for (;;) {
        std::cerr << caption << "\n" << text << "\n";
        for (std::size_t i = 0; i < options.size(); ++i)
            std::cerr << "  " << i + 1 << ") " << options[i] << (i == selected ? " *" : "") << "\n";
        std::cerr << "Number, Enter for *, c to cancel: " << std::flush;
        std::string line;
        // End of input counts as cancel; without that, a closed stdin would loop forever.
        if (!std::getline(std::cin, line) || line == "c")
            return std::nullopt;
        if (line.empty())
            return selected;
        char* end = nullptr;
        const unsigned long number = std::strtoul(line.c_str(), &end, 10);
        // The whole line must be a number in range. With three options, "2x" stops at the x, "0"
        // and "4" are out of range, and "-1" wraps to a huge value, so each asks again.
        if (*end == '\0' && number >= 1 && number <= options.size())
            return number - 1;
    }
}

} // namespace

std::optional<std::size_t> choice_box(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& options, std::size_t selected)
{
    if (!has_display())
        return terminal_choice(caption, text, options, selected);
    std::vector<SDL_MessageBoxButtonData> buttons;
    // Each button's id is its option's index, and its label points into the caller's strings,
    // which outlive the blocking call.
    for (std::size_t i = 0; i < options.size(); ++i)
        buttons.push_back({i == selected ? Uint32{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT} : Uint32{0}, static_cast<int>(i),
                           options[i].c_str()});
    // Cancel shares -1 with the initial answer, so cancelling and closing the box both end as
    // nullopt.
    buttons.push_back({SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, -1, "Cancel"});
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, owner_window(), caption.c_str(), text.c_str(),
                                 static_cast<int>(buttons.size()), buttons.data(), nullptr};
    int answer = -1;
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        return terminal_choice(caption, text, options, selected);
    if (answer < 0)
        return std::nullopt;
    return static_cast<std::size_t>(answer);
}

} // namespace norv::platform
