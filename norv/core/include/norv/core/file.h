#pragma once
// Files on disk through stdio. Counts and positions are ints: a larger file
// reports INT_MAX. A file that cannot be opened is closed and answers 0
// everywhere; nothing here throws.
//
// Reading (mode 0) opens only a regular file: a folder, a pipe or a device
// is refused at once rather than waited on.
//
// Writing (mode 1) goes to "<path>.tmp", which replaces the file only when
// it is closed after every byte was written, so a crash, a full disk or an
// exception during a save leaves the old file whole. A link is written
// through: the file it leads to is replaced in its own folder, so link and
// file never part; a link to no regular file is not written.

#include <cstdio>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"

namespace norv {

class File {
public:
    static constexpr int read_mode = 0;   // "rb"
    static constexpr int write_mode = 1;  // "wb", after making the path's folders
    static constexpr int append_mode = 2; // "ab", made when missing

    File(const FilesystemString& path, int mode);
    // Closes, which puts a written file in place; when reached by an
    // exception unwinding, the save is incomplete and the written file is
    // dropped instead.
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool is_open() const { return file_ != nullptr; }
    // Why the file is not open, in a few words; empty once it is.
    const String& get_failure() const { return failure_; }
    // False when a file opened for writing could not be saved, also when it
    // could not even be opened (or its path is empty): the failure is logged,
    // the temporary file removed and the old file left as it was.
    bool close();
    bool flush();

    int read(char* buffer, int count);
    int write(const char* buffer, int count);
    // Moves by count bytes, backwards for a negative count but never before
    // the first byte; returns the distance moved.
    int skip(int count);
    // Keeps the position.
    int get_size();
    int get_position();
    void set_position(int position);

    // Whether anything has that name: a file, a folder, a link (also one
    // that leads nowhere), a pipe.
    static bool exists(const FilesystemString& path);
    static bool remove(const FilesystemString& path);
    // Replaces anything at the destination in one step.
    static bool rename(const FilesystemString& from, const FilesystemString& to);
    // Makes every folder of the path, outermost first: for a/b/c/file.txt the
    // folders a, a/b and a/b/c, never the last component itself. An absolute
    // path stays absolute. Existing folders are no error; answers true.
    static bool create_folders(const FilesystemString& path);

private:
    bool finish_save();
    void drop_save();

    std::FILE* file_ = nullptr;
    // Where a written file goes when it is closed.
    String target_;
    String failure_;
    // Opened for writing and not closed yet.
    bool saving_ = false;
    bool write_failed_ = false;
    // Exceptions in flight when the file was opened: more of them in the
    // destructor mean it is reached by unwinding.
    int exceptions_at_open_;
};

} // namespace norv
