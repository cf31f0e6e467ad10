// A level file as the game loads it: frame, parameters and records in world
// units, and how the chances grow turn by turn.

#include <cstdio>
#include <optional>
#include <string>

#include "level_commands.h"
#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/play/level_loader.h"

namespace quobble_tool {

namespace {

// Does not return, so a check that calls it needs no return of its own, and the value tested is
// known to be good on the lines after it.
[[noreturn]] void usage()
{
    throw norv::Gluck("quobble_tool::levelfile_command", "usage: levelfile NAME [--grow N]");
}

struct Options {
    std::string name;
    int grow = 0;
};

// Takes NAME and --grow in either order. A repeated --grow replaces the earlier count, while a
// second name ends in usage(). A --grow standing last has no number to read; it falls past the
// first branch, is refused as a name for its leading dashes, and ends in usage() too.
Options read_options(const Arguments& arguments)
{
    Options options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--grow" && i + 1 < arguments.size()) {
            // The increment steps over the number, so the loop does not meet it again and take it
            // for the name.
            const std::optional<int> count = ParseWholeInt(norv::String(arguments[++i].c_str()));
            // Zero passes and is the same as leaving the option out: no grow lines.
            if (!count || *count < 0)
                usage();
            options.grow = *count;
        } else if (options.name.empty() && !arguments[i].starts_with("--")) {
            options.name = arguments[i];
        } else {
            usage();
        }
    }
    if (options.name.empty())
        usage();
    return options;
}

std::string text(const norv::String& value)
{
    return {value.begin(), value.end()};
}

// Writes a space before each number and no newline, so it can follow a label or another rectangle
// on the same line. The caller ends the line.
void print_rectangle(const norv::math::Rect<float>& rectangle)
{
    std::printf(" %g %g %g %g", rectangle.x, rectangle.y, rectangle.width, rectangle.height);
}

void print_parameters(const LevelParameters& p)
{
    std::printf("param water-level %g\n", *p.water_level);
    std::printf("param water-rise %g\n", p.water_rise);
    std::printf("param water-up-time %g\n", p.water_up_time);
    std::printf("param water-down-time %g\n", p.water_down_time);
    std::printf("param water-up-transition-time %g\n", p.water_up_transition_time);
    std::printf("param maximum-shape-count %d\n", p.maximum_shape_count);
    std::printf("param linear-damping %d\n", p.linear_damping);
    std::printf("param initial-drop-count %d\n", p.initial_drop_count);
    std::printf("param parallel-star-count %d\n", p.parallel_star_count);
    std::printf("param star-goal %d\n", p.star_goal);
    std::printf("param level-energy %d\n", p.level_energy);
    std::printf("param mana-maximum %d\n", p.mana_maximum);
    std::printf("param bonus-colour-probability %g\n", p.bonus_colour_probability);
    std::printf("param soap-bubble-probability %g\n", p.soap_bubble_probability);
    std::printf("param rock-probability %g\n", p.rock_probability);
    std::printf("param fish-interval %g\n", p.fish_interval);
    std::printf("param three-colours %d\n", p.three_colours ? 1 : 0);
    std::printf("param lightning-disabled %d\n", p.lightning_disabled ? 1 : 0);
    std::printf("param achievements-disabled %d\n", p.achievements_disabled ? 1 : 0);
    std::printf("param bonus-colour-growth %g\n", p.bonus_colour_growth);
    std::printf("param rock-growth %g\n", p.rock_growth);
    std::printf("param gravity-point %g %g\n", p.gravity_point.x, p.gravity_point.y);
    std::printf("param gravity-point-strength %g\n", p.gravity_point_strength);
    std::printf("param background %d\n", p.background);
    std::printf("param gravity %g\n", p.gravity);
    std::printf("param field-rectangle");
    print_rectangle(p.field_rectangle);
    // The leading newline closes the field-rectangle line, which print_rectangle leaves open.
    std::printf("\nparam minimum-chain-length %d\n", p.minimum_chain_length);
    std::printf("param born-threshold %d\n", p.born_threshold);
}

// Asset names come last on shape and decoration lines, after the fields of fixed form.
void print_records(const LevelLoader& loader)
{
    for (const LevelLoader::ShapeRecord& shape : loader.GetShapes()) {
        std::printf("shape %g %g %s %s\n", shape.x, shape.y, text(shape.name.get_name()).c_str(),
                    text(shape.asset_name).c_str());
    }
    for (const LevelLoader::CannonRecord& cannon : loader.GetCannons()) {
        std::printf("cannon %s %g", text(cannon.name.get_name()).c_str(), cannon.weight);
        // Two rectangles in a row put eight numbers after the weight: x, y, width and height of
        // the source, then of the destination.
        print_rectangle(cannon.rectangle);
        print_rectangle(cannon.destination);
        std::printf("\n");
    }
    for (const LevelLoader::DecorationRecord& decoration : loader.GetDecorations()) {
        std::printf("decoration %g %g %g %g %g %s\n", decoration.x, decoration.y, decoration.scale_x,
                    decoration.scale_y, decoration.rotation, text(decoration.asset_name).c_str());
    }
}

} // namespace

int levelfile_command(const Arguments& arguments)
{
    const Options options = read_options(arguments);
    const LevelLoader loader(norv::FilesystemString(options.name.c_str(), true));
    const norv::math::Rect<float> frame = loader.GetFrame();
    std::printf("frame %g %g %g %g %g\n", frame.x, frame.y, frame.width, frame.height, loader.GetScale());
    print_parameters(loader.GetParameters());
    print_records(loader);
    // A copy, since Grow changes the values in place and the loader is const.
    LevelParameters growing = loader.GetParameters();
    for (int turn = 1; turn <= options.grow; ++turn) {
        // Growth adds up on the same copy, so the line "grow 3" shows the chances after three
        // calls, not after one call of triple size.
        growing.Grow();
        std::printf("grow %d %g %g\n", turn, growing.bonus_colour_probability, growing.rock_probability);
    }
    return 0;
}

} // namespace quobble_tool
