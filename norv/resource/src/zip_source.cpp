#include "norv/resource/zip_source.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <string>
#include <vector>

#include <zip.h>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/resource/memory_resource.h"

namespace norv::resource {

namespace {

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

constexpr zip_uint64_t stated_fields = ZIP_STAT_INDEX | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
// Deflate expands its input at most 1032 times; the slack covers the few
// bytes of framing of a tiny stream.
constexpr zip_uint64_t deflate_expansion = 1032;
constexpr zip_uint64_t deflate_slack = 64;

String error_text(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    String text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Why a stated size is refused before anything is read, or null. A stored
// entry holds its bytes as they are; deflate expands at most 1032 times.
// Other methods can expand far more (a few hundred bytes of bzip2 unpack to
// 200 MB), which no content needs: they get deflate's budget.
const char* size_refusal(const zip_stat_t& stat)
{
    const char* const impossible = "the archive states an impossible size for the entry";
    if ((stat.valid & stated_fields) != stated_fields || stat.size > INT_MAX)
        return impossible;
    if (stat.comp_method == ZIP_CM_STORE)
        return stat.size <= stat.comp_size ? nullptr : impossible;
    if (stat.size <= std::min<zip_uint64_t>(stat.comp_size, INT_MAX) * deflate_expansion + deflate_slack)
        return nullptr;
    return stat.comp_method == ZIP_CM_DEFLATE ? impossible : "the entry expands more than 1032 times";
}

// A source can be made before any log exists.
void log_unreadable(const String& path, const String& reason)
{
    try {
        logs::log() << logs::error << "Could not open the archive " << path << ": " << reason
                    << "; its entries are looked for in the next source\n";
    } catch (const Gluck&) {
    }
}

std::string entry_name(const String& name)
{
    // Entry names have no leading slash, and "//" counts as one.
    String::size_type start = 0;
    while (start < name.size() && name[start] == '/')
        ++start;
    return std::string(name.data() + start, name.size() - start);
}

} // namespace

struct ZipSource::Rep {
    String path;
    // libzip handles are not thread-safe; the loader thread and the window
    // thread open entries at the same time.
    std::mutex mutex;
    zip_t* archive = nullptr;

    std::vector<char> read_entry(const zip_stat_t& stat, const FilesystemString& name, int max_size);
    [[noreturn]] void fail(const String& reason, const FilesystemString& name) const;
};

ZipSource::ZipSource(const FilesystemString& path) : rep_(std::make_unique<Rep>())
{
    rep_->path = path.get_text();
    int error = ZIP_ER_OK;
    rep_->archive = zip_open(std::string(rep_->path.data(), rep_->path.size()).c_str(),
                             ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // A damaged archive (an update cut short, an empty file) must not stop
    // the game while the folder still holds every file: it holds nothing.
    if (rep_->archive == nullptr && error != ZIP_ER_NOENT)
        log_unreadable(rep_->path, error_text(error));
}

ZipSource::~ZipSource()
{
    if (rep_->archive != nullptr)
        zip_discard(rep_->archive);
}

bool ZipSource::list(Lister&, const FilesystemString&)
{
    return false;
}

std::unique_ptr<Resource> ZipSource::open(const FilesystemString& name)
{
    return open_within(name, max_resource_bytes);
}

std::unique_ptr<Resource> ZipSource::open_within(const FilesystemString& name, int max_size)
{
    if (rep_->archive == nullptr)
        return nullptr;
    const std::string entry = entry_name(name.get_text());
    const std::lock_guard lock(rep_->mutex);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(rep_->archive, entry.c_str(), ZIP_FL_UNCHANGED, &stat) != 0)
        return nullptr;
    return std::make_unique<MemoryResource>(rep_->read_entry(stat, name, max_size));
}

std::vector<char> ZipSource::Rep::read_entry(const zip_stat_t& stat, const FilesystemString& name, int max_size)
{
    if (const char* refusal = size_refusal(stat))
        fail(refusal, name);
    if (stat.size > static_cast<zip_uint64_t>(std::max(max_size, 0)))
        refuse_size(name, max_size);
    const Entry file(zip_fopen_index(archive, stat.index, 0));
    if (!file)
        fail(zip_strerror(archive), name);

    // The stated size is a claim, but one bounded by the caller's size and
    // the method's expansion: taking it whole at once costs no more than
    // growing a buffer towards it.
    std::vector<char> bytes(stat.size);
    std::size_t had = 0;
    while (had < bytes.size()) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + had, bytes.size() - had);
        if (read < 0)
            fail(zip_file_strerror(file.get()), name);
        if (read == 0)
            fail("the entry is shorter than the archive's directory says", name);
        had += static_cast<std::size_t>(read);
    }
    // Only a read that reaches the end of the entry checks its CRC.
    char extra = 0;
    const zip_int64_t beyond = zip_fread(file.get(), &extra, 1);
    if (beyond < 0)
        fail(zip_file_strerror(file.get()), name);
    if (beyond > 0)
        fail("the entry is longer than the archive's directory says", name);
    return bytes;
}

void ZipSource::Rep::fail(const String& reason, const FilesystemString& name) const
{
    throw GluckBadResource("norv::resource::ZipSource::open", "cannot read the entry from " + path + ": " + reason,
                           name);
}

} // namespace norv::resource
