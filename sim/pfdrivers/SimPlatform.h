// A whole simulated arcade PC: every platform driver model attached at once, images in one folder.
#pragma once

#include <string>

#include "pfdrivers/PhysicalMemory.h"
#include "pfdrivers/SmbiosImage.h"
#include "pfdrivers/SmbusBus.h"
#include "pfdrivers/SramDevice.h"
#include "pfdrivers/SuperIoDevice.h"

namespace pfsim {

// The EEPROM and SRAM images are "eeprom.bin" and "sram.bin" in the folder, so
// a second SimPlatform on the same folder (another process, or a restart)
// sees the same memories. The SMBIOS data describes the given board type.
class SimPlatform {
public:
    SimPlatform(const std::string& folder, unsigned boardType);
    ~SimPlatform();

    SmbusBus smbus;
    SramDevice sram;
    SuperIoDevice superIo;
    PhysicalMemory memory;

    void setBoard(unsigned boardType);
    void setBoard(const SmbiosContent& content);
};

} // namespace pfsim
