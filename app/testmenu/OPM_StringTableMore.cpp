// The string-table texts of the setting pages and the hardware tests (language 1041).
#include "testmenu/OPM_StringTable.h"

#include <algorithm>
#include <iterator>

namespace app {

namespace {
// Holds the second table of test-menu texts and the search that the first table falls back on. A
// lookup normally starts in opmStringTableText() and reaches this code after a miss there, so this
// is the last stop and an unknown id ends as null. The table has its own Entry type and kStrings
// in an unnamed namespace, which lets both source files use the same names without a clash.
struct Entry {
    // Has to rise from entry to entry for the binary search. An id already in the first table
    // would never be reached through opmStringTableText().
    std::uint32_t id;
    // Bytes in code page 932, as in the first table; leading blanks, as in " YES", belong to the
    // text.
    const char* text;
};
// Sorted by id.
constexpr Entry kStrings[] = {
    {1200, "SYSTEM SETTING"},
    {1213, "SOUND VOLUME SETTING"},
    {1250, "SETTING DATA WILL BE CHANGED"},
    {1253, "SETTING DATA CHANGED"},
    {1254, "PLEASE POWER OFF-ON TO NEW SETTING"},
    {1255, " YES"},
    {1256, " NO"},
    {1257, "DEFAULT"},
    {1300, "DATE & TIME SETTING"},
    {1301, "SETTING DATE & TIME"},
    {1302, "UNDO"},
    {1303, "WRITE BACKUP RAM"},
    {1304, "YEAR"},
    {1305, "MONTH"},
    {1306, "DAY"},
    {1307, "HOUR"},
    {1308, "MINUTE"},
    {1309, "SECOND"},
    {1400, "EXTRA SETTING"},
    {1500, "INPUT TEST"},
    {1501, "PRESS RESET AND TEST BUTTON TO EXIT"},
    {1502, "PRESS RESET AND TEST BUTTON TO ABORT"},
    {1503, "PAYOUT BUTTON"},
    {1506, "START BUTTON"},
    {1512, "RESET KEY SW"},
    {1513, "MAIN DOOR SW"},
    {1514, "TEST BUTTON (SW.1)"},
    {1515, "RESET BUTTON (SW.2)"},
    {1516, "[OPEN]"},
    {1517, "[CLOSE]"},
    {1518, "[ON]"},
    {1519, "[OFF]"},
    {1520, "BELLY BOX DOOR SW"},
    {1521, "SELECTOR PANEL"},
    {1522, "TRANSFER BUTTON"},
    {1550, "SELECT 1 BUTTON"},
    {1551, "SELECT 2 BUTTON"},
    {1552, "SELECT 3 BUTTON"},
    {1553, "SELECT 4 BUTTON"},
    {1554, "SELECT 5 BUTTON"},
    {1600, "OUTPUT TEST"},
    {1601, "AUTO LAMP TEST"},
    {1602, "PAYOUT LAMP"},
    {1605, "START LAMP"},
    {1611, "TRANSFER LAMP"},
    {1650, "SELECT 1 LAMP"},
    {1651, "SELECT 2 LAMP"},
    {1652, "SELECT 3 LAMP"},
    {1653, "SELECT 4 LAMP"},
    {1654, "SELECT 5 LAMP"},
    {1655, "SELECT 1 LED"},
    {1656, "SELECT 2 LED"},
    {1657, "SELECT 3 LED"},
    {1658, "SELECT 4 LED"},
    {1659, "SELECT 5 LED"},
    {1700, "MEDAL COIN IN/HOPPER TEST"},
    {1701, "MEDAL COIN IN TEST"},
    {1703, "MEDAL IN TOTAL"},
    {1704, "MEDAL INHIBIT"},
    {1705, "DATA RESET"},
    {1706, "HOPPER TEST"},
    {1707, "HOPPER OUT LAP"},
    {1708, "HOPPER OUT TOTAL"},
    {1709, "MOTOR"},
    {1710, "LAST PULSE WIDTH"},
    {1711, "MIN PULSE ERROR"},
    {1712, "MAX PULSE ERROR"},
    {1713, "HOPPER OUT NUMBER"},
    {1714, "HOPPER RUN"},
    {1715, "HOPPER STOP"},
    {1717, "COIN IN TOTAL"},
    {1718, "COIN INHIBIT"},
    {1800, "DISPLAY TEST"},
    {1900, "SOUND TEST"},
    {1901, "SOUND No."},
    {1902, "PLAY"},
    {1903, "NEXT SOUND No."},
    {1904, "PREV SOUND No."},
    {1905, "STOP"},
    {1906, "VOLUME[+]"},
    {1907, "VOLUME[-]"},
    {2100, "PROJECT NAME"},
    {2101, "DATE"},
    {2102, "VERSION"},
    {2104, "  NO."},
    {2105, "  FIRM VERSION"},
    {2106, "NOT CONNECTED"},
    {2108, "I/O BOARD"},
    {2109, "C/P BOARD"},
    {2110, "  VERSION"},
    {2111, "  MAIN ID"},
    {2200, "TOUCH PANEL TEST"},
    {2300, "TOUCH PANEL ADJUSTMENT"},
    {2303, "COMPLETED"},
    {2304, "FAILED"},
    {2306, "TOUCH PANEL DEFAULT SETTING"},
    {2500, "GAME SETTING"},
    {2800, "NETWORK TEST"},
    {2900, "Pluma CARD READER TEST"},
    {2901, "Pluma CARD READER FIRMWARE UPDATE"},
    {3100, "SELECT GAME SETTING"},
    {4300, "MEDAL BANK SETTING"},
    {4400, "STARTUP MODE SETTING"},
};
} // namespace

// Calling this directly skips the first table: id 103 gives null here although it has a text
// there.
const char* opmStringTableMoreText(std::uint32_t id)
{
    // The comparison looks at the id alone, so the search needs no temporary Entry for the value
    // asked for.
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, std::uint32_t v) { return e.id < v; });
    // A gap between ids is caught by the equality test: 2103 stops at 2104 and gives null. An id
    // above 4400 reaches the end, which the first test catches before anything is read.
    return it != std::end(kStrings) && it->id == id ? it->text : nullptr;
}

} // namespace app
