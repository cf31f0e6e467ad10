#include "norv/lib3d/hard/video_settings.h"

#include <string>

#include "norv/core/data_folder.h"
#include "norv/core/file.h"
#include "norv/core/file_output_stream.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/stream_writer.h"
#include "platform/files.h"

namespace norv::lib3d::hard {
namespace {

const char* const root_name = "VideoSettings";
const char* const file_name = "videosettings.ini";
const char* const adapter = "Adapter";

// The whole text is made before the file is touched, so a value the writer
// refuses leaves the old file as it was.
class TextOutputStream : public OutputStream {
public:
    int write(const char* first, const char* last) override
    {
        text.append(first, last);
        return static_cast<int>(last - first);
    }
    void flush() override {}

    std::string text;
};

class Saver : public xml::ObjectANSI {
public:
    explicit Saver(const Hardware& hardware) : hardware_(hardware) {}

    void SaveAttributes(xml::Writer& writer) override
    {
        writer.write_attribute(adapter, hardware_.get_driver_name());
        for (const String& name : hardware_.get_attribute_names())
            writer.write_attribute(name, hardware_.get_selected_value(name));
    }

private:
    const Hardware& hardware_;
};

class Loader : public xml::ObjectANSI {
public:
    // Child elements are refused by the base.
    bool OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == adapter) {
            for (Hardware* hardware : Manager::get_hardwares()) {
                if (hardware->get_driver_name() == value) {
                    current = hardware;
                    return true;
                }
            }
        }
        return current != nullptr && current->set_attribute(name, value);
    }

    Hardware* current = nullptr;
};

// Missing settings are a first start; a file there that cannot be read (a
// pipe, a folder) is worth a line.
void log_unreadable(const FilesystemString& path)
{
    const File file(path, File::read_mode);
    if (file.is_open() || !File::exists(path))
        return;
    try {
        logs::log() << logs::warning << path.get_text() << " cannot be read (" << file.get_failure() << ")\n";
    } catch (const Gluck&) {
    }
}

} // namespace

FilesystemString VideoSettings::get_path(const String& application_name)
{
    return get_data_folder(application_name) + file_name;
}

void VideoSettings::move_earlier(const String& application_name)
{
    const FilesystemString path = get_path(application_name);
    const FilesystemString earlier_folder("%local_appdata%/" + application_name, true);
    const FilesystemString earlier = earlier_folder + "/" + file_name;
    // Without a name that folder would be the data home itself.
    if (application_name.empty() || earlier == path)
        return;
    const std::string from(earlier.get_text().data(), earlier.get_text().size());
    const std::string to(path.get_text().data(), path.get_text().size());
    if (!File(path, File::read_mode).is_open() && !platform::is_folder(from) &&
        File(earlier, File::read_mode).is_open()) {
        File::create_folders(path);
        if (!platform::rename_file(from, to))
            logs::log() << logs::warning << "Could not move " << earlier.get_text() << " to " << path.get_text()
                        << "\n";
    }
    // Earlier versions made that folder at every start: left empty, it goes,
    // so the player's files live in one place. Anything else in it stays.
    platform::remove_empty_folder(std::string(earlier_folder.get_text().data(), earlier_folder.get_text().size()));
}

bool VideoSettings::save(const Hardware& hardware, const FilesystemString& path)
{
    TextOutputStream text;
    text.text = "<?xml version=\"1.0\"?>\n\n";
    Saver saver(hardware);
    try {
        xml::StreamWriter writer(text);
        if (!writer.write_element(root_name, saver))
            return false;
    } catch (const Gluck&) {
        return false;
    }
    FileOutputStream file(path);
    const char* first = text.text.data();
    const char* last = first + text.text.size();
    return file.is_open() && file.write(first, last) == last - first && file.close();
}

Hardware* VideoSettings::load(const FilesystemString& path)
{
    const std::unique_ptr<resource::Resource> stream = xml::open_document(path);
    if (!stream) {
        log_unreadable(path);
        return nullptr;
    }
    Loader loader;
    try {
        xml::StreamResource parser(stream.get(), path);
        xml::Root root(loader, root_name);
        if (!parser.parse(root))
            return nullptr;
    } catch (const Gluck&) {
        // Malformed settings are no settings: start-up chooses another way.
        return nullptr;
    }
    return loader.current;
}

bool apply_nofullscreen(const String& command_line)
{
    if (command_line.find("-nofullscreen") == String::npos)
        return false;
    for (Hardware* hardware : Manager::get_hardwares())
        hardware->set_attribute("Fullscreen", "No (Window mode)");
    return true;
}

} // namespace norv::lib3d::hard
