#pragma once
// The video-settings chooser opened by the command line "settings": the
// adapter and up to six option rows of the current device's attribute table.
// Choosing a value in a row refills every row below it with the values still
// compatible, so the rows always name one row of the table. The dialog's
// logic lives here; a Chooser asks the user, one row at a time.

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/hard/hardware.h"

namespace norv::lib3d::hard {

// The starter configuration: caption texts by key, and per column the values
// kept ("filter") or kept and not shown ("hide"), joined by "|".
struct Starter {
    std::map<String, String> dictionary;
    std::map<String, String> filter;
    std::map<String, String> hide;
};

// Reads the starter configuration from the resource `name` (root "Starter",
// children "dictionary", "filter" and "hide", each entry an attribute). A
// missing or malformed file logs "Starter.ini not found" and keeps what was
// read before the fault.
Starter load_starter(const FilesystemString& name);

// Only the whole command line "settings" opens the chooser.
bool opens_settings(const String& command_line);

// Restricts the first device's table to every "filter", then every "hide"
// entry, each in key order. No device: nothing.
void apply_starter_filters(const Starter& starter, const std::vector<Hardware*>& devices);

class VideoDialog {
public:
    static constexpr std::size_t max_rows = 6;

    // Starts on the first device, its rows filled and cascaded.
    VideoDialog(const Starter& starter, std::vector<Hardware*> devices);

    // The dictionary's text for the key, or the key itself.
    String caption(const String& key) const;

    const std::vector<Hardware*>& get_devices() const { return devices_; }
    Hardware* get_current() const { return current_; }
    const std::vector<String>& get_shown_columns() const { return shown_; }
    // The values row `row` offers and the one it shows selected.
    std::vector<String> get_values(std::size_t row) const;
    String get_selected(std::size_t row) const;

    // Ignored when the index is out of range, as an empty selection is.
    void select_adapter(std::size_t index);
    void select_value(std::size_t row, std::size_t index);

private:
    void show_rows();
    void cascade(std::size_t row);

    Starter starter_;
    std::vector<Hardware*> devices_;
    Hardware* current_ = nullptr;
    std::vector<String> shown_;
};

// Asks one question: the index of the chosen value, or nothing for cancel.
class Chooser {
public:
    virtual ~Chooser() = default;
    virtual std::optional<std::size_t> choose(const String& caption, const String& label,
                                              const std::vector<String>& values, std::size_t selected) = 0;
};

// Asks for the adapter (when there is more than one), then for each shown row
// offering more than one value, top to bottom. True for OK: every question
// answered.
bool run_video_dialog(VideoDialog& dialog, Chooser& chooser);

// The whole chooser over the present devices: the starter's filters, the
// dialog, then on OK the chosen device saved to `path` and answered; on
// cancel the settings file read again (VideoSettings::load), untouched.
Hardware* run_settings_chooser(const Starter& starter, Chooser& chooser, const FilesystemString& path);

} // namespace norv::lib3d::hard
