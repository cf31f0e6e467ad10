#pragma once
// Model files from text: an OBJ subset ("v", "vt", "vn", "g", faces
// "f v/vt/vn", polygons split into fans) or a built-in shape. Each group is
// one material slice: its triangles follow each other in index order and
// its vertices are its own. A vertex is made for each distinct (v, vt, vn)
// of a group, in order of first use. No colours are written.

#include <istream>
#include <string>
#include <vector>

#include "norv/lib3d/model/model_file.h"

namespace quobble_tool {

struct Slice {
    std::string name;
    int triangles = 0;
    int vertices = 0;
};

struct Mesh {
    norv::lib3d::model::ModelFile file;
    std::vector<Slice> slices;
};

// norv::Gluck naming the line for what it cannot read: an unknown
// statement, a number out of range, a face corner that names no vertex, or
// more than 65,536 vertices.
Mesh read_obj(std::istream& in);

// "cube": 24 vertices, one normal per face, 12 triangles; "sphere": a UV
// sphere of radius 1; "strip": a band along x from 0 to 2, four squares
// long, for bending on two joints, without indices. False for another name.
bool make_shape(const std::string& name, Mesh& mesh);

// Three vertices per triangle in index order, and no index block.
void unindex(Mesh& mesh);

} // namespace quobble_tool
