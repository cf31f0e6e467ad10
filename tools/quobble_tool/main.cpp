// quobble-tool [--app-path DIR] COMMAND ARGUMENTS...
// A developer's view of the game's content, found exactly as the game finds it:
// "%app_path%" is this program's folder unless --app-path names another.

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "achievements_command.h"
#include "app_command.h"
#include "cheats_command.h"
#include "commands.h"
#include "flow_command.h"
#include "font_command.h"
#include "format_command.h"
#include "level_command.h"
#include "level_commands.h"
#include "model_command.h"
#include "norv/core/data_folder.h"
#include "norv/core/environment.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/path_macros.h"
#include "norv/resource/resource_manager.h"
#include "physics_command.h"
#include "picture_command.h"
#include "profile_command.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/resource_configuration.h"
#include "render_command.h"
#include "scene_command.h"
#include "sizes_command.h"
#include "sound_command.h"
#include "store_command.h"
#include "text_command.h"
#include "tutorial_command.h"
#include "window_command.h"

namespace {

// Adjacent literals join into one string, so each piece must carry its own \n or two lines run
// together. A number in parentheses is the value used when the option is left out, and a doubled
// backslash prints as one. The text is not built from the command table: a command added, renamed
// or given a new option there has to be changed here by hand. It is shown when no command is
// recognised; levelfile and levels answer bad arguments of their own with a shorter usage line,
// thrown as a norv::Gluck.
const char usage[] = "usage: quobble-tool [--app-path DIR] COMMAND ARGUMENTS...\n"
                     "commands:\n"
                     "  cat NAME   write the bytes of resource NAME to standard output\n"
                     "  xml NAME...\n"
                     "             read each resource NAME as an XML document and write it back, in turn\n"
                     "  crash      crash, leaving a dump in the game's data folder (status 255)\n"
                     "  scene NAME [--save] [--camera NODE] [--anim NAME --at SECONDS [--node NODE]]\n"
                     "             load scene resource NAME and print its tree: type, name, local and\n"
                     "             world position, rotation, scale, visibility. --anim poses it by the\n"
                     "             animation at that time first, bound to the scene or to its node NODE,\n"
                     "             and fails when a target is missing; --camera draws it through that camera\n"
                     "             and prints the items in drawing order and the lights; --save writes\n"
                     "             the scene back as XML\n"
                     "  render SCENE --camera NODE [--at SECONDS] [--size WxH] --png OUT\n"
                     "             draw one frame of scene SCENE through camera NODE on the graphics\n"
                     "             device, off screen, after running its souls SECONDS (0), at WxH\n"
                     "             pixels (800x600), and write it to OUT as an RGBA PNG file\n"
                     "  window [--frames N] [--script FILE]\n"
                     "             open the game's window on the graphics device, drawing frames, and\n"
                     "             log each input event until it closes or N frames have run. FILE\n"
                     "             feeds events, one a line, FRAME EVENT:\n"
                     "               key down|up|repeat NAME   (NAME as SDL names keys: A, Return, Left Shift)\n"
                     "               text TEXT | mouse move X Y | mouse down|up left|right X Y\n"
                     "               focus gained|lost | expose | minimize | restore | close | quit\n"
                     "             e.g. \"3 key down A\"; '#' starts a comment line\n"
                     "  app --scene NAME [--camera NODE] [--cursor NAME] [--frames N] [--script FILE]\n"
                     "      [--png-every K DIR]\n"
                     "             run the engine's application with scene NAME as its root, drawn\n"
                     "             through camera NODE (Camera), and cursor scene NAME over it, until it\n"
                     "             closes or N frames have run; FILE as for window, its mouse lines also\n"
                     "             placing the pointer; every K-th frame goes to DIR/frame-NNNNNN.png\n"
                     "  physics WORLD [--scene SCENE] [--steps N] [--dt SECONDS] [--pick X,Y]\n"
                     "             load physics world WORLD (bound to scene SCENE), step it N times\n"
                     "             (60) by SECONDS (1/60) and print each body: kind, name, type,\n"
                     "             position in pixels, angle, awake or sleeping, scene node; --pick\n"
                     "             prints the body under the point\n"
                     "  text --font FILE --size N [--width W] [--align 0|1|2] [--policy default|japanese]\n"
                     "       [--outline WIDTH] [--shadow DX,DY] --png OUT TEXT\n"
                     "             lay TEXT out with font file FILE at N pixels and draw it into the PNG OUT;\n"
                     "             print the image's metrics and each line's width, baseline and words\n"
                     "  glyphs --font FILE --size N [--outline WIDTH] --png OUT DICTIONARY\n"
                     "             pack the characters of DICTIONARY into a glyph atlas page (the stroked\n"
                     "             glyphs with --outline), draw it into the PNG OUT and print each\n"
                     "             glyph's rectangle\n"
                     "  font NAME [--text TEXT] [--pages DIR]\n"
                     "             load font NAME (a resource, as a Text node names it) on the graphics\n"
                     "             device, off screen, and print its kind and settings: for TrueType\n"
                     "             the colour, outline and shadow, for a symbol atlas its page sizes;\n"
                     "             --text adds the width and height a Text node in the font measures\n"
                     "             for TEXT (\\n breaks the line); --pages writes an atlas's pages as\n"
                     "             DIR/glyph.png and DIR/outline.png\n"
                     "  flow GAME [--script FILE] [--frames N] [--selector NAME=EXIT]...\n"
                     "             read game definition GAME, run its screen flow headless on the\n"
                     "             recording device and print each screen that becomes current and\n"
                     "             each backend event; FILE holds the window command's lines and\n"
                     "               exit NAME | replace NAME [first] | clear NAME [first] | restart\n"
                     "               text CHAPTER SECTION PHRASE\n"
                     "  sound NAME --wav OUT [--seconds S] [--source] | sound NAME --play [--seconds S]\n"
                     "             open sound NAME as the game does (.wav, .mp3, .xm), play it on a \"2D\"\n"
                     "             channel of the manual mixer and write the mix (22050 Hz, 16-bit\n"
                     "             stereo) to OUT; --source writes what the source decodes instead, at\n"
                     "             its own rate and channels; --seconds stops after S seconds; --play\n"
                     "             plays it on the sound device\n"
                     "  picture NAME --png OUT [--frame N]\n"
                     "             load the picture with base name NAME as the game does (colour file\n"
                     "             and \"_a\" alpha companion) and write frame N (0) as an RGBA PNG\n"
                     "  atlas NAME list the frames of atlas NAME: index, name, X, Y, width, height\n"
                     "  model make IN OUT [--unindexed]\n"
                     "             write the model file OUT from the OBJ file IN, or from the built-in\n"
                     "             shape IN (cube, sphere, strip); --unindexed writes three vertices a\n"
                     "             triangle and no indices. Paths are file-system paths\n"
                     "  model dump FILE\n"
                     "             print each block of model file FILE with its count, then the sphere\n"
                     "  levelfile NAME [--grow N]\n"
                     "             load level file NAME as the game does and print its frame, its\n"
                     "             parameters and its shape, cannon and decoration records in world\n"
                     "             units; --grow prints the chances after each of N turn ends\n"
                     "  level NUMBER [--zen] --scene NAME [--seed S] [--frames N] [--dt SECONDS]\n"
                     "        [--script FILE] [--mana-points P] [--png-every K DIR] [--until-end]\n"
                     "             play level NUMBER of the Standard (or Zen) list headless on the root of\n"
                     "             scene NAME, for a fresh player with P mana points (0), seeded with S\n"
                     "             (1), N frames (600) of SECONDS (1/64) each, and print every event of\n"
                     "             the level, one a line; FILE holds FRAME COMMAND lines:\n"
                     "               click X Y [handled] | press X Y | release X Y   (field pixels, y up)\n"
                     "               text STRING | tap-chain | dump | quit\n"
                     "             every K-th frame goes to DIR/frame-NNNNNN.png; --until-end stops after\n"
                     "             the frame the level ends in\n"
                     "  levels [--record MODE:NUMBER:SCORE]...\n"
                     "             read the level list and the balance, record each score (MODE standard\n"
                     "             or zen) and print every level, whether Standard is complete, and\n"
                     "             the balance values\n"
                     "  cheats [--code TEXT]... TYPED\n"
                     "             type TYPED through the input manager and print each cheat code it\n"
                     "             completes, the built-in ones and each TEXT\n"
                     "  sizes [--desktop WxH]\n"
                     "             print the game's sizes and the field's offset in the window of the\n"
                     "             definition picked for the desktop (the display's, or WxH)\n"
                     "  format N...\n"
                     "             print each whole number N with the game's thousands separators\n"
                     "  store [--find ID]\n"
                     "             print the store's catalogue, or the position of the entry found for ID\n"
                     "  profile show FILE | profile list | profile churn N\n"
                     "             show the profile file FILE (a file-system path) field by field as the\n"
                     "             game reads it; list the players the game loads from the profile\n"
                     "             folder and the current one; or N times set the current player's\n"
                     "             points to I (1 to N), save as the game does and print \"saved I\"\n"
                     "  tutorial NAME [--script FILE]\n"
                     "             load tutorial script NAME (data/tutorials/NAME.tutorial) over an empty\n"
                     "             scene and run FILE's lines against a stand-in level, one a line:\n"
                     "               clock SECONDS | event NAME | points N | click\n"
                     "               check [KEY=VALUE]...   (turns, stars, born, removed, colour, bombs,\n"
                     "                                       mana, energy, finished; absent keys 0)\n"
                     "             printing shown I SCENE, blocker X Y W H, hidden I, current I|end and\n"
                     "             finished as the script does them; a missing script is \"no tutorial\"\n"
                     "  achievements [--events FILE]\n"
                     "             list the current player's achievements (INDEX NAME ACHIEVED), or play\n"
                     "             FILE's lines (start, frame, star, fish, remove, bomb, chain, death,\n"
                     "             field, turn, end, cheat) through a stand-in level and print\n"
                     "             \"unlock NAME\" for each achievement unlocked; nothing is saved\n";

using Command = int (*)(const quobble_tool::Arguments&);

// Maps the word typed to the function that runs it. The std::string keys make the lookup compare
// characters, where char pointers would compare addresses, and a match has to be exact in length
// and case: "level", "levels" and "levelfile" are three entries, and none stands in for another.
// Each function takes the words after the command and returns the status the process ends with, so
// a new one needs that signature, an entry here and its lines in the usage text.
const std::map<std::string, Command> commands = {
    {"cat", quobble_tool::cat_command},
    {"xml", quobble_tool::xml_command},
    {"crash", quobble_tool::crash_command},
    {"scene", quobble_tool::scene_command},
    {"render", quobble_tool::render_command},
    {"window", quobble_tool::window_command},
    {"app", quobble_tool::app_command},
    {"physics", quobble_tool::physics_command},
    {"text", quobble_tool::text_command},
    {"glyphs", quobble_tool::glyphs_command},
    {"font", quobble_tool::font_command},
    {"flow", quobble_tool::flow_command},
    {"sound", quobble_tool::sound_command},
    {"picture", quobble_tool::picture_command},
    {"atlas", quobble_tool::atlas_command},
    {"model", quobble_tool::model_command},
    {"levelfile", quobble_tool::levelfile_command},
    {"level", quobble_tool::level_command},
    {"levels", quobble_tool::levels_command},
    {"cheats", quobble_tool::cheats_command},
    {"sizes", quobble_tool::sizes_command},
    {"format", quobble_tool::format_command},
    {"store", quobble_tool::store_command},
    {"profile", quobble_tool::profile_command},
    {"tutorial", quobble_tool::tutorial_command},
    {"achievements", quobble_tool::achievements_command},
};

// Writes to standard error, so an error report does not mix with the results a command such as
// levels prints to standard output.
void print(const char* label, const norv::String& text)
{
    // The precision limits printf to the string's own size, so the data need not end in a zero
    // character. It has to be passed as an int, hence the cast from the size. An empty text leaves
    // the label alone on its line.
    std::fprintf(stderr, "%s%.*s\n", label, static_cast<int>(text.size()), text.data());
}

// Brings up the environment, the log and the resources around one command, and turns a norv::Gluck
// into a report and status 1. The set-up objects are locals of the try block, so they are
// destroyed in reverse order on both ways out: after the command's result has been computed, or
// while an exception unwinds and before its handler prints. The handlers therefore work from the
// exception alone and cannot use the log or the resources.
int run(Command command, const quobble_tool::Arguments& arguments)
{
    try {
        // Set first, so that whatever the two creators and the command ask of the environment
        // already meets the game's provider.
        norv::Environment::instance().set_provider(new GameEnvironmentProvider);
        // Declared before the resources and so destroyed after them: the log object still exists
        // while the resources are taken down.
        norv::logs::Creator logs("quobble-tool");
        // Has to be a named local. An unnamed temporary would be destroyed at the end of this
        // statement, before the command had run.
        norv::resource::Creator resources(ResourceConfiguration);
        // Stays inside the try block, so a failure in the command is reported the same way as one
        // during set-up.
        return command(arguments);
    } catch (const norv::GluckBadResource& gluck) {
        // Handlers are tried in the order written. This one stands before the general norv::Gluck
        // handler, so that a failure over a resource also reports which resource it was.
        print("In: ", gluck.get_where());
        print("Description: ", gluck.get_what());
        print("Resource: ", gluck.get_resource().get_text());
    } catch (const norv::Gluck& gluck) {
        // Bad arguments to a command end here as well. For "levels --record" with no value,
        // usage() throws and the report gives quobble_tool::levels_command as the place and the
        // command's usage line as the description.
        print("In: ", gluck.get_where());
        print("Description: ", gluck.get_what());
    }
    // Reached only through a handler. A script can tell this 1, a command that failed, from the 2
    // main returns when no command was found.
    return 1;
}

} // namespace

