/*
 * Lets the user pick an adapter and its video settings through a chooser, guided by a starter
 * description that supplies captions, filters and hidden columns. run_settings_chooser applies the
 * filters, builds the dialog, asks row by row from the top and saves the result. Choices are made
 * directly in the device's own attribute table, so they take hold at once and not when the dialog
 * ends. Each choice can change what the rows below offer, so values are read again for every row.
 */
#include "norv/lib3d/hard/video_dialog.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "norv/core/gluck.h"
#include "norv/core/log.h"

#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/video_settings.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::hard {

namespace {

std::optional<std::size_t> position(const std::vector<String>& values, const String& value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    if (found == values.end())
        return std::nullopt;
    return static_cast<std::size_t>(found - values.begin());
}

// One element's attributes; a repeated name keeps the last value. Child
// elements are refused by the base.
class EntriesLoader : public xml::ObjectANSI {
public:
    explicit EntriesLoader(std::map<String, String>& entries) : entries_(entries) {}
    bool OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value) override
    {
        entries_[name] = value;
        return true;
    }

private:
    std::map<String, String>& entries_;
};

class StarterLoader : public xml::ObjectANSI {
public:
    explicit StarterLoader(Starter& starter) : starter_(starter) {}
    // A known child has its attributes written straight into the matching map of the starter; an
    // unknown one is answered with false.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override
    {
        std::map<String, String>* entries = name == "dictionary" ? &starter_.dictionary
                                            : name == "filter"   ? &starter_.filter
                                            : name == "hide"     ? &starter_.hide
                                                                 : nullptr;
        if (entries == nullptr)
            return false;
        EntriesLoader loader(*entries);
        return parser.ParseObject(loader);
    }

private:
    Starter& starter_;
};

bool parse_starter(Starter& starter, const FilesystemString& name)
{
    const std::unique_ptr<resource::Resource> stream = xml::open_document(name);
    if (!stream)
        return false;
    StarterLoader loader(starter);
    try {
        xml::StreamResource parser(stream.get(), name);
        xml::Root root(loader, "Starter");
        return parser.parse(root);
    } catch (const Gluck&) {
        return false;
    }
}

} // namespace

Starter load_starter(const FilesystemString& name)
{
    Starter starter;
    // A failed parse is logged with the same line as a missing file, and whatever was read before
    // the failure stays in the starter.
    if (!parse_starter(starter, name))
        logs::log() << "Starter.ini not found\n";
    return starter;
}

bool opens_settings(const String& command_line)
{
    return command_line == "settings";
}

// Only the first device is filtered. Each value is a list split at "|", and a row stays only if
// its column holds one of the parts. Hide entries narrow the table in the same way, which limits a
// hidden column to the values listed for it.
void apply_starter_filters(const Starter& starter, const std::vector<Hardware*>& devices)
{
    if (devices.empty())
        return;
    for (const std::map<String, String>* entries : {&starter.filter, &starter.hide})
        for (const auto& [column, values] : *entries)
            devices.front()->filter_attribute(column, split(to_char_vector("|"), values));
}

// With an empty list no device is made current, yet the value getters need one;
// run_settings_chooser builds the dialog only when there are devices.
VideoDialog::VideoDialog(const Starter& starter, std::vector<Hardware*> devices)
    : starter_(starter), devices_(std::move(devices))
{
    select_adapter(0);
}

// A key without a dictionary entry serves as its own caption.
String VideoDialog::caption(const String& key) const
{
    const auto found = starter_.dictionary.find(key);
    return found == starter_.dictionary.end() ? key : found->second;
}

std::vector<String> VideoDialog::get_values(std::size_t row) const
{
    return current_->get_attribute_values(shown_.at(row));
}

String VideoDialog::get_selected(std::size_t row) const
{
    return current_->get_selected_value(shown_.at(row));
}

void VideoDialog::select_adapter(std::size_t index)
{
    if (index >= devices_.size())
        return;
    current_ = devices_[index];
    show_rows();
    if (shown_.empty())
        return;
    // Choosing the value that is already selected sends row 0 through select_value, which runs the
    // cascade over the rows below.
    if (const auto selected = position(get_values(0), get_selected(0)))
        select_value(0, *selected);
}

void VideoDialog::select_value(std::size_t row, std::size_t index)
{
    if (row >= shown_.size())
        return;
    // The index counts within the values offered now, which depend on the columns before this one.
    // An index past them is ignored.
    const std::vector<String> values = get_values(row);
    if (index >= values.size())
        return;
    current_->set_attribute(shown_[row], values[index]);
    cascade(row + 1);
}

void VideoDialog::show_rows()
{
    shown_.clear();
    for (const String& column : current_->get_attribute_names()) {
        if (shown_.size() == max_rows)
            break;
        const auto hidden = starter_.hide.find(column);
        // A hide entry whose value is the column's own name does not hide it. Columns keep the
        // table's order, so a choice in one row leaves the rows above it as they were.
        if (hidden == starter_.hide.end() || hidden->second == column)
            shown_.push_back(column);
    }
}

// Each row below takes the device's selection for its column, as far as the
// row still offers it.
void VideoDialog::cascade(std::size_t row)
{
    for (; row < shown_.size(); ++row) {
        const auto selected = position(get_values(row), get_selected(row));
        if (!selected)
            return;
        current_->set_attribute(shown_[row], get_values(row)[*selected]);
    }
}

bool run_video_dialog(VideoDialog& dialog, Chooser& chooser)
{
    const String caption = dialog.caption("DialogCaption");
    // The adapter is asked first because switching it rebuilds the rows asked for below. With a
    // single device there is nothing to ask.
    if (dialog.get_devices().size() > 1) {
        std::vector<String> names;
        std::size_t selected = 0;
        for (const Hardware* device : dialog.get_devices()) {
            // Taken before the name is added, so it is the index that name is about to get.
            if (device == dialog.get_current())
                selected = names.size();
            names.push_back(device->get_driver_name());
        }
        const auto answer = chooser.choose(caption, dialog.caption("Adapter"), names, selected);
        if (!answer)
            return false;
        dialog.select_adapter(*answer);
    }
    for (std::size_t row = 0; row < dialog.get_shown_columns().size(); ++row) {
        // Read inside the loop, since the answer for an earlier row may have changed what this one
        // offers.
        const std::vector<String> values = dialog.get_values(row);
        if (values.size() < 2)
            continue;
        const auto selected = position(values, dialog.get_selected(row));
        const auto answer =
            chooser.choose(caption, dialog.caption(dialog.get_shown_columns()[row]), values, selected.value_or(0));
        // Cancelling ends the questions but undoes nothing: choices made for earlier rows stay in
        // the device's table.
        if (!answer)
            return false;
        dialog.select_value(row, *answer);
    }
    return true;
}

Hardware* run_settings_chooser(const Starter& starter, Chooser& chooser, const FilesystemString& path)
{
    const std::vector<Hardware*> devices(Manager::get_hardwares().begin(), Manager::get_hardwares().end());
    apply_starter_filters(starter, devices);
    if (!devices.empty()) {
        VideoDialog dialog(starter, devices);
        if (run_video_dialog(dialog, chooser)) {
            // The chosen device is returned whether or not the save succeeds.
            VideoSettings::save(*dialog.get_current(), path);
            return dialog.get_current();
        }
    }
    // Reached without devices or after a cancel. The saved settings then decide, applied to the
    // table as filtered above; the result is null if they cannot be read or a value is refused.
    return VideoSettings::load(path);
}

} // namespace norv::lib3d::hard
