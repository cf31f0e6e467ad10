/*
 * Keeps named values as text, with a cache of numbers parsed from them. Number lookups fill the
 * cache, including defaults for names without a usable number. Before an element is read or the
 * values are saved, cached defaults are written back as text and the cache is emptied, so texts_
 * is then complete.
 */
#include "game/properties.h"

#include <cmath>
#include <limits>

#include "norv/core/code_page.h"
#include "norv/core/converter.h"
#include "norv/core/number_format.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/writer.h"

namespace game {

bool Properties::Item::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                   const norv::String& value)
{
    if (name == "Name") {
        name_ = norv::Atom(value);
        return true;
    }
    if (name == "Value")
        return norv::convert::to_wide(value, value_);
    return false;
}

bool Properties::Item::OnEndNode(norv::xml::StreamResourceImpl&)
{
    // Stored at the end of the element, so "Name" and "Value" may come in either order. A repeated
    // name replaces the earlier value.
    if (owner_ != nullptr)
        owner_->texts_[name_] = value_;
    return true;
}

void Properties::Item::SaveAttributes(norv::xml::Writer& writer)
{
    const norv::String& name = name_.get_name();
    writer.write_attribute("Name", name.begin(), name.end());
    writer.write_attribute_wide(u"Value", value_.begin(), value_.end());
}

double Properties::GetDouble(const norv::Atom& name, double default_value)
{
    const auto cached = numbers_.find(name);
    if (cached != numbers_.end())
        return cached->second.value;
    // A default is cached like a parsed number, so the first one given sticks: asking with 5 and
    // then with 7 returns 5 both times. Text that parses to infinity or NaN also yields the
    // default.
    Number number{default_value, false};
    const auto text = texts_.find(name);
    double parsed = 0;
    if (text != texts_.end() && norv::converter::convert(text->second, &parsed) && std::isfinite(parsed))
        number = {parsed, true};
    numbers_.emplace(name, number);
    return number.value;
}

int Properties::GetInt(const norv::Atom& name, int default_value)
{
    // Truncates toward zero and clamps before the cast, which would be undefined out of range: 2.9
    // gives 2, -2.9 gives -2, and 3e9 gives 2147483647.
    const double value = std::trunc(GetDouble(name, default_value));
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

const norv::WString* Properties::FindText(const norv::Atom& name) const
{
    const auto found = texts_.find(name);
    return found == texts_.end() ? nullptr : &found->second;
}

bool Properties::GetBool(const norv::Atom& name, bool default_value) const
{
    const auto text = texts_.find(name);
    if (text == texts_.end())
        return default_value;
    const norv::WString& value = text->second;
    // Just these spellings count; "1" or "tRue" falls through to the default.
    for (const char16_t* word : {u"true", u"True", u"TRUE"}) {
        if (value == word)
            return true;
    }
    for (const char16_t* word : {u"false", u"False", u"FALSE"}) {
        if (value == word)
            return false;
    }
    return default_value;
}

bool Properties::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    // Has to come before the new text is stored. A number still cached would hide that text from
    // GetDouble, and a default written back later would overwrite it.
    WriteBackNumbers();
    if (name != "Property")
        return false;
    Item item(this);
    return parser.ParseObject(item);
}

void Properties::SaveNodes(norv::xml::Writer& writer)
{
    WriteBackNumbers();
    for (const auto& [name, value] : texts_) {
        Item item(name, value);
        writer.write_element("Property", item);
    }
}

void Properties::WriteBackNumbers()
{
    for (const auto& [name, number] : numbers_) {
        // Numbers parsed from text are skipped, so the original spelling survives a save.
        if (number.from_text)
            continue;
        char16_t buffer[norv::convert::number_buffer_size];
        const int length = norv::convert::format_double_wide(buffer, number.value);
        texts_[name] = norv::WString(buffer, buffer + length);
    }
    numbers_.clear();
}

} // namespace game
