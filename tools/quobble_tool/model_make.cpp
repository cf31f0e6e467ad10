/*
 * Turns OBJ text into the arrays of a model file in two passes. The first pass of read_obj gathers
 * the raw numbers and cuts faces into triangles, kept per group as corners that refer to those
 * numbers. The second gives each group with triangles its own vertices, indices and slice.
 * Built-in shapes are written as OBJ text and go through the same reader, so they obey the same
 * rules as a file. unindex works on a finished mesh and needs its index block to be still there.
 */
#include "model_make.h"

#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"

namespace quobble_tool {
namespace {

const char where[] = "quobble_tool::read_obj";
constexpr std::size_t max_vertices = 65536;

using Corner = std::tuple<int, int, int>;

// Corners come in threes, one triangle after another. Each holds 0-based positions in the v, vt
// and vn lists, with -1 for a missing vt or vn.
struct Group {
    std::string name;
    std::vector<Corner> corners;
};

[[noreturn]] void fail(int line, const std::string& what)
{
    throw norv::Gluck(where, norv::String(("line " + std::to_string(line) + ": " + what).c_str()));
}

// Takes the next word of the statement, so calls must follow the order of the values on the line.
// A missing word, one that does not convert, and an infinity or NaN all fail alike.
float number(std::istringstream& words, int line)
{
    std::string word;
    float value = 0;
    if (!(words >> word) || !norv::converter::convert(norv::String(word.c_str()), &value) || !std::isfinite(value))
        fail(line, "a number is missing or out of range");
    return value;
}

// A 1-based OBJ reference, negative from the end; -1 when absent.
int reference(const std::string& text, std::size_t count, int line)
{
    // An empty part, as in the middle of "5//2", is not an error here. The -1 cannot be mistaken
    // for a real result, since those start at 0; the caller refuses it for positions.
    if (text.empty())
        return -1;
    int value = 0;
    if (!norv::converter::convert(norv::String(text.c_str()), &value) || value == 0)
        fail(line, "a face corner is not a vertex number");
    // With 8 entries, 3 becomes 2, -1 becomes 7 and -8 becomes 0, while -9 becomes -1 and is
    // refused below. The sum is done in long long because adding a negative int to an unsigned
    // count would wrap round.
    const long long index = value > 0 ? value - 1LL : static_cast<long long>(count) + value;
    if (index < 0 || index >= static_cast<long long>(count))
        fail(line, "a face corner names no vertex");
    return static_cast<int>(index);
}

template <class T>
norv::SimpleArray<T> array(const std::vector<T>& values)
{
    norv::SimpleArray<T> result(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        result[i] = values[i];
    return result;
}

} // namespace

Mesh read_obj(std::istream& in)
{
    std::vector<float> v;
    std::vector<float> vt;
    std::vector<float> vn;
    // The first group has an empty name and takes the faces that stand before any "g". A "g"
    // without a name finds this group again.
    std::vector<Group> groups(1);
    std::size_t group = 0;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::istringstream words(text);
        std::string statement;
        // A blank line makes the extraction fail, and that is tested first, so statement[0] is
        // read only when there is a word.
        if (!(words >> statement) || statement[0] == '#')
            continue;
        if (statement == "v" || statement == "vn") {
            auto& target = statement == "v" ? v : vn;
            for (int i = 0; i < 3; ++i)
                target.push_back(number(words, line));
        } else if (statement == "vt") {
            vt.push_back(number(words, line));
            vt.push_back(number(words, line));
        } else if (statement == "g") {
            std::string name;
            words >> name;
            // The size of the list stands for "not found" until a name matches. Naming an earlier
            // group again goes back to it, so its triangles still end up in one slice.
            group = groups.size();
            for (std::size_t g = 0; g < groups.size(); ++g) {
                if (groups[g].name == name)
                    group = g;
            }
            if (group == groups.size())
                groups.push_back({name, {}});
        } else if (statement == "f") {
            std::vector<Corner> polygon;
            std::string corner;
            while (words >> corner) {
                // Parts that the corner does not have stay empty: "5" gives "5", "", "" and "5//2"
                // gives "5", "", "2".
                std::string parts[3];
                std::istringstream split(corner);
                for (std::string& part : parts)
                    std::getline(split, part, '/');
                // The counts are of what has been read so far. A face can therefore refer only to
                // entries above it, and negative numbers count back from the latest one.
                polygon.emplace_back(reference(parts[0], v.size() / 3, line), reference(parts[1], vt.size() / 2, line),
                                     reference(parts[2], vn.size() / 3, line));
                if (std::get<0>(polygon.back()) < 0)
                    fail(line, "a face corner has no position");
            }
            if (polygon.size() < 3)
                fail(line, "a face has fewer than three corners");
            // The fan shares the first corner and keeps the order round the polygon: corners a b c
            // d become a b c and a c d.
            for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
                for (const Corner& c : {polygon[0], polygon[i], polygon[i + 1]})
                    groups[group].corners.push_back(c);
            }
        } else {
            // Statements outside the subset stop the reading, so material or smoothing lines have
            // to be removed from a file first.
            fail(line, "unknown statement \"" + statement + "\"");
        }
    }

    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<float> uv;
    std::vector<int> indices;
    Mesh mesh;
    for (const Group& g : groups) {
        if (g.corners.empty())
            continue;
        // The map starts empty for each group, so a corner used by two groups becomes a vertex in
        // both and no slice shares vertices with another.
        std::map<Corner, int> made;
        const int first = static_cast<int>(positions.size() / 3);
        for (const Corner& c : g.corners) {
            // The next free index is offered with the corner; if the corner is already known,
            // emplace keeps the old index and the offer is dropped. Corners A B C C D A make four
            // vertices and the indices 0 1 2 2 3 0.
            const auto [found, fresh] = made.emplace(c, static_cast<int>(positions.size() / 3));
            if (fresh) {
                // The test comes before the vertex is added, so exactly 65536 vertices pass and
                // the highest index is 65535. Corners do not carry their line, hence the 0.
                if (positions.size() / 3 >= max_vertices)
                    fail(0, "more than 65536 vertices");
                const auto [p, t, n] = c;
                positions.insert(positions.end(), &v[3 * p], &v[3 * p + 3]);
                if (t >= 0)
                    uv.insert(uv.end(), &vt[2 * t], &vt[2 * t + 2]);
                if (n >= 0)
                    normals.insert(normals.end(), &vn[3 * n], &vn[3 * n + 3]);
            }
            indices.push_back(found->second);
        }
        mesh.slices.push_back({g.name, static_cast<int>(g.corners.size() / 3),
                               static_cast<int>(positions.size() / 3) - first});
    }
    // Normals and texture coordinates were appended without gaps, so after one corner that lacks
    // them the later entries would belong to the wrong vertices. Matching lengths show that no
    // vertex was skipped.
    const std::size_t count = positions.size() / 3;
    mesh.file.positions = array(positions);
    // A stream that not every vertex has is left out whole.
    if (normals.size() == 3 * count)
        mesh.file.normals = array(normals);
    if (uv.size() == 2 * count)
        mesh.file.uv0 = array(uv);
    mesh.file.indices = array(indices);
    return mesh;
}

