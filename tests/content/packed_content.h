#pragma once
// The built data.pak as the game reads it: the engine's log, the archive as
// the resource root, and the background loader the picture loader needs.

#include <memory>

#include "names_table.h"
#include "norv/resource/active_multithreaded.h"
#include "norv/resource/zip_source.h"

namespace norv::testing_support {

class PackedContent : public resource::ActiveMultithreaded::Creator {
public:
    PackedContent()
        : logs::Creator(String()),
          resource::Creator([] { return std::make_unique<resource::ZipSource>(FilesystemString(NORV_DATA_PAK, false)); })
    {
    }

    const std::vector<TableEntry> table = read_names_table(NORV_CONTENT_TABLE);
};

} // namespace norv::testing_support
