// The error rotation of the hardware test pages.
#include "testmenu/OPM_ErrorRows.h"

#include <cstdio>

#include "framework/ErrorManager.h"
#include "testmenu/OPM_Menu.h"

namespace app {

const std::vector<std::uint32_t>& opm_errors::ioBoardComm()
{
    static const std::vector<std::uint32_t> rows = {8, 9, 10, 11, 12, 13, 14, 15, 16};
    return rows;
}

void rotateErrors(OPM_Menu& page, const std::string& prefix, const std::vector<std::uint32_t>& errors,
                  OPM_ErrorRotation& state, const ErrorManager* manager)
{
    OpmStringItem* rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = static_cast<OpmStringItem*>(page.itemNamed(prefix + "-0" + std::to_string(i + 1)));
        if (!rows[i])
            return;
    }
    std::int32_t count = 0;
    if (manager)
        for (std::uint32_t e : errors)
            count += manager->isTestActive(e) ? 1 : 0;
    if (count == 0) {
        for (OpmStringItem* r : rows)
            r->setValue(std::wstring());
        return;
    }
    if (count != state.count) {
        state.count = count;
        state.index = 0;
    }
    if (++state.frames >= 60) {
        state.frames = 0;
        if (++state.index >= state.count)
            state.index = 0;
    }
    std::uint32_t shown = errors.front();
    std::int32_t position = 0;
    for (std::uint32_t e : errors) {
        if (!manager->isTestActive(e))
            continue;
        if (position++ == state.index) {
            shown = e;
            break;
        }
    }
    char text[3][64];
    std::snprintf(text[0], sizeof text[0], "ERROR     [%d/%d]", state.index + 1, state.count);
    std::snprintf(text[1], sizeof text[1], "CODE %4d", int(ErrorManager::codeOf(shown)));
    const char* about = ErrorManager::defaultTextOf(shown);
    std::snprintf(text[2], sizeof text[2], "%s", about ? about : "");
    for (int i = 0; i < 3; ++i) {
        rows[i]->setColor(0xFFFF0000);
        rows[i]->setValue(std::string(text[i]));
    }
}

} // namespace app
