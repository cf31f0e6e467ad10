# Reads a names table as the build does: cmake -DCONTENT=<folder> -DTABLE=<file> -P read_table.cmake
cmake_minimum_required(VERSION 3.25)
include("${CONTENT}/names.cmake")
content_table("${TABLE}" table)
