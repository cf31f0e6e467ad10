#pragma once
// What the animation tests share: values as text, a node tree whose nodes
// own their children, find them the way scene nodes do, know every property
// and log every write and command in order as "Param=value" and "!command",
// and animations parsed from text.

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/animation.h"
#include "norv/animate/object.h"
#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/converter.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector3.h"
#include "norv/xml/xml_test_support.h"

namespace norv::animate::testing_support {

inline std::string text(const String& s)
{
    return std::string(s.begin(), s.end());
}

inline std::string text(const WString& s)
{
    String narrow;
    converter::convert(s, &narrow);
    return text(narrow);
}

// Numbers as "%g" prints them, vectors as three of them.
inline std::string text(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string text(const math::Vector3<float>& value)
{
    return text(value.x) + " " + text(value.y) + " " + text(value.z);
}

class TestNode : public Node {
public:
    explicit TestNode(const char* name = "") : Node(Atom(name)) {}

    TestNode& add(const char* name)
    {
        children_.push_back(std::make_unique<TestNode>(name));
        return *children_.back();
    }
    // Destroys the child and its subtree.
    void remove(const TestNode& child)
    {
        std::erase_if(children_, [&](const auto& owned) { return owned.get() == &child; });
    }

    // Depth first: each child, then (when recursive) its subtree, before the
    // next child. The node's own name is not tested.
    Node* find_child(const Atom& name, bool recursive) override
    {
        ++lookups;
        for (const auto& child : children_) {
            if (child->get_name() == name)
                return child.get();
            if (recursive) {
                if (Node* found = child->find_child(name, true))
                    return found;
            }
        }
        return nullptr;
    }

    bool change_attribute(const Atom& name, double value) override
    {
        numbers[text(name.get_name())] = value;
        return write(name, text(value));
    }
    bool change_attribute(const Atom& name, const math::Vector3<float>& value) override
    {
        vectors[text(name.get_name())] = value;
        return write(name, text(value));
    }
    bool change_attribute(const Atom& name, const WString& value) override { return write(name, text(value)); }
    bool change_attribute(const Atom& name, const FilesystemString& value) override
    {
        return write(name, text(value.get_text()));
    }
    bool execute(const Atom& name) override
    {
        log.push_back("!" + text(name.get_name()));
        return true;
    }

    // Takes the log, leaving it empty.
    std::vector<std::string> take_log() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    // The last values written, by property name.
    std::map<std::string, double> numbers;
    std::map<std::string, math::Vector3<float>> vectors;
    // find_child calls made on this node.
    int lookups = 0;

private:
    bool write(const Atom& name, const std::string& value)
    {
        log.push_back(text(name.get_name()) + "=" + value);
        return true;
    }

    std::vector<std::unique_ptr<TestNode>> children_;
};

// The "Animation" document; the load must succeed.
inline Animation parse_animation(const std::string& document)
{
    xml::testing_support::ensure_log();
    Animation animation;
    EXPECT_TRUE(xml::testing_support::load(document, animation, "Animation")) << document;
    return animation;
}

} // namespace norv::animate::testing_support
