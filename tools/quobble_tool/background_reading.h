#pragma once
// The background loader over the game's sources, for the pictures and model
// files a command's scenes ask for.

#include "norv/resource/active_multithreaded.h"
#include "quobble/app/resource_configuration.h"

namespace quobble_tool {

class BackgroundReading : public norv::resource::ActiveMultithreaded::Creator {
public:
    BackgroundReading() : norv::logs::Creator("quobble-tool"), norv::resource::Creator(ResourceConfiguration) {}
};

} // namespace quobble_tool