// Works through argv from the left: an optional app folder, the command's name, then the words
// left for the command. In "quobble-tool --app-path D levels --record zen:3:500" argc is 6; next
// goes from 1 to 3, argv[3] picks levels, and argv[4] and argv[5] become its two arguments. Both
// path settings are made here, before run starts the engine.
int main(int argc, char** argv)
{
    // The game's data folder, where its dumps go too.
    norv::set_data_folder("Tervane/Quobble");
    // The index of the first word not yet used; argv[0] is the program itself.
    int next = 1;
    // Recognised only as the very first word; after the command it is handed on as one of the
    // command's own arguments. The count is tested before the comparison, so argv[next + 1] exists
    // whenever the branch is entered. A lone --app-path with no folder fails that test, is then
    // looked up as a command, is not in the table, and leads to the usage text.
    if (next + 1 < argc && std::strcmp(argv[next], "--app-path") == 0) {
        // Replaces the default folder before run creates the resources, so no lookup through them
        // happens under the old one.
        norv::PathMacros::set_app_folder(norv::String(argv[next + 1]));
        next += 2;
    }
    // The bound is checked first because argv[argc] is a null pointer, from which no std::string
    // key can be made. With no command word, as in "--app-path D" alone where next reaches 3 and
    // argc is 3, the result is the same end iterator as for an unknown name, and one test below
    // covers both.
    const auto command = next < argc ? commands.find(argv[next]) : commands.end();
    if (command == commands.end()) {
        // Printed with fputs, so the text is written as it stands and a percent sign added to it
        // would not be read as a format.
        std::fputs(usage, stderr);
        // Returns before run, so a mistyped command starts neither the log nor the resources.
        return 2;
    }
    // Copies the words behind the command into a new list, so commands count their arguments from
    // 0 and do not see their own name. When the command is the last word both ends of the range
    // are equal and the list is empty, which a command has to accept or refuse itself: levels then
    // prints without recording, while levelfile ends in its usage. The list is a temporary that
    // lives until run returns, long enough for the reference the command receives.
    return run(command->second, quobble_tool::Arguments(argv + next + 1, argv + argc));
}
