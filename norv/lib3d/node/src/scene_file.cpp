#include "scene_file.h"

#include <algorithm>
#include <vector>

#include "norv/resource/resource_manager.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::node {

namespace {

// The scenes being read, outermost first. Main thread only.
std::vector<String>& scenes_being_read()
{
    static std::vector<String> names;
    return names;
}

class Reading {
public:
    explicit Reading(const String& name) { scenes_being_read().push_back(name); }
    ~Reading() { scenes_being_read().pop_back(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
};

} // namespace

bool load_scene(const FilesystemString& resource, xml::Object& object)
{
    const String& name = resource.get_text();
    const std::vector<String>& reading = scenes_being_read();
    if (std::find(reading.begin(), reading.end(), name) != reading.end())
        return false;
    const Reading guard(name);
    const auto stream = resource::open(resource);
    xml::StreamResource parser(stream.get(), resource);
    return parser.parse(object);
}

} // namespace norv::lib3d::node