namespace {

// A side's two triangles name four distinct corners, and its normal is used by no other side. The
// 8 positions therefore become 6 * 4 = 24 vertices.
const char cube_obj[] = R"(v -1 -1 -1
v -1 1 -1
v 1 1 -1
v 1 -1 -1
v -1 -1 1
v -1 1 1
v 1 1 1
v 1 -1 1
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 -1
vn -1 0 0
vn 0 0 1
vn 1 0 0
vn 0 1 0
vn 0 -1 0
g cube
f 1/1/1 2/4/1 3/3/1
f 3/3/1 4/2/1 1/1/1
f 5/1/2 6/4/2 2/3/2
f 2/3/2 1/2/2 5/1/2
f 8/1/3 7/4/3 6/3/3
f 6/3/3 5/2/3 8/1/3
f 4/1/4 3/4/4 7/3/4
f 7/3/4 8/2/4 4/1/4
f 2/1/5 6/4/5 7/3/5
f 7/3/5 3/2/5 2/1/5
f 5/1/6 1/4/6 4/3/6
f 4/3/6 8/2/6 5/1/6
)";

std::string sphere_obj()
{
    // These give 7 * 13 = 91 points and 2 * 6 * 12 - 24 = 120 triangles. The first point of the
    // top row and the last of the bottom row are in no face, so read_obj makes 89 vertices.
    constexpr int rings = 6;
    constexpr int segments = 12;
    const double pi = std::acos(-1.0);
    std::ostringstream obj;
    for (int i = 0; i <= rings; ++i) {
        // The last column repeats the positions of the first but has texture coordinate 1 instead
        // of 0. Without it the last segment would run the picture backwards across its whole
        // width.
        for (int j = 0; j <= segments; ++j) {
            const double phi = pi * i / rings;
            const double theta = 2 * pi * j / segments;
            const double x = std::sin(phi) * std::sin(theta);
            const double y = std::cos(phi);
            const double z = std::sin(phi) * std::cos(theta);
            obj << "v " << x << " " << y << " " << z << "\nvn " << x << " " << y << " " << z << "\nvt "
                << static_cast<double>(j) / segments << " " << 1.0 - static_cast<double>(i) / rings << "\n";
        }
    }
    obj << "g sphere\n";
    // Each point wrote one v, one vn and one vt, so a single number serves for all three.
    const auto face = [&obj](int a, int b, int c) {
        obj << "f";
        for (const int k : {a, b, c})
            obj << " " << k << "/" << k << "/" << k;
        obj << "\n";
    };
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < segments; ++j) {
            // a is the 1-based number of the point in row i, column j, and b is the point below it
            // in the next row. For i = 1, j = 2 they are 16 and 29.
            const int a = i * (segments + 1) + j + 1;
            const int b = a + segments + 1;
            // In the top row a and a + 1 both lie on the pole, and in the bottom row b and b + 1
            // do. The triangle left out in those rows would have no area.
            if (i > 0)
                face(a, a + 1, b);
            if (i < rings - 1)
                face(a + 1, b + 1, b);
        }
    }
    return obj.str();
}

