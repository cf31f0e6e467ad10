# Copies an installed file into the generated content:
# cmake -DSOURCE=<file> -DPACKAGE=<debian package> -DTARGET=<file> -P copy.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${SOURCE}")
  message(FATAL_ERROR "content: ${SOURCE} is missing: install the Debian package ${PACKAGE} (tools/setup.sh does)")
endif()
configure_file("${SOURCE}" "${TARGET}" COPYONLY)
