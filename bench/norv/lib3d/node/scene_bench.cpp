// A scene of 10,000 nodes, 5,000 of which draw one item each.
// Frame: move 1,000 nodes, refresh the world transforms, fill the render
// context through a camera and cull and sort it: target under 2 ms on one
// core. Load: the same tree as a ".scene" file through the node factory:
// target under 100 ms.

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "norv/animate/soul.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/node/camera_parallel.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"

namespace {

using norv::Atom;
using norv::lib3d::RenderContext;
using norv::lib3d::RenderItem;
using norv::lib3d::node::Node;
using Vector = norv::math::Vector3<float>;

constexpr int groups = 100;
// Per group: 50 that draw, 49 that do not.
constexpr int drawing_per_group = 50;
// With the group node itself this makes 1 + 50 + 49 = 100 nodes a group, 10,000 in all. The frame
// benchmark alternates the two kinds starting with a drawing one, which fits only while this is
// one less than drawing_per_group.
constexpr int plain_per_group = 49;

// The textures and vertex buffers the sort groups by.
struct Keys {
    Keys()
    {
        for (int i = 0; i < 8; ++i) {
            textures.push_back(hardware.create_texture(1, 0, 1, 1));
            buffers.push_back(hardware.create_vertex_buffer(false));
        }
    }
    // The order of the members matters: the manager and the device exist before the constructor's
    // body asks for textures, and on destruction the textures and buffers go before the device
    // that made them.
    norv::lib3d::hard::Manager::Creator devices;
    norv::lib3d::hard::recording::Hardware hardware{"bench adapter"};
    std::vector<std::unique_ptr<norv::lib3d::hard::Texture>> textures;
    std::vector<std::unique_ptr<norv::lib3d::hard::VertexBuffer>> buffers;
};

// A node type that draws one item under its world matrix.
class ItemNode : public Node {
public:
    ItemNode(const Atom& name, Node* parent, const RenderItem& item) : Node(name, parent), item_(item) {}

