// What the common modes reach of the cabinet: the panel, the lamps and button displays, the error manager and the backup write-back.
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

class ErrorManager;

// The program installs one over its device registry, error manager and
// system context; without one the modes see no input and no errors.
class ModeCabinet {
public:
    virtual ~ModeCabinet() = default;
    virtual bool isInputOn(std::int32_t input) = 0;
    virtual bool isInputTriggered(std::int32_t input) = 0;
    virtual void allLampsOn() = 0;
    virtual void allLampsOff() = 0;
    virtual void setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes) = 0;
    virtual ErrorManager* errors() = 0;
    virtual void setBackupWriteEnabled(bool on) = 0;
};

void setModeCabinet(ModeCabinet* cabinet);
ModeCabinet* modeCabinet();

} // namespace app
