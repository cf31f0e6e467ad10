#pragma once
// The game readers' targets: the engine's log and a resource root over
// memory that serves the input under the name the game reads, beside fixed
// files the reader may need, so each input goes through the game's own
// loader exactly as a file from the content would.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "norv/core/log.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"
#include "norv/resource/source.h"

namespace fuzz_support {

class GameFiles {
public:
    using Files = std::map<std::string, std::string>;

    GameFiles(std::string input_name, Files files) : input_name_(std::move(input_name)), files_(std::move(files)) {}

    // The file the reader takes next.
    void SetInput(const std::uint8_t* data, std::size_t size)
    {
        files_[input_name_].assign(reinterpret_cast<const char*>(data), size);
    }

private:
    class Served : public norv::resource::Source {
    public:
        explicit Served(const Files& files) : files_(files) {}
        bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
        std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString& name) override
        {
            const auto found = files_.find(std::string(name.get_text().begin(), name.get_text().end()));
            if (found == files_.end())
                return nullptr;
            return std::make_unique<norv::resource::MemoryResource>(
                std::vector<char>(found->second.begin(), found->second.end()));
        }

    private:
        const Files& files_;
    };

    const std::string input_name_;
    Files files_;
    norv::logs::Creator logs_{"fuzz"};
    norv::resource::Creator resources_{
        [this] { return std::unique_ptr<norv::resource::Source>(std::make_unique<Served>(files_)); }};
};

} // namespace fuzz_support
