#pragma once
// Resource names and file paths. Making one normalises its text: backslashes
// become slashes, the text is lower-cased when the flag asks for it (the value
// a leading path macro expands to keeps its case), one leading macro such as
// "%app_path%" is expanded, and doubled slashes collapse. A macro for a
// folder this machine lacks throws norv::Gluck.

#include "norv/core/basic_string.h"

namespace norv {

class FilesystemString {
public:
    FilesystemString();
    FilesystemString(const String& text, bool lower_case);
    FilesystemString(const char* text, bool lower_case);
    // UTF-16 text is converted to UTF-8 first.
    FilesystemString(const WString& text, bool lower_case);
    FilesystemString(const FilesystemString& other);
    FilesystemString& operator=(const FilesystemString& other);
    ~FilesystemString();

    const String& get_text() const { return text_; }
    bool is_lower_case() const { return lower_case_; }
    void normalize();

    // The path's components between slashes as [start, end) positions; a
    // finished walk answers String::npos for both.
    void first_component(String::size_type& start, String::size_type& end) const;
    void next_component(String::size_type& start, String::size_type& end) const;

private:
    friend FilesystemString operator+(const FilesystemString& path, const String& tail);

    String text_;
    bool lower_case_;
    // How many leading characters a macro expanded to: they keep their case
    // when the path is normalised again.
    String::size_type macro_length_ = 0;
};

// The path with the tail appended and normalised again.
FilesystemString operator+(const FilesystemString& path, const String& tail);
bool operator==(const FilesystemString& a, const FilesystemString& b);
bool operator<(const FilesystemString& a, const FilesystemString& b);

} // namespace norv
