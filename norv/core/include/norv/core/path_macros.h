#pragma once
// The path macros ("%app_path%", "%local_appdata%", ...) with the folders they
// stand for, and the pieces of a path's text.

#include <map>

#include "norv/core/basic_string.h"

namespace norv {

class PathMacros {
public:
    // Reads every folder the macros stand for.
    PathMacros();

    // Backslashes become slashes; with lower_case the text is lower-cased
    // (ASCII letters only); a macro at the very start is replaced by its
    // value, which keeps its case; a slash that follows another is dropped,
    // except that the first two characters are never merged ("//server").
    // A macro whose folder this machine lacks (no home folder, say) throws
    // norv::Gluck.
    String normalize(const String& text, bool lower_case) const;
    // The same for a text whose first `kept` characters are an expanded value
    // already: they keep their case and no macro is expanded again. Afterwards
    // kept is the length of the result's leading expanded value (0 for none).
    String normalize(const String& text, bool lower_case, String::size_type& kept) const;

    // The folder "%app_path%" stands for in tables made from now on, in place
    // of the running program's folder: for tools that read another program's
    // content. Call it before any path exists; empty restores the default.
    static void set_app_folder(const String& folder);

    // Up to and including the last "/"; empty when there is none.
    static String get_folder(const String& text);
    // After the last "/"; the whole text when there is none.
    static String get_file_name(const String& text);
    // Before the last "."; empty when there is none.
    static String remove_extension(const String& text);

private:
    std::map<String, String> values_;
};

} // namespace norv
