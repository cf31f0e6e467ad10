/*
 * Checks that objects holding one piece of data per graphics device stay in step with the
 * manager's device list. A dependent registers itself in its constructor, is offered the devices
 * already present and later ones as they come, and loses their data when they are removed. The
 * tests vary the order of these events, add a device twice, let a constructor fail midway, and
 * look up data that is not there.
 */
#include "norv/lib3d/hard/hardware_dependent_object.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"

namespace {

// An empty type, as just its name in the error message matters.
struct TextData {};

} // namespace

// Supplies the name find_data puts into its message for this type. The specialisation has to stand
// before the first use that would instantiate the template for TextData.
template <>
struct norv::HardwareDataKind<TextData> {
    static constexpr const char* name = "struct norv::lib3d::node::TrueTypeTextData";
};

namespace norv::lib3d::hard {
namespace {

// Keeps a vertex buffer per device. It leaves the manager through the base.
class Mesh : public HardwareDependentObject<Manager, VertexBuffer> {
public:
    // Registering calls back into add_hardware for the devices already known. It is done here and
    // not in the base constructor, where the virtual call could not yet reach this class's
    // override.
    Mesh() { Manager::add_dependent(this); }

    void add_hardware(Hardware* hardware) override { add_data(hardware, hardware->create_vertex_buffer(false)); }
};

// Keeps nothing: only its failures matter.
template <class T>
class Empty : public HardwareDependentObject<Manager, T> {
public:
    Empty() { Manager::add_dependent(this); }

    void add_hardware(Hardware*) override {}
};

// Lists the devices in the order of the stored pairs, duplicates included, so tests can compare
// order as well as content.
std::vector<Hardware*> devices(const Mesh& mesh)
{
    std::vector<Hardware*> result;
    for (const auto& pair : mesh.get_pairs())
        result.push_back(pair.hardware);
    return result;
}

// The manager is declared first and so outlives both devices. The devices are not registered here,
// because the moment of registration is what the tests vary.
class HardwareDependentObjectTest : public ::testing::Test {
protected:
    Manager::Creator creator;
    recording::Hardware one{"one"};
    recording::Hardware two{"two"};
};

TEST_F(HardwareDependentObjectTest, HoldsOneDatumPerLiveDeviceAsDevicesComeAndGo)
{
    // One mesh exists before the first device and one comes after the second. Both must end up
    // with the same devices, but with separate buffers.
    Mesh early;
    EXPECT_TRUE(early.get_pairs().empty());

    Manager::add_hardware(&one);
    EXPECT_EQ(devices(early), (std::vector<Hardware*>{&one}));
    Manager::add_hardware(&two);
    Mesh late;
    EXPECT_EQ(devices(early), (std::vector<Hardware*>{&one, &two}));
    EXPECT_EQ(devices(late), (std::vector<Hardware*>{&one, &two}));
    EXPECT_NE(early.find_data(&one), early.find_data(&two));
    EXPECT_NE(early.find_data(&one), late.find_data(&one));

    Manager::remove_hardware(&one);
    EXPECT_EQ(devices(early), (std::vector<Hardware*>{&two}));
    EXPECT_EQ(devices(late), (std::vector<Hardware*>{&two}));
    // A device that returns is appended, so it now follows the other one instead of regaining its
    // first place.
    Manager::add_hardware(&one);
    EXPECT_EQ(devices(early), (std::vector<Hardware*>{&two, &one}));
}

// Duplicates are kept: the mesh gets three pairs for two devices. A lookup takes the first match,
// while one removal clears both entries, from the mesh and from the manager's list.
TEST_F(HardwareDependentObjectTest, ADeviceAddedTwiceGoesWhollyAndFindsItsFirstDatum)
{
    Manager::add_hardware(&one);
    Manager::add_hardware(&two);
    Manager::add_hardware(&one);
    Mesh mesh;
    ASSERT_EQ(devices(mesh), (std::vector<Hardware*>{&one, &two, &one}));
    EXPECT_EQ(mesh.find_data(&one), mesh.get_pairs()[0].data.get());

    Manager::remove_hardware(&one);
    EXPECT_EQ(devices(mesh), (std::vector<Hardware*>{&two}));
    EXPECT_EQ(Manager::get_hardwares(), (std::list<Hardware*>{&two}));
}

TEST_F(HardwareDependentObjectTest, AnObjectThatWentIsNoLongerOfferedDevices)
{
    Manager::add_hardware(&one);
    auto mesh = std::make_unique<Mesh>();
    mesh.reset();
    // The address sanitizer sees any call into the dead object.
    Manager::add_hardware(&two);
    Manager::remove_hardware(&one);
}

TEST_F(HardwareDependentObjectTest, AnObjectWhoseConstructionFailsLeavesNothingBehind)
{
    class Picky : public HardwareDependentObject<Manager, VertexBuffer> {
    public:
        explicit Picky(Hardware* refused) : refused_(refused) { Manager::add_dependent(this); }

        // With the second device refused, the first one's buffer is already stored when the
        // exception leaves the constructor. The destructor of Picky does not run then, so the base
        // class has to undo the registration.
        void add_hardware(Hardware* hardware) override
        {
            if (hardware == refused_)
                throw Gluck("Picky::add_hardware", "refused");
            add_data(hardware, hardware->create_vertex_buffer(false));
        }

    private:
        Hardware* refused_;
    };

    Manager::add_hardware(&one);
    Manager::add_hardware(&two);
    EXPECT_THROW(Picky picky(&two), Gluck);
    // Removing and adding a device makes the manager go through its dependents, which would reach
    // the dead object if it were still listed.
    Manager::remove_hardware(&one);
    Manager::add_hardware(&one);
}

TEST_F(HardwareDependentObjectTest, DataNotFoundNamesTheKindOfData)
{
    Manager::add_hardware(&one);
    const std::string prefix = "norv::HardwareDependentObject<class norv::lib3d::hard::Manager,";
    // The mesh holds data for the first device, so looking up the second, unregistered one fails.
    // The Empty objects below fail even for the registered device, as they store nothing.
    testing_support::expect_gluck([this] { Mesh().find_data(&two); },
                                  prefix + "class norv::lib3d::hard::VertexBuffer>::find_data", "Data not found");
    testing_support::expect_gluck([this] { Empty<Texture>().find_data(&one); },
                                  prefix + "class norv::lib3d::hard::Texture>::find_data", "Data not found");
    testing_support::expect_gluck([this] { Empty<TextureCubic>().find_data(&one); },
                                  prefix + "class norv::lib3d::hard::TextureCubic>::find_data", "Data not found");
    testing_support::expect_gluck([this] { Empty<TextData>().find_data(&one); },
                                  prefix + "struct norv::lib3d::node::TrueTypeTextData>::find_data",
                                  "Data not found");
}

} // namespace
} // namespace norv::lib3d::hard
