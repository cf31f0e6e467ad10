#pragma once
// A font file's face, shared by name: every face of one name uses the first
// stream factory given for it. The cache manager opens and closes the
// FreeType face behind it as it needs.

#include <memory>
#include <string>

#include "truetext/stream.h"

namespace TrueText {

// A name registered with the library; its address is the cache's face id.
struct FaceEntry;

class FaceImpl {
public:
    // Registers the name and opens the face; throws TrueText::Error.
    FaceImpl(const std::string& name, const StreamFactory& factory);

    FaceEntry* get_id() const { return id_; }

private:
    FaceEntry* id_;
};

// A shared handle: copies share the face.
class Face {
public:
    Face(const std::string& name, const StreamFactory& factory);

    FaceEntry* get_id() const { return impl_->get_id(); }

private:
    std::shared_ptr<FaceImpl> impl_;
};

} // namespace TrueText
