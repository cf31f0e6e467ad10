#pragma once
// The entries of a zip archive, each read whole into memory when opened, in
// a buffer of its stated size once that size is taken.
// Entry names have no leading "/": the leading slashes of a name are dropped
// before the lookup, which is exact and case-sensitive. Safe to open from
// several threads at once.

#include <memory>

#include "norv/resource/source.h"

namespace norv::resource {

class ZipSource : public Source {
public:
    // A missing archive holds nothing: every open answers null. So does an
    // archive that exists but cannot be read as a zip, after one log line
    // naming it and the reason.
    explicit ZipSource(const FilesystemString& path);
    ~ZipSource() override;

    // An archive cannot list.
    bool list(Lister& lister, const FilesystemString& folder) override;
    // An entry whose bytes cannot all be read (damaged data, a size that
    // disagrees with the archive's directory) throws GluckBadResource naming
    // the entry.
    std::unique_ptr<Resource> open(const FilesystemString& name) override;
    // An entry stated larger than max_size is refused before it is read.
    std::unique_ptr<Resource> open_within(const FilesystemString& name, int max_size) override;

private:
    struct Rep;
    std::unique_ptr<Rep> rep_;
};

} // namespace norv::resource
