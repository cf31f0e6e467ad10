// Numbers that overflow load as infinities and would poison a node or an
// animation for good, so every number field of the scene and animation
// loaders refuses a value that is not finite: the load fails, naming the
// scene, and nothing is left behind.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

// A field's element with "@" where the value goes; in an animation "$"
// stands for a number channel holding the key that follows it. Fields of
// floats overflow already at 1e39; fields of doubles take it.
struct Field {
    // Decides what is expected of values between the two limits: 3.5e38 and 1e39 are too large for
    // a float, whose largest value is about 3.4e38, but fit a double. A single field must refuse
    // them and a twofold field must take them.
    enum Kind { single, twofold };
    const char* label;
    // Each row sets either scene or animation and leaves the other null; files() looks at scene
    // first.
    const char* scene;
    const char* animation;
    Kind kind;
};

std::string replaced(const std::string& text, const std::string& value)
{
    // Only the first "@" is replaced, so a row can test one place at a time. Text without one
    // comes back unchanged.
    const auto at = text.find('@');
    return at == std::string::npos ? text : text.substr(0, at) + value + text.substr(at + 1);
}

// A key list of numbers around the given key.
std::string number_keys(const std::string& key)
{
    return "<double><PrimitiveAnimation Param='Alpha'><Envelope><Keys>" + key +
           "</Keys></Envelope></PrimitiveAnimation></double>";
}

// Everything in a row except the "@" must be valid, since each row also has to load with 0.5 and
// 3e38. A new number field in the loaders needs a row here, with the kind that matches how it is
// stored.
const Field fields[] = {
    {"Position", "<Node Position='1 @ 3'/>", nullptr, Field::single},
    {"Rotation", "<Node Rotation='@ 0 0'/>", nullptr, Field::single},
    {"Scale", "<Node Scale='1 1 @'/>", nullptr, Field::single},
    {"TopVector", "<Node TopVector='0 @ 1'/>", nullptr, Field::single},
    {"Opacity", "<Node Opacity='@'/>", nullptr, Field::twofold},
    {"Fov", "<CameraPerspective Fov='@'/>", nullptr, Field::twofold},
    {"Aspect", "<CameraPerspective Aspect='@'/>", nullptr, Field::twofold},
    {"NearPlane", "<CameraPerspective NearPlane='@'/>", nullptr, Field::twofold},
    {"FarPlane", "<CameraParallel FarPlane='@'/>", nullptr, Field::twofold},
    {"FogRange", "<CameraParallel FogRange='@'/>", nullptr, Field::twofold},
    {"FogColor", "<CameraParallel FogColor='1 1 @'/>", nullptr, Field::single},
    {"ViewportLeft", "<CameraParallel ViewportLeft='@'/>", nullptr, Field::twofold},
    {"ViewportBottom", "<CameraParallel ViewportBottom='@'/>", nullptr, Field::twofold},
    {"Width", "<CameraParallel Width='@'/>", nullptr, Field::twofold},
    {"Height", "<CameraParallel Height='@'/>", nullptr, Field::twofold},
    {"Diffuse", "<Light Diffuse='@ 1 1'/>", nullptr, Field::single},
    {"Ambient", "<Light Ambient='1 @ 1'/>", nullptr, Field::single},
    {"Specular", "<Light Specular='1 1 @'/>", nullptr, Field::single},
    {"Intensity", "<Light Intensity='@'/>", nullptr, Field::twofold},
    {"Falloff", "<Light Falloff='@'/>", nullptr, Field::twofold},
    {"Phi", "<Light Phi='@'/>", nullptr, Field::twofold},
    {"Theta", "<Light Theta='@'/>", nullptr, Field::twofold},
    {"ShadowPriority", "<Light ShadowPriority='@'/>", nullptr, Field::twofold},
    {"Speed", nullptr, "<Animation Speed='@'/>", Field::twofold},
    {"key Time", nullptr, "<Animation>$<Key Time='@' Value='1'/></Animation>", Field::single},
    {"key Value", nullptr, "<Animation>$<Key Time='1' Value='@'/></Animation>", Field::single},
    {"key Linear", nullptr, "<Animation>$<Key Linear='@'/></Animation>", Field::single},
    {"key Quadratic", nullptr, "<Animation>$<Key Quadratic='@'/></Animation>", Field::single},
    {"key Cubic", nullptr, "<Animation>$<Key Cubic='@'/></Animation>", Field::single},
    {"vector key Value", nullptr,
     "<Animation><MathVector3f><PrimitiveAnimation Param='Position'><Envelope><Keys>"
     "<Key Time='0' Value='0 @ 0'/></Keys></Envelope></PrimitiveAnimation></MathVector3f></Animation>",
     Field::single},
    {"text key Time", nullptr,
     "<Animation><WString><PrimitiveAnimation Param='Text'><Envelope><Keys>"
     "<Key Time='@' Value='x'/></Keys></Envelope></PrimitiveAnimation></WString></Animation>",
     Field::single},
    {"key Tension", nullptr,
     "<Animation><double><PrimitiveAnimation Param='Alpha'><EnvelopeTCB><Keys>"
     "<Key Time='0' Value='0' Tension='@'/></Keys></EnvelopeTCB></PrimitiveAnimation></double></Animation>",
     Field::twofold},
    {"key Continuity", nullptr,
     "<Animation><double><PrimitiveAnimation Param='Alpha'><EnvelopeTCB><Keys>"
     "<Key Continuity='@'/></Keys></EnvelopeTCB></PrimitiveAnimation></double></Animation>",
     Field::twofold},
    {"key Bias", nullptr,
     "<Animation><double><PrimitiveAnimation Param='Alpha'><EnvelopeTCB><Keys>"
     "<Key Bias='@'/></Keys></EnvelopeTCB></PrimitiveAnimation></double></Animation>",
     Field::twofold},
    {"command Time", nullptr,
     "<Animation><Commands><Command Target=''><Execute Name='go' Time='@'/></Command></Commands></Animation>",
     Field::twofold},
};

