// Attaching and detaching the complete set of simulated platform drivers.
#include "pfdrivers/SimPlatform.h"

namespace pfsim {

SimPlatform::SimPlatform(const std::string& folder, unsigned boardType)
    : smbus(folder + "/eeprom.bin"), sram(folder + "/sram.bin")
{
    setBoard(boardType);
    smbus.attach();
    sram.attach();
    superIo.attach();
    memory.attach();
}

SimPlatform::~SimPlatform()
{
    memory.detach();
    superIo.detach();
    sram.detach();
    smbus.detach();
}

void SimPlatform::setBoard(unsigned boardType) { setBoard(smbiosForBoard(boardType)); }

void SimPlatform::setBoard(const SmbiosContent& content) { memory.loadSmbiosDump(buildSmbiosDump(content)); }

} // namespace pfsim
