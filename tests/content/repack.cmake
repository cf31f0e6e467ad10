# Packs the same files again into SCRATCH/data.pak and fails unless the bytes
# equal ARCHIVE's: cmake -DCONTENT=<folder> -DGENERATED=<folder> -DARCHIVE=<file>
# -DSCRATCH=<folder> -P repack.cmake
cmake_minimum_required(VERSION 3.25)
include("${CONTENT}/names.cmake")
content_table("${CONTENT}/names.table" table)
content_authored("${CONTENT}" FILES)
set(GENERATED_FILES ${table_files})
set(built "${ARCHIVE}")
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(ARCHIVE "${SCRATCH}/data.pak")
include("${CONTENT}/pack.cmake")
file(SHA256 "${built}" first)
file(SHA256 "${ARCHIVE}" second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "packing the same files twice gave different bytes: ${built} and ${ARCHIVE}")
endif()
file(REMOVE_RECURSE "${SCRATCH}")
