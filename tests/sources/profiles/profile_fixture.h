#pragma once
// Player files in a profile folder of the test's own: XDG_DATA_HOME points
// into a fresh temporary folder for the test's length, and the program
// folder holds the profile fixture's level list and description file. The
// game sound is a silent one of the test's own.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_files.h"
#include "norv/core/scoped_variable.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"
#include "silent_sound.h"

using Bytes = std::string;

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A little-endian int32 as bytes.
inline Bytes Int32Bytes(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<char>(bits & 0xff), static_cast<char>((bits >> 8) & 0xff),
            static_cast<char>((bits >> 16) & 0xff), static_cast<char>((bits >> 24) & 0xff)};
}

// Before GameFiles, so that no path is made before the variable is set.
class DataHome {
protected:
    norv::testing_support::TempFolder data_;
    norv::testing_support::ScopedVariable data_home_{"XDG_DATA_HOME", data_.path()};
};

class ProfileFiles : public DataHome, public GameFiles {
protected:
    ProfileFiles()
    {
        for (const char* name : {"data/levels/levels.list", "data/achievements/achievements.xml"})
            Write(name, ReadFileBytes(std::string(QUOBBLE_PROFILE_FIXTURES "/") + name));
        Reset();
    }
    ~ProfileFiles() override { Reset(); }

    // Below the data home, as the game names it.
    static std::string Folder() { return "tervane/quobble/"; }
    std::string Path(const std::string& name) const { return data_ / (Folder() + name); }
    Bytes ReadProfile(const std::string& name) const { return data_.read(Folder() + name); }
    void WriteProfile(const std::string& name, const Bytes& bytes) const { data_.write(Folder() + name, bytes); }
    bool HasProfile(const std::string& name) const { return data_.exists(Folder() + name); }

    // A file made by the golden script.
    static Bytes Golden(const std::string& name) { return ReadFileBytes(std::string(QUOBBLE_PROFILE_GOLDEN "/") + name); }

    static void Reset()
    {
        PlayerManager::Reset();
        Balance::Reset();
    }

private:
    SilentSound sound_;
};
