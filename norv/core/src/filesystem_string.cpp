/*
 * Holds a path as normalized text with its case setting and a macro length. Text comes in through
 * the constructors or operator+, and normalize() passes it to one PathMacros instance shared by
 * the path objects. Every constructor joins that instance and the destructor leaves it, so a new
 * constructor must keep the pair balanced. first_component() and next_component() walk the text by
 * index, with npos as the end.
 */
#include "norv/core/filesystem_string.h"

#include "norv/core/code_page.h"
#include "norv/core/path_macros.h"
#include "norv/core/shared_instance.h"

namespace norv {

namespace {

// Paths are made on the loader thread as well as the main thread.
constinit SharedInstance<PathMacros> macros;

String narrow_or_empty(const WString& text)
{
    // to_narrow() clears its output before converting, so a failure gives empty text.
    String narrow;
    convert::to_narrow(text, narrow);
    return narrow;
}

// Where the component starting at start ends: at the next slash, else at the
// end of the text (before a final slash).
String::size_type component_end(const String& text, String::size_type start)
{
    const String::size_type slash = text.find("/", start + 1, 1);
    if (slash != String::npos)
        return slash;
    return text[text.size() - 1] == '/' ? text.size() - 1 : text.size();
}

} // namespace

FilesystemString::FilesystemString() : lower_case_(true)
{
    macros.join();
}

FilesystemString::FilesystemString(const String& text, bool lower_case) : text_(text), lower_case_(lower_case)
{
    macros.join();
    try {
        normalize();
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the join is
        // undone by hand.
        macros.leave();
        throw;
    }
}

FilesystemString::FilesystemString(const char* text, bool lower_case) : FilesystemString(String(text), lower_case)
{
}

FilesystemString::FilesystemString(const WString& text, bool lower_case)
    : FilesystemString(narrow_or_empty(text), lower_case)
{
}

FilesystemString::FilesystemString(const FilesystemString& other)
    : text_(other.text_), lower_case_(other.lower_case_), macro_length_(other.macro_length_)
{
    macros.join();
}

FilesystemString& FilesystemString::operator=(const FilesystemString& other)
{
    // Both objects have joined already, so assignment neither joins nor leaves.
    text_ = other.text_;
    lower_case_ = other.lower_case_;
    macro_length_ = other.macro_length_;
    return *this;
}

FilesystemString::~FilesystemString()
{
    macros.leave();
}

void FilesystemString::normalize()
{
    text_ = macros.get().normalize(text_, lower_case_, macro_length_);
}

void FilesystemString::first_component(String::size_type& start, String::size_type& end) const
{
    if (text_.empty() || text_ == "/") {
        start = end = String::npos;
        return;
    }
    start = text_[0] == '/' ? 1 : 0;
    end = component_end(text_, start);
}

void FilesystemString::next_component(String::size_type& start, String::size_type& end) const
{
    // Also covers a final slash: in "a/b/" the component "b" ends at 3, and 3 + 1 reaches the size
    // of 4.
    if (end == String::npos || end + 1 >= text_.size()) {
        start = end = String::npos;
        return;
    }
    start = end + 1;
    end = component_end(text_, start);
}

FilesystemString operator+(const FilesystemString& path, const String& tail)
{
    FilesystemString result(path);
    result.text_ += tail;
    // The tail is raw text, so the joined whole is normalized again under the path's own case
    // setting.
    result.normalize();
    return result;
}

bool operator==(const FilesystemString& a, const FilesystemString& b)
{
    // Only the text counts; the case setting plays no part.
    return a.get_text() == b.get_text();
}

bool operator<(const FilesystemString& a, const FilesystemString& b)
{
    return a.get_text() < b.get_text();
}

} // namespace norv
