/*
 * Splits the command line into developer options at the front and the game's own words behind
 * them. ReadDeveloperOptions walks the words once, passes numeric values to the strict readers
 * above it, and stops at the first word it does not know. Options read before an error stay
 * stored, so a caller has to go by the return value.
 */
#include "quobble/headless/developer_options.h"

#include <charconv>

const char usage[] =
    "usage: quobble [--app-path DIR] [--desktop WxH] [--script FILE] [--frames N]\n"
    "               [--png-every K DIR] [--seed S] [settings | -nofullscreen]\n"
    "  --app-path DIR     the content from DIR/data.pak and the files below DIR\n"
    "  --desktop WxH      the desktop's size, in place of the real one\n"
    "  --script FILE      a headless, repeatable run with input from FILE\n"
    "  --frames N         a headless, repeatable run of N frames\n"
    "  --png-every K DIR  frames K, 2K, ... written to DIR as PNG files\n"
    "  --seed S           the headless run's random generator starts from S\n"
    "                     (0 to 4294967295) in place of its fixed start\n"
    "  settings           choose the graphics device and video mode first\n"
    "  -nofullscreen      play in a window whatever the settings say\n"
    "Exit status: 0 after a normal end (also when the system asks the game to\n"
    "end: it saves first), 1 when a resource could not be read, 2 after any\n"
    "other failure.\n"
    "Players, settings, video settings and crash dumps: $XDG_DATA_HOME/tervane/quobble\n"
    "(else ~/.local/share/tervane/quobble). The log goes to standard error.\n";

namespace {

// A whole decimal number of at least 1, and nothing else.
bool ReadCount(const std::string& text, int& count)
{
    const char* const last = text.data() + text.size();
    // from_chars skips no blanks and takes no plus sign, and the end check refuses trailing
    // characters: "12" reads, while "12x", "" and "0" do not.
    const auto [end, failure] = std::from_chars(text.data(), last, count);
    return failure == std::errc() && end == last && count >= 1;
}

// A whole decimal number that fits the generator's state, and nothing else.
bool ReadSeed(const std::string& text, std::optional<std::uint32_t>& seed)
{
    std::uint32_t value = 0;
    const char* const last = text.data() + text.size();
    // For an unsigned type from_chars takes no minus sign, so "-1" fails instead of wrapping
    // round.
    const auto [end, failure] = std::from_chars(text.data(), last, value);
    if (failure != std::errc() || end != last)
        return false;
    seed = value;
    return true;
}

bool ReadSize(const std::string& text, int& width, int& height)
{
    // "800x600" splits at index 3 into 800 and 600. A second x stays in the height's text and
    // makes it fail, as does an empty half in "800x".
    const std::size_t x = text.find('x');
    return x != std::string::npos && ReadCount(text.substr(0, x), width) && ReadCount(text.substr(x + 1), height);
}

} // namespace

bool ReadDeveloperOptions(const std::vector<std::string>& words, DeveloperOptions& options, std::string& error)
{
    std::size_t next = 0;
    for (; next < words.size(); ++next) {
        const std::string& option = words[next];
        // How many words the option takes after itself; 0 marks a word that is no developer
        // option, "--help" included.
        const std::size_t values = option == "--png-every" ? 2
                                   : option == "--app-path" || option == "--desktop" || option == "--script" ||
                                           option == "--frames" || option == "--seed"
                                       ? 1
                                       : 0;
        if (values == 0)
            break;
        // With the two words "--png-every 5", next is 0 and 0 + 2 >= 2, so the folder is missing.
        // The check keeps the indexing below inside the list.
        if (next + values >= words.size()) {
            error = option + " needs " + (values == 2 ? "a count and a folder" : "a value");
            return false;
        }
        const std::string& value = words[next + 1];
        bool read = true;
        if (option == "--app-path")
            options.app_path = value;
        else if (option == "--desktop")
            read = ReadSize(value, options.desktop_width, options.desktop_height);
        else if (option == "--script")
            options.script = value;
        else if (option == "--frames")
            read = ReadCount(value, options.frames);
        else if (option == "--seed")
            read = ReadSeed(value, options.seed);
        else {
            read = ReadCount(value, options.png_every);
            options.png_folder = words[next + 2];
        }
        if (!read) {
            error = option + " does not read: \"" + value + "\"";
            return false;
        }
        // Skips the values; the loop's own increment skips the option.
        next += values;
    }
    for (std::size_t word = next; word < words.size(); ++word)
        options.command_line += (word > next ? " " : "") + words[word];
    return true;
}
