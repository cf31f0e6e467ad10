#pragma once
// A game data file read whole and parsed as an XML document.

#include <memory>

#include "norv/core/filesystem_string.h"
#include "norv/xml/parser/document.h"

// Throws norv::GluckBadResource naming the file, with where as the place,
// when no source has it, it cannot be read whole, or it is not a document
// the parser accepts. The root of the answer is never null.
std::unique_ptr<norv::xml::parser::Document> LoadXmlFile(const norv::FilesystemString& name, const char* where);

// The same, but null when no source has the file.
std::unique_ptr<norv::xml::parser::Document> LoadOptionalXmlFile(const norv::FilesystemString& name,
                                                                 const char* where);
