// The simulated drivers attached to a whole program (the game, hwprobe) when the environment names an image folder.
#pragma once

#include <memory>

#include "pfdrivers/SimPlatform.h"

namespace pfsim {

// "MS_PF_SIM" names the folder of the simulated EEPROM and SRAM images
// ("eeprom.bin", "sram.bin", made on first use); "MS_PF_SIM_BOARD" is the
// SMBIOS board type (0 when unset). Without "MS_PF_SIM" nothing is attached
// and the answer is null. Keep the answer alive for as long as the program
// uses the platform library: its destruction detaches the drivers.
std::unique_ptr<SimPlatform> attachSimPlatformFromEnvironment();

} // namespace pfsim
