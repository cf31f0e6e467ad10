/*
 * Checks that a resource joins its list when constructed and leaves it when destroyed, and that
 * detach_all lets the entries outlive the list.
 */
#include "norv/lib3d/hard/device_resource.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace norv::lib3d::hard {
namespace {

class Resource : public DeviceResource {
public:
    // The base constructor puts the object into the list, so a Resource needs no separate
    // registration.
    Resource(List& resources, std::string name) : DeviceResource(resources), name(std::move(name)) {}
    void lose() override {}
    void release() override {}

    std::string name;
};

std::vector<std::string> names(const DeviceResource::List& resources)
{
    std::vector<std::string> result;
    // The cast holds because only Resource objects are put into the lists of these tests.
    for (DeviceResource* resource : resources)
        result.push_back(static_cast<Resource*>(resource)->name);
    return result;
}

TEST(DeviceResourceTest, EntriesJoinAtTheEndAndEachLeavesOnlyItself)
{
    DeviceResource::List resources;
    auto a = std::make_unique<Resource>(resources, "a");
    auto b = std::make_unique<Resource>(resources, "b");
    auto c = std::make_unique<Resource>(resources, "c");
    EXPECT_EQ(names(resources), (std::vector<std::string>{"a", "b", "c"}));

    // Removing the middle entry must keep its neighbours in order, and the next new entry still
    // joins at the end.
    b.reset();
    EXPECT_EQ(names(resources), (std::vector<std::string>{"a", "c"}));
    auto d = std::make_unique<Resource>(resources, "d");
    a.reset();
    EXPECT_EQ(names(resources), (std::vector<std::string>{"c", "d"}));
}

TEST(DeviceResourceTest, DetachedEntriesOutliveTheirList)
{
    auto resources = std::make_unique<DeviceResource::List>();
    auto a = std::make_unique<Resource>(*resources, "a");
    auto b = std::make_unique<Resource>(*resources, "b");
    DeviceResource::detach_all(*resources);
    EXPECT_TRUE(resources->empty());

    // The address sanitizer sees any touch of the freed list.
    resources.reset();
    // A destructor normally takes its entry out of the list, so these must know that they are
    // detached.
    a.reset();
    b.reset();
}

} // namespace
} // namespace norv::lib3d::hard
