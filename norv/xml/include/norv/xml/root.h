#pragma once
// The loader of a whole document: accepts exactly one document element, by
// its case-sensitive name, and parses it into the target.

#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace norv::xml {

class Root : public ObjectANSI {
public:
    // The target is not owned.
    Root(Object& target, const String& root_name) : target_(target), root_name_(root_name) {}

    bool OnNode(StreamResourceImpl& parser, const String& name) override;
    // A document without its element is not a success.
    bool OnEndNode(StreamResourceImpl& parser) override;

private:
    Object& target_;
    String root_name_;
    bool seen_ = false;
};

} // namespace norv::xml
