// Three text rows that show the active errors of a list one after another, 60 frames each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

class ErrorManager;
class OPM_Menu;

struct OPM_ErrorRotation {
    std::int32_t frames = 0;
    std::int32_t count = 0;
    std::int32_t index = 0;
};

// Error table rows watched by the hardware tests.
namespace opm_errors {
// "I/O Board Communication Timeout." and "Error01." to "Error08.".
const std::vector<std::uint32_t>& ioBoardComm();
} // namespace opm_errors

// Rows named prefix + "-01" to "-03" of the page; errors is the list in order.
void rotateErrors(OPM_Menu& page, const std::string& prefix, const std::vector<std::uint32_t>& errors,
                  OPM_ErrorRotation& state, const ErrorManager* manager);

} // namespace app
