#pragma once
// The game's own scene-node types, "TutorialNode" and "TutorialCircle", in
// the engine's node factory, so that hint scenes can hold them.

void RegisterTutorialNodeTypes();
void UnregisterTutorialNodeTypes();

// Registers them for its lifetime.
class TutorialNodeTypes {
public:
    TutorialNodeTypes() { RegisterTutorialNodeTypes(); }
    ~TutorialNodeTypes() { UnregisterTutorialNodeTypes(); }
    TutorialNodeTypes(const TutorialNodeTypes&) = delete;
    TutorialNodeTypes& operator=(const TutorialNodeTypes&) = delete;
};
