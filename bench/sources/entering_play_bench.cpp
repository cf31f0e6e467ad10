// Entering play, headless on the build's data.pak: from the level map, the
// game screen built with Standard level 1 (its screen file, scene, controls,
// level file, shapes, decorations, HUD, tutorial and their pictures) up to
// the end of its first frame drawn on the recording device. Against it, in
// the same run, the files it names read from data.pak and parsed or decoded
// once each: every XML document through libxml2 and every PNG picture
// through libpng (font faces only read). The files are those the game
// screen's file, the level file and the tutorial name, followed through the
// files they name, and the creatures' and links' folders, whose names the
// code builds. Entering play may take at most four times the reading.
// "peak_rss" is the process's peak resident memory in bytes.

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <png.h>
#include <zip.h>

#include "game/root.h"
#include "game/screen_manager.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "norv/lib3d/hard/recording/listed_hardware.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/quobble_application.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"

namespace {

constexpr double step = 1.0 / 64;
const std::string archive_path = std::string(QUOBBLE_PROGRAM_DIR) + "/data.pak";

// The recording device in place of the OpenGL runtime, which then offers
// no device: what is measured is the game's own work, not a driver's
// uploads and shader compiles.
class Game : public QuobbleApplication, public virtual norv::lib3d::hard::recording::ListedHardware {
public:
    Game()
        : norv::logs::Creator(norv::String("bench")),
          norv::resource::Creator(ResourceConfiguration),
          norv::lib3d::hard::directx8::Creator(nullptr),
          norv::WindowCreator(960, 640, false),
          norv::input::hard::windows::Creator(true, true),
          ListedHardware("bench", {{"No (Window mode)", "960", "640", "None"}}),
          QuobbleApplication(norv::String("QuobbleBench"), norv::String("-nofullscreen"))
    {
    }

    // One step, every picture asked for realised, then the frame drawn; the
    // device forgets the frame's drawings, as a display would.
    void Frame()
    {
        finish_realising();
        update(step);
        finish_realising();
        render();
        get_listed_hardware().clear_drawings();
    }

    // Leaves as the game's screens do: the screen left is replaced, not kept.
    void Leave(const char* exit_name)
    {
        GetRoot()->GetScreenManager().ExitReplacing(norv::String(exit_name), false);
        Frame();
    }
};

// The build's content, a profile folder of the run's own, and the game on
// its level map; made once and kept to the process's end, as the game's
// singletons are.
class Stage {
public:
    static Stage& Get()
    {
        static Stage& stage = *new Stage;
        return stage;
    }

    // Standard level 1 entered from the map and its first frame drawn.
    void EnterPlay()
    {
        CurrentLevelProfile = &PlayerManager::Instance().GetCurrentPlayer().GetLevels().GetLevelProfile(1);
        game_->Leave("Game");
    }
    void BackToMap() { game_->Leave("Menu"); }

    std::string Current() const
    {
        const norv::String& backend =
            game_->GetRoot()->GetScreenManager().GetCurrentScreen()->GetImpl().GetBackendClass();
        return std::string(backend.data(), backend.size());
    }

private:
    Stage()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("XDG_DATA_HOME", data_.path().c_str(), 1);
        norv::PathMacros::set_app_folder(norv::String(QUOBBLE_PROGRAM_DIR));
        game_ = std::make_unique<Game>();
        game_->Initialize(PickGameDefinition());
        game_->Frame();
        for (const char* exit_name : {"Exit", "Continue", "Game"})
            game_->Leave(exit_name);
        if (Current() != "LevelSelectScreen")
            throw std::runtime_error("the level map is not current: " + Current());
    }

    norv::testing_support::TempFolder data_;
    std::unique_ptr<Game> game_;
};

