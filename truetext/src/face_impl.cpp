/*
 * Registers a face by name and looks it up at once, so a face that cannot be opened throws from
 * the constructor, not at the first glyph.
 */
#include "ftcache.h"
#include "ftutils.h"
#include "truetext/face.h"

namespace TrueText {

FaceImpl::FaceImpl(const std::string& name, const StreamFactory& factory)
    : id_(ftcache::globals().registry->find_or_add(name, factory))
{
    FT_Face face = nullptr;
    ftcache::check(FTC_Manager_LookupFace(ftcache::globals().manager, id_, &face), ftutils::face_path, 72);
}

Face::Face(const std::string& name, const StreamFactory& factory)
    : impl_(std::make_shared<FaceImpl>(name, factory))
{
}

} // namespace TrueText
