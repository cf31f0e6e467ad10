/*
 * Ties registration with HardwareManager to object lifetime: construction adds, destruction
 * removes.
 */
#include "norv/noise/hard/hardware.h"

namespace norv::noise::hard {

Hardware::Hardware() { HardwareManager::add_hardware(this); }

Hardware::~Hardware() { HardwareManager::remove_hardware(this); }

} // namespace norv::noise::hard