    void render_to_list(norv::lib3d::hard::Hardware* hardware, RenderContext& context) override
    {
        // The matrix is copied in on each call, since the node or its group may have moved since
        // the last frame; handing over the item first would pass on the old place.
        item_.world = world_;
        context.add_item(item_);
        Node::render_to_list(hardware, context);
    }

private:
    RenderItem item_;
};

// Item 13 is opaque with texture 5 and buffer 1; item 9 is half transparent with texture 1 and
// buffer 1. Over items 0 to 4,999 every third is transparent, 1,667 of them. The item holds bare
// pointers into the keys, which must outlive its use.
RenderItem item_for(int i, const Keys& keys)
{
    RenderItem item;
    item.bounds.radius = 5;
    item.transparency = i % 3 == 0 ? 0.5 : 0.0;
    item.textures[RenderItem::diffuse_slot].texture = keys.textures[static_cast<std::size_t>(i % 8)].get();
    item.vertex_buffer = keys.buffers[static_cast<std::size_t>(i % 4)].get();
    item.primitive_count = 2;
    return item;
}

// Groups on a 10 x 10 grid 240 apart, their nodes spread within 100: the
// outer ring of groups lies partly outside the camera's box.
Vector group_position(int group)
{
    // Column and row come from the remainder and the whole-number quotient: group 37 lies at (7 *
    // 240 - 1080, 3 * 240 - 1080) = (600, -360). The grid runs from -1080 to 1080, centred on the
    // origin.
    return {static_cast<float>(group % 10 * 240 - 1080), static_cast<float>(group / 10 * 240 - 1080), 50};
}

Vector leaf_position(int leaf)
{
    // Offsets from the group run from -100 to 80 in x and y. In a group at x = 1080 the leaves
    // therefore start at 980, inside a box reaching to 1000, and end at 1160, outside it, so
    // culling has to decide leaf by leaf.
    return {static_cast<float>(leaf % 10 * 20 - 100), static_cast<float>(leaf / 10 * 20 - 100),
            static_cast<float>(leaf % 7)};
}

void BM_SceneFrame(benchmark::State& state)
{
    const norv::animate::Soul::Creator souls;
    norv::lib3d::node::RootNode root("root");
    auto* camera = new norv::lib3d::node::CameraParallel("camera", &root);
    camera->set_position({0, 0, -100});
    camera->change_attribute(Atom("Width"), 2000.0);
    camera->change_attribute(Atom("Height"), 2000.0);
    camera->change_attribute(Atom("NearPlane"), 1.0);
    camera->change_attribute(Atom("FarPlane"), 1000.0);

    const Keys keys;
    std::vector<Node*> nodes;
    int drawing = 0;
    for (int g = 0; g < groups; ++g) {
        auto* group = new Node(Atom("group"), &root);
        group->set_position(group_position(g));
        nodes.push_back(group);
        for (int leaf = 0; leaf < drawing_per_group + plain_per_group; ++leaf) {
            // Even leaves draw: 0 to 98 gives 50 of the 99. The counter advances only in that
            // branch, so the items are numbered 0 to 4,999 without gaps and spread evenly over the
            // textures.
            Node* node = leaf % 2 == 0 ? new ItemNode(Atom("item"), group, item_for(drawing++, keys))
                                       : new Node(Atom("node"), group);
            node->set_position(leaf_position(leaf));
            nodes.push_back(node);
        }
    }
    // Every tenth node, groups among them.
    std::vector<Node*> moving;
    // Each group fills 100 entries with its own node first, so a stride of 10 picks all 100 groups
    // and, in each, leaves 9, 19 and so on to 89. Those are odd and draw nothing; the drawn items
    // move through their groups, which changes the world matrix of all 5,000.
    for (std::size_t i = 0; i < nodes.size(); i += 10)
        moving.push_back(nodes[i]);

    RenderContext context;
    float step = 1;
    for (auto _ : state) {
        // The sign flips every pass, so nodes go one unit left, then back, and the scene doesn't
        // drift out of the camera's box however many passes are run.
        step = -step;
        for (Node* node : moving)
            node->set_position(node->get_position() + Vector{step, 0, 0});
        // Emptied first, or the items of earlier frames would pile up and each pass would cull and
        // sort more than the last.
        context.reset();
        camera->prepare_render(nullptr, context);
        context.cull_and_sort();
        benchmark::DoNotOptimize(context.get_sort_entries().data());
    }
    state.counters["nodes"] = static_cast<double>(nodes.size() + 1);
    state.counters["moved"] = static_cast<double>(moving.size());
    // The context still holds the last pass's frame here: the items are what the nodes handed in,
    // the sort entries what was left after culling.
    state.counters["items"] = static_cast<double>(context.get_items().size());
    state.counters["drawn"] = static_cast<double>(context.get_sort_entries().size());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

std::string vector_text(const Vector& v)
{
    return std::to_string(v.x) + " " + std::to_string(v.y) + " " + std::to_string(v.z);
}

// A camera and 10,000 nodes: per group a light and 98 plain nodes.
std::string scene_document()
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Scene>\n"
                       "<CameraParallel Name=\"Camera\" Width=\"2000\" Height=\"2000\" NearPlane=\"1\" "
                       "FarPlane=\"1000\" Position=\"0 0 -100\"/>\n";
    for (int g = 0; g < groups; ++g) {
        // The group's element stays open until its leaves are written, which makes the lamp and
        // the leaves its children.
        text += "<Node Name=\"group" + std::to_string(g) + "\" Position=\"" + vector_text(group_position(g)) +
                "\">\n<Light Name=\"lamp\" Type=\"POINT\" Intensity=\"2\" Diffuse=\"1 1 1\"/>\n";
        // One leaf fewer than in the frame benchmark, as the lamp takes its place: 1 + 1 + 98 =
        // 100 nodes a group.
        for (int leaf = 0; leaf < drawing_per_group + plain_per_group - 1; ++leaf)
            text += "<Node Name=\"leaf" + std::to_string(leaf) + "\" Position=\"" + vector_text(leaf_position(leaf)) +
                    "\" Rotation=\"0 0 0.5\" Scale=\"2 2 1\"/>\n";
        text += "</Node>\n";
    }
    return text + "</Scene>\n";
}

// Serves the one document.
class DocumentSource : public norv::resource::Source {
public:
    explicit DocumentSource(std::string document) : document_(std::move(document)) {}

    bool list(norv::resource::Lister&, const norv::FilesystemString&) override { return false; }
    // The name is ignored, so whatever file is asked for gets the scene. Each call copies the
    // whole text, and that copy is part of the load time.
    std::unique_ptr<norv::resource::Resource> open(const norv::FilesystemString&) override
    {
        return std::make_unique<norv::resource::MemoryResource>(std::vector<char>(document_.begin(), document_.end()));
    }

private:
    std::string document_;
};

int count(const Node& node)
{
    // Starts at 1 for the node itself, so a leaf counts as 1 and a group as 100.
    int n = 1;
    for (const Node* child : node.get_children())
        n += count(*child);
    return n;
}

void BM_SceneLoad(benchmark::State& state)
{
    const norv::animate::Soul::Creator souls;
    const norv::lib3d::node::EngineNodeTypes types;
    const std::string document = scene_document();
    // The function holds a reference to the document, which is declared earlier and so outlives
    // it; each source then keeps its own copy.
    const norv::resource::Creator resources([&document] { return std::make_unique<DocumentSource>(document); });
    norv::lib3d::node::RootNode root("root");
    int nodes = 0;
    for (auto _ : state) {
        Node* scene = norv::lib3d::node::create_from_resource(Atom("scene"), &root,
                                                              norv::FilesystemString("bench.scene", true));
        state.PauseTiming();
        // Less one for the scene node itself, leaving what lies below it.
        nodes = count(*scene) - 1;
        // Deleted in every pass, so that the root doesn't gather one more tree per load, and with
        // the clock stopped, so that only the loading is measured.
        delete scene;
        state.ResumeTiming();
    }
    state.counters["nodes"] = nodes;
    state.counters["bytes"] = static_cast<double>(document.size());
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMillisecond);

} // namespace
