#pragma once
// The XML object model. A loader object receives its element's attributes one
// by one and picks, for each child element, the object that parses it; the
// same objects save themselves through a Writer.
//
// An object answers in 8-bit text (UTF-8, the ObjectANSI facet), in UTF-16
// (the ObjectUnicode facet) or both; Object is their common virtual base and
// each facet registers itself there when it is built. The reader asks the
// UTF-16 facet first, then the 8-bit one; the first true answer wins.

#include "norv/core/basic_string.h"

namespace norv::xml {

class ObjectANSI;
class ObjectUnicode;
class StreamResourceImpl;
class Writer;

class Object {
public:
    virtual ~Object() = default;

    // Called after the element's attributes and children were read; false
    // fails the whole load (loaders reject incomplete elements here).
    virtual bool OnEndNode(StreamResourceImpl& parser);

    virtual void SaveAttributes(Writer& writer);
    virtual void SaveNodes(Writer& writer);
    virtual void SaveValue(Writer& writer);

    // Null when the object lacks that facet.
    ObjectANSI* ansi() const { return ansi_; }
    ObjectUnicode* unicode() const { return unicode_; }

protected:
    Object() = default;
    // Facets belong to the object, not to its value: a copy registers its own.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }

private:
    friend class ObjectANSI;
    friend class ObjectUnicode;

    ObjectANSI* ansi_ = nullptr;
    ObjectUnicode* unicode_ = nullptr;
};

class ObjectANSI : public virtual Object {
public:
    // A child element named name starts here. To accept it, create or pick
    // the child object and answer parser.ParseObject(child): the nested call
    // consumes the element up to its end tag.
    virtual bool OnNode(StreamResourceImpl& parser, const String& name);
    virtual bool OnAttribute(StreamResourceImpl& parser, const String& name, const String& value);

protected:
    ObjectANSI() { ansi_ = this; }
    ObjectANSI(const ObjectANSI&) : Object() { ansi_ = this; }
    ObjectANSI& operator=(const ObjectANSI&) { return *this; }
};

class ObjectUnicode : public virtual Object {
public:
    // As ObjectANSI's, with names and values converted to UTF-16.
    virtual bool OnNode(StreamResourceImpl& parser, const WString& name);
    virtual bool OnAttribute(StreamResourceImpl& parser, const WString& name, const WString& value);

protected:
    ObjectUnicode() { unicode_ = this; }
    ObjectUnicode(const ObjectUnicode&) : Object() { unicode_ = this; }
    ObjectUnicode& operator=(const ObjectUnicode&) { return *this; }
};

} // namespace norv::xml
