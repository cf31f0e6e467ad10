/*
 * Builds the chain that application resources are read from: first the archive data.pak under the
 * application path is added, then the loose files below that path. Each goes into a
 * LocaleFolderSource of its own.
 */
#include "quobble/app/resource_configuration.h"

#include "norv/resource/resource_manager.h"
#include "norv/resource/source_chain.h"
#include "norv/resource/zip_source.h"
#include "quobble/app/locale_folder_source.h"

std::unique_ptr<norv::resource::Source> ResourceConfiguration()
{
    using namespace norv::resource;
    auto chain = std::make_unique<SourceChain>();
    chain->add(wrap(std::make_unique<LocaleFolderSource>(),
                    std::make_unique<ZipSource>(norv::FilesystemString("%app_path%/data.pak", true))));
    chain->add(wrap(std::make_unique<LocaleFolderSource>(),
                    wrap(make_prefix_source(norv::FilesystemString("%app_path%/", true)), make_file_source())));
    return chain;
}