// data.pak through libzip.
class Archive {
public:
    Archive() : zip_(zip_open(archive_path.c_str(), ZIP_RDONLY, nullptr))
    {
        if (zip_ == nullptr)
            throw std::runtime_error("cannot open " + archive_path);
    }
    ~Archive() { zip_close(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    bool Has(const std::string& name) const { return zip_name_locate(zip_, name.c_str(), 0) >= 0; }

    std::string Read(const std::string& name) const
    {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen(zip_, name.c_str(), 0);
        if (file == nullptr || zip_stat(zip_, name.c_str(), 0, &stat) != 0)
            throw std::runtime_error("cannot read " + name);
        std::string bytes(stat.size, '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        if (read != static_cast<zip_int64_t>(bytes.size()))
            throw std::runtime_error("short read of " + name);
        return bytes;
    }

    std::vector<std::string> Below(const std::string& folder) const
    {
        std::vector<std::string> names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip_, 0); ++i) {
            const std::string name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
            if (name.starts_with(folder) && name.back() != '/')
                names.push_back(name);
        }
        return names;
    }

private:
    zip_t* zip_;
};

bool IsPicture(const std::string& name)
{
    return name.ends_with(".png");
}

// Font faces and sounds are read as they are; every other file is XML.
bool IsRaw(const std::string& name)
{
    return name.ends_with(".ttf") || name.ends_with(".wav") || name.ends_with(".mp3") || name.ends_with(".xm");
}

xmlDocPtr ParseXml(const std::string& bytes, const std::string& name)
{
    xmlDocPtr document = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name.c_str(), nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
    if (document == nullptr)
        throw std::runtime_error("cannot parse " + name);
    return document;
}

// The archive's file an attribute names, as the game looks it up: as it
// is or with its kind's extension; empty if none.
std::string Named(const Archive& archive, const std::string& value)
{
    for (const char* extension : {"", ".png", ".atlas", ".anim", ".scene", ".xml", ".font", ".symdict"})
        if (archive.Has(value + extension))
            return value + extension;
    return {};
}

void CollectNamed(const Archive& archive, xmlNodePtr node, std::vector<std::string>& found)
{
    for (; node != nullptr; node = node->next) {
        for (xmlAttrPtr attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            const std::string named = Named(archive, reinterpret_cast<const char*>(value));
            xmlFree(value);
            if (!named.empty())
                found.push_back(named);
        }
        CollectNamed(archive, node->children, found);
    }
}

// The files entering play reads, each once.
std::vector<std::string> FilesOfPlay(const Archive& archive)
{
    std::set<std::string> seen;
    std::vector<std::string> pending{"data/game/game.screen", "data/levels/levels.list", "data/levels/std01.xml",
                                     "data/tutorials/std01.tutorial"};
    for (const char* folder : {"data/monsters/", "data/shapes/"})
        for (const std::string& name : archive.Below(folder))
            pending.push_back(name);
    while (!pending.empty()) {
        const std::string name = pending.back();
        pending.pop_back();
        if (!seen.insert(name).second || IsPicture(name) || IsRaw(name))
            continue;
        xmlDocPtr document = ParseXml(archive.Read(name), name);
        CollectNamed(archive, xmlDocGetRootElement(document), pending);
        xmlFreeDoc(document);
    }
    return {seen.begin(), seen.end()};
}

void DecodePng(const std::string& bytes, const std::string& name)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw std::runtime_error("cannot decode " + name);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        throw std::runtime_error("cannot decode " + name);
    benchmark::DoNotOptimize(pixels.data());
}

void CountPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss"] = static_cast<double>(usage.ru_maxrss) * 1024;
}

// Leaving play releases the game screen's pictures, so every entry reads and
// realises them again; the first also meets what the process does once (the
// fonts' first glyphs). "first_entry" is that first one's time in seconds.
double FirstEntry(Stage& stage)
{
    static const double seconds = [&stage] {
        const auto start = std::chrono::steady_clock::now();
        stage.EnterPlay();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        stage.BackToMap();
        return took.count();
    }();
    return seconds;
}

void BM_EnteringPlay(benchmark::State& state)
{
    Stage& stage = Stage::Get();
    const double first = FirstEntry(stage);
    for (auto _ : state) {
        stage.EnterPlay();
        state.PauseTiming();
        if (stage.Current() != "GameScreen")
            state.SkipWithError("the game screen is not current");
        stage.BackToMap();
        state.ResumeTiming();
    }
    state.counters["first_entry"] = first;
    CountPeakMemory(state);
}
BENCHMARK(BM_EnteringPlay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadingItsFiles(benchmark::State& state)
{
    const Archive archive;
    const std::vector<std::string> files = FilesOfPlay(archive);
    std::size_t pictures = 0;
    for (auto _ : state) {
        pictures = 0;
        for (const std::string& name : files) {
            const std::string bytes = archive.Read(name);
            if (IsPicture(name)) {
                DecodePng(bytes, name);
                ++pictures;
            } else if (IsRaw(name)) {
                benchmark::DoNotOptimize(bytes.data());
            } else {
                xmlFreeDoc(ParseXml(bytes, name));
            }
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["pictures"] = static_cast<double>(pictures);
    CountPeakMemory(state);
}
BENCHMARK(BM_ReadingItsFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
