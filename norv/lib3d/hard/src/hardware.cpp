#include "norv/lib3d/hard/hardware.h"

namespace norv::lib3d::hard {

Hardware::Hardware() : RenderTarget("#DefaultRenderTarget#") {}

} // namespace norv::lib3d::hard
