#pragma once
// The developer options at the front of the game's command line:
//   --app-path DIR     content from DIR/data.pak and below DIR
//   --desktop WxH      the desktop size the game reads
//   --script FILE      input from the script; a headless, repeatable run
//   --frames N         a headless run of N frames
//   --png-every K DIR  frames K, 2K, ... written to DIR as PNG files
//   --seed S           the headless run's random generator starts from S
// in any order, up to the first word that is none of them; that word and
// the rest, joined by single blanks, are the game's own command line. A
// command line of exactly "--help" or "-h" asks for the usage.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DeveloperOptions {
    std::string app_path;
    int desktop_width = 0;
    int desktop_height = 0;
    std::string script;
    int frames = 0;
    int png_every = 0;
    std::string png_folder;
    // None: the run's fixed start, the fake clock's first tick.
    std::optional<std::uint32_t> seed;
    std::string command_line;

    bool IsHeadless() const { return !script.empty() || frames > 0; }
    bool AsksForHelp() const { return command_line == "--help" || command_line == "-h"; }
};

// What "--help" prints: the options, the game's own words, the exit codes
// and where the game writes.
extern const char usage[];

// False with the reason in error when an option lacks its value or a value
// does not read.
bool ReadDeveloperOptions(const std::vector<std::string>& words, DeveloperOptions& options, std::string& error);
