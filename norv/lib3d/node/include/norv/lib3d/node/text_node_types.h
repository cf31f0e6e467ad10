#pragma once
// Registers "Text" with the node factory for its lifetime, for the tools
// that load scenes beside EngineNodeTypes and FlatNodeTypes. The text
// library must be started while Text nodes live.

namespace norv::lib3d::node {

class TextNodeTypes {
public:
    TextNodeTypes();
    ~TextNodeTypes();
    TextNodeTypes(const TextNodeTypes&) = delete;
    TextNodeTypes& operator=(const TextNodeTypes&) = delete;
};

} // namespace norv::lib3d::node