std::string strip_obj()
{
    std::ostringstream obj;
    // Five pairs of points, lower then upper, run from x = 0 to x = 2. Odd numbers are therefore
    // the lower edge and even ones the upper.
    for (int i = 0; i <= 4; ++i)
        obj << "v " << i * 0.5 << " -0.5 0\nv " << i * 0.5 << " 0.5 0\nvt " << i * 0.25 << " 0\nvt " << i * 0.25
            << " 1\n";
    obj << "vn 0 0 -1\ng strip\n";
    for (int i = 0; i < 4; ++i) {
        // a is the lower left corner of square i. For i = 1 it is 3, and the two triangles are 3 4
        // 6 and 6 5 3, sharing a diagonal.
        const int a = 2 * i + 1;
        obj << "f " << a << "/" << a << "/1 " << a + 1 << "/" << a + 1 << "/1 " << a + 3 << "/" << a + 3 << "/1\n";
        obj << "f " << a + 3 << "/" << a + 3 << "/1 " << a + 2 << "/" << a + 2 << "/1 " << a << "/" << a << "/1\n";
    }
    return obj.str();
}

} // namespace

// The mesh is left untouched when the name is unknown, which lets the caller report the error
// itself.
bool make_shape(const std::string& name, Mesh& mesh)
{
    std::istringstream in;
    if (name == "cube")
        in.str(cube_obj);
    else if (name == "sphere")
        in.str(sphere_obj());
    else if (name == "strip")
        in.str(strip_obj());
    else
        return false;
    mesh = read_obj(in);
    // The 10 shared vertices of the strip become 24, three for each of its 8 triangles.
    if (name == "strip")
        unindex(mesh);
    return true;
}

void unindex(Mesh& mesh)
{
    auto& file = mesh.file;
    const std::size_t n = file.indices.count();
    // This return keeps a mesh that is already expanded: with n at 0, expand would replace its
    // positions with an empty array.
    if (n == 0)
        return;
    // Taken before the positions are replaced, because expand measures the normals and texture
    // coordinates against the old vertex count.
    const std::size_t vertices = file.positions.count() / 3;
    const auto expand = [&](const norv::SimpleArray<float>& values, std::size_t width) {
        // A stream that the mesh lacks has the wrong length and stays empty.
        if (values.count() != width * vertices)
            return norv::SimpleArray<float>();
        norv::SimpleArray<float> result(n * width);
        for (std::size_t i = 0; i < n; ++i) {
            // With a width of 3, index 5 copies the floats 15 to 17.
            for (std::size_t k = 0; k < width; ++k)
                result[i * width + k] = values[static_cast<std::size_t>(file.indices[i]) * width + k];
        }
        return result;
    };
    file.positions = expand(file.positions, 3);
    file.normals = expand(file.normals, 3);
    file.uv0 = expand(file.uv0, 2);
    // The indices may go only now, since all three expansions read them.
    file.indices = norv::SimpleArray<int>();
    // Triangle counts do not change, but vertices are no longer shared: the cube's slice goes from
    // 24 to 36.
    for (Slice& slice : mesh.slices)
        slice.vertices = 3 * slice.triangles;
}

} // namespace quobble_tool