class FiniteValuesTest : public SceneTest {
protected:
    // The scene and animation files with the value in the field.
    std::map<std::string, std::string> files(const Field& field, const std::string& value)
    {
        if (field.scene != nullptr)
            return {{"one.scene", "<Scene>" + replaced(field.scene, value) + "</Scene>"}};
        // The value goes in before the "$" is expanded, so the key cut out below already contains
        // it.
        std::string animation = replaced(field.animation, value);
        const auto keys = animation.find('$');
        if (keys != std::string::npos) {
            const auto end = animation.find("</Animation>");
            // The key is what stands between "$" and the closing tag. In "<Animation>$<Key
            // Cubic='0.5'/></Animation>" the "$" is at 11 and the tag at 30, so 30 - 11 - 1 = 18
            // characters are taken, just the Key element.
            const std::string key = animation.substr(keys + 1, end - keys - 1);
            animation = animation.substr(0, keys) + number_keys(key) + "</Animation>";
        }
        // The animation is reached through a node of a scene, so both kinds of row load the same
        // one.scene.
        return {{"one.anim", animation}, {"one.scene", "<Scene><Node Animation='one.anim'/></Scene>"}};
    }

    bool loads(const Field& field, const std::string& value)
    {
        serve(files(field, value));
        // A new holder for each load, so that its children can only come from this one.
        Node holder("holder", &root);
        try {
            create_from_resource(Atom("loaded"), &holder, FilesystemString("one.scene", true));
            return true;
        } catch (const GluckBadResource& gluck) {
            // Holds for the animation rows too: the error must name the scene that was asked for,
            // not one.anim.
            EXPECT_EQ(text(gluck.get_resource().get_text()), "one.scene");
            // A failed load must take back the nodes it had already made under the holder.
            EXPECT_TRUE(holder.get_children().empty());
            return false;
        }
    }
};

TEST_F(FiniteValuesTest, EveryNumberFieldRefusesValuesThatAreNotFinite)
{
    // A one followed by 1048576 zeros overflows a double without any exponent, so digits alone
    // must be caught as well.
    const std::string megabyte_of_digits = "1" + std::string(1 << 20, '0');
    // The largest double is about 1.8e308, so 1e400 overflows both kinds. The spelled out values
    // must be refused too, whether or not the number parser knows them.
    const std::vector<std::string> never = {"1e400", "-1e400", megabyte_of_digits, "nan", "inf", "-inf"};
    const std::vector<std::string> not_as_float = {"1e39", "-1e39", "3.5e38"};
    for (const Field& field : fields) {
        SCOPED_TRACE(field.label);
        EXPECT_TRUE(loads(field, "0.5"));
        // Just below the float limit, so it must load everywhere. Together with 3.5e38 it brackets
        // the point where single fields start to refuse.
        EXPECT_TRUE(loads(field, "3e38"));
        // The message shows only the first ten characters, which keeps the megabyte of digits out
        // of the test log.
        for (const std::string& value : never)
            EXPECT_FALSE(loads(field, value)) << value.substr(0, 10);
        for (const std::string& value : not_as_float)
            EXPECT_EQ(loads(field, value), field.kind == Field::twofold) << value;
    }
}

} // namespace
} // namespace norv::lib3d::node
