#pragma once
// A bag of named values read from "Property" elements (Name, Value) inside
// the element that holds it: "Properties" in screen and control files, the
// root of the balance file. Queries are typed and take a default.
//
// Numbers once asked for are cached: a later query for the same name answers
// the cached number whatever its default. Before each child element is read,
// and when the bag is saved, every cached number that did not come from the
// text as written is written back as "%g" formats it.

#include <map>

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace game {

class Properties : public norv::xml::ObjectANSI {
public:
    // One "Property" element.
    class Item : public norv::xml::ObjectANSI {
    public:
        // Loads into the owner; without one it only saves.
        explicit Item(Properties* owner) : owner_(owner) {}
        Item(const norv::Atom& name, const norv::WString& value) : name_(name), value_(value) {}

        bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                         const norv::String& value) override;
        bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;
        void SaveAttributes(norv::xml::Writer& writer) override;

    private:
        Properties* owner_ = nullptr;
        norv::Atom name_;
        norv::WString value_;
    };

    // A name without a number, or whose text is not a finite number, gives
    // the default, which is then cached.
    double GetDouble(const norv::Atom& name, double default_value);
    // GetDouble truncated toward zero, limited to the range of int.
    int GetInt(const norv::Atom& name, int default_value);
    // Exactly "true", "True", "TRUE", "false", "False" or "FALSE"; else the
    // default. Not cached.
    bool GetBool(const norv::Atom& name, bool default_value) const;
    // The value as written, or null without an entry of that name.
    const norv::WString* FindText(const norv::Atom& name) const;

    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    void SaveNodes(norv::xml::Writer& writer) override;

private:
    struct Number {
        double value;
        // Read from the text as it stands, which then needs no writing back.
        bool from_text;
    };

    void WriteBackNumbers();

    std::map<norv::Atom, norv::WString> texts_;
    std::map<norv::Atom, Number> numbers_;
};

} // namespace game
