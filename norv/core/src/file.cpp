/*
 * Wraps a C stream for binary reading, writing and appending, and offers path operations on the
 * file system. Write mode is a save in two stages: the constructor opens the target's name plus
 * ".tmp", and close() syncs that file and renames it over the target, so the old content stays
 * until the new one is complete. The destructor closes as well, or drops the save while an
 * exception unwinds the stack. A failed open leaves file_ null, which reads and writes answer with
 * 0.
 */
#include "norv/core/file.h"

#include <cerrno>
#include <climits>
#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace norv {

namespace {

std::string text_of(const String& text)
{
    return std::string(text.data(), text.size());
}

int clamp_to_int(long long value)
{
    // A negative value, as from a failed query, becomes 0, and 3000000000 becomes INT_MAX where
    // int has 32 bits.
    if (value < 0)
        return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

const char* fopen_mode(int mode)
{
    switch (mode) {
    case File::read_mode:
        return "rb";
    case File::write_mode:
        return "wb";
    case File::append_mode:
        return "ab";
    }
    // The constructor treats an unknown mode like an empty name and opens nothing.
    return nullptr;
}

// Files are also written before the log exists.
void log_failed_save(const String& path, const String& why)
{
    // The destructor can get here through close(), and an exception leaving it could end the
    // program, so a Gluck from the log stops here.
    try {
        logs::log() << logs::error << "norv::File::close: could not save "
                    << (path.empty() ? String("a file without a name") : path)
                    << (why.empty() ? String() : " (" + why + ")") << "\n";
    } catch (const Gluck&) {
    }
}

String temporary_of(const String& path)
{
    return path + ".tmp";
}

} // namespace

// The count of exceptions in flight is noted for the destructor. A File opened during unwinding
// starts at 1 and still sees 1 when it closes normally, so its save is kept.
File::File(const FilesystemString& path, int mode) : exceptions_at_open_(std::uncaught_exceptions())
{
    const char* how = fopen_mode(mode);
    std::string name = text_of(path.get_text());
    if (mode == write_mode) {
        // Even a save that cannot start is reported by close().
        saving_ = true;
        // The path as given, so a failure before the link is resolved still has a name to report.
        target_ = path.get_text();
    }
    // An empty path (a name that failed to convert, say) names no file: not
    // even "<path>.tmp", which would be ".tmp" in the working folder.
    if (how == nullptr || name.empty()) {
        failure_ = "no file named";
        return;
    }
    if (mode == read_mode) {
        std::string why;
        file_ = platform::open_regular_file(name, why);
        failure_ = String(why.c_str());
        return;
    }
    if (mode == write_mode) {
        // A folder that could not be made is not reported here; it shows as a failed fopen below.
        create_folders(path);
        const std::optional<std::string> target = platform::write_target(name);
        if (!target) {
            failure_ = "a link to no regular file";
            return;
        }
        target_ = String(target->c_str());
        // Built from the resolved target, so both names lie in the same folder and the rename
        // stays within it.
        name = text_of(temporary_of(target_));
    }
    // Append mode arrives with the name unchanged and writes into the file directly, with no
    // temporary stage.
    file_ = std::fopen(name.c_str(), how);
    if (file_ == nullptr)
        failure_ = String(std::error_code(errno, std::generic_category()).message().c_str());
}

File::~File()
{
    // Unwinding means the save stopped halfway: the old file stays.
    if (saving_ && std::uncaught_exceptions() > exceptions_at_open_)
        drop_save();
    else
        close();
}

bool File::close()
{
    // A second close() returns true even if the first failed, so the first result is the one to
    // check.
    if (saving_)
        return finish_save();
    if (file_ == nullptr)
        return true;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return closed;
}

bool File::finish_save()
{
    // Cleared first, so the destructor does not run the save again after an explicit close().
    saving_ = false;
    const String temporary = temporary_of(target_);
    bool saved = file_ != nullptr;
    if (saved) {
        // The sync comes before the rename, so the target's name does not pass to content still
        // waiting to be written.
        saved = !write_failed_ && platform::sync_file(file_) && !std::ferror(file_);
        // fclose stands on the left so that it runs even when saved is already false; with the
        // operands swapped, a failed save would keep the file open.
        saved = std::fclose(std::exchange(file_, nullptr)) == 0 && saved;
        saved = saved && platform::rename_file(text_of(temporary), text_of(target_));
        if (!saved)
            platform::remove_file(text_of(temporary));
    }
    if (!saved)
        log_failed_save(target_, failure_);
    return saved;
}

void File::drop_save()
{
    saving_ = false;
    // With no open file, a file under the temporary name is not this save's and is left alone.
    if (file_ != nullptr) {
        std::fclose(std::exchange(file_, nullptr));
        platform::remove_file(text_of(temporary_of(target_)));
    }
}

bool File::flush()
{
    return file_ != nullptr && std::fflush(file_) == 0;
}

int File::read(char* buffer, int count)
{
    if (file_ == nullptr || count <= 0)
        return 0;
    // Fewer bytes than count mean the end of the file or an error; the two are not told apart.
    return static_cast<int>(std::fread(buffer, 1, static_cast<std::size_t>(count), file_));
}

int File::write(const char* buffer, int count)
{
    if (file_ == nullptr || count <= 0)
        return 0;
    const std::size_t written = std::fwrite(buffer, 1, static_cast<std::size_t>(count), file_);
    // Remembered, so finish_save() refuses the rename even if later writes succeed and the caller
    // ignores this count.
    if (written != static_cast<std::size_t>(count))
        write_failed_ = true;
    return static_cast<int>(written);
}

int File::skip(int count)
{
    if (file_ == nullptr)
        return 0;
    const long long before = platform::file_position(file_);
    if (before < 0)
        return 0;
    // Returns the distance really moved: from position 10, skip(-25) aims at -15, stops at 0 and
    // gives -10.
    const long long target = before + count;
    platform::set_file_position(file_, target < 0 ? 0 : target);
    const long long after = platform::file_position(file_);
    return after < 0 ? 0 : static_cast<int>(after - before);
}

int File::get_size()
{
    return file_ == nullptr ? 0 : clamp_to_int(platform::file_size(file_));
}

int File::get_position()
{
    return file_ == nullptr ? 0 : clamp_to_int(platform::file_position(file_));
}

void File::set_position(int position)
{
    if (file_ != nullptr)
        platform::set_file_position(file_, position < 0 ? 0 : position);
}

bool File::exists(const FilesystemString& path)
{
    return platform::exists(text_of(path.get_text()));
}

bool File::remove(const FilesystemString& path)
{
    return platform::remove_file(text_of(path.get_text()));
}

bool File::rename(const FilesystemString& from, const FilesystemString& to)
{
    return platform::rename_file(text_of(from.get_text()), text_of(to.get_text()));
}

bool File::create_folders(const FilesystemString& path)
{
    const String& text = path.get_text();
    String::size_type start = 0;
    String::size_type end = 0;
    path.first_component(start, end);
    while (start != String::npos) {
        // The folder so far is the whole text up to the component's end, so
        // a leading "/" stays in it.
        const String::size_type folder_end = end;
        // Looked up before creating anything, because the last component is taken for the file's
        // name: "a/b/c.txt" creates "a" and "a/b".
        path.next_component(start, end);
        if (start != String::npos)
            platform::create_folder(std::string(text.data(), folder_end));
    }
    return true;
}

} // namespace norv
