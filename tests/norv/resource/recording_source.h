#pragma once
// A source over names held in memory that records every name it is asked.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "norv/resource/memory_resource.h"
#include "norv/resource/source.h"

namespace norv::testing_support {

using Names = std::vector<std::string>;

class RecordingSource : public resource::Source {
public:
    using Contents = std::map<std::string, std::string>;

    explicit RecordingSource(Contents contents = {}) : contents_(std::move(contents)) {}

    bool list(resource::Lister&, const FilesystemString&) override { return false; }
    std::unique_ptr<resource::Resource> open(const FilesystemString& name) override
    {
        const std::string text(name.get_text().begin(), name.get_text().end());
        const std::lock_guard guard(mutex_);
        asked_.push_back(text);
        const auto found = contents_.find(text);
        if (found == contents_.end())
            return nullptr;
        return std::make_unique<resource::MemoryResource>(
            std::vector<char>(found->second.begin(), found->second.end()));
    }

    std::vector<std::string> asked() const
    {
        const std::lock_guard guard(mutex_);
        return asked_;
    }

private:
    const Contents contents_;
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
};

// Hands each open to a source that stays with the test, for roots and chains
// that own their sources.
class Forwarding : public resource::Source {
public:
    explicit Forwarding(resource::Source& target) : target_(target) {}
    bool list(resource::Lister& lister, const FilesystemString& folder) override
    {
        return target_.list(lister, folder);
    }
    std::unique_ptr<resource::Resource> open(const FilesystemString& name) override { return target_.open(name); }

private:
    resource::Source& target_;
};

} // namespace norv::testing_support
