// The program's string table of the test-menu texts (language 1041), as code page 932 bytes.
#include "testmenu/OPM_StringTable.h"

#include <algorithm>
#include <iterator>

namespace app {

namespace {
// Finds a test-menu text by its id in a constant table and hands ids it does not hold to a second
// table. opmStringTableText() is the entry point for both: it searches here first and then returns
// whatever opmStringTableMoreText() gives, which may be null. The texts are code page 932 bytes,
// so a caller has to convert them before using them as wide text.
struct Entry {
    // The search key. Ids must rise from entry to entry, because the binary search would miss an
    // entry that is out of order.
    std::uint32_t id;
    // Points at a string literal, so the pointer handed out stays valid for the whole run and must
    // not be freed.
    const char* text;
};
// Sorted by id.
constexpr Entry kStrings[] = {
    {101, "Lucida Console"},
    {102, " "},
    {103, "EXIT"},
    {104, "PRESS RESET BUTTON TO SELECT"},
    {105, "PRESS TEST BUTTON TO ENTER"},
    {106, "NEXT"},
    {107, "PRESS RESET BUTTON TO NEXT"},
    {200, "TEST MODE MENU"},
    {201, "SOFT METER"},
    {202, "MAINTENANCE DATA"},
    {203, "SETUP"},
    {204, "TEST"},
    {205, "CLEAR BACKUP DATA"},
    {206, "VERSION INFO"},
    {300, "INCOME DATA"},
    {328, "PRESS TEST BUTTON TO NEXT"},
    {400, "DAILY LOG"},
    {500, "GAME DATA"},
    {600, "DOUBLE UP GAME DATA"},
    {700, "LAST GAME"},
    {701, "PREVIOUS GAME 1"},
    {702, "PREVIOUS GAME 2"},
    {703, "PREVIOUS GAME 3"},
    {704, "PREVIOUS GAME 4"},
    {705, "PREVIOUS GAME 5"},
    {706, "PREVIOUS GAME 6"},
    {707, "PREVIOUS GAME 7"},
    {708, "PREVIOUS GAME 8"},
    {709, "PREVIOUS GAME 9"},
    {800, "LAST ATTENDANT PAY"},
    {900, "SECURITY DATA"},
    {901, "POWER ON TIMES"},
    {902, "TROUBLE RESET TIMES"},
    {903, "MAIN DOOR OPEN TIMES"},
    {904, "AFTER POWER ON GAMES"},
    {905, "AFTER DOOR & PANEL CLOSED GAMES"},
    {906, "FROM LAST POWER ON"},
    {907, "FROM LAST TROUBLE RESET"},
    {908, "FROM LAST INITIATE"},
    {909, "FROM LAST MAIN DOOR OPEN"},
    {910, "FROM LAST METER CLEAR"},
    {911, "BELLY BOX DOOR OPEN TIMES"},
    {912, "FROM LAST BELLY BOX DOOR OPEN"},
    {913, "SELECTOR PANEL OPEN TIMES"},
    {914, "FROM LAST SELECTOR PANEL OPEN"},
    {1000, "TROUBLE COUNT"},
    {1001, "       CODE  NAME                                      COUNT"},
    {1100, "TROUBLE LOG"},
    {1101, "       CODE  NAME                       DATE               TIME"},
    {1252, "AND YOU WILL BE REQUIRED TO POWER OFF-ON"},
    {2000, "METER CLEAR"},
    {2001, "SOFT METER WILL BE CLEARED"},
    {2003, "ARE YOU SURE?"},
    {2004, "NO"},
    {2005, "YES"},
    {2006, "METER & SETTING CLEAR"},
    {2007, "SOFT METER & SETTING DATA WILL BE CLEARED"},
    {2008, "CLEARED"},
    {2009, "PLEASE RETURN MENU"},
    {2011, "CANCELED"},
    {2012, "CANCEL"},
    {2020, "ALL CLEAR"},
    {2021, "ALL DATA WILL BE CLEARED"},
    {2022, "IT WILL BEGIN IN"},
    {2023, "SEC"},
    {2024, "PLEASE POWER OFF-ON TO NEW SETTINGS"},
    {2107, "PRESS TEST BUTTON TO EXIT"},
    {2401, "TROUBLE DATA"},
    {2700, "LAST GAME DATA"},
    {3000, "MEDAL BANK TROUBLE LOG"},
    {3001, "\x83" "\x41" "\x83" "\x4e" "\x83" "\x5a" "\x83" "\x58" "\x93" "\xfa" "\x8e" "\x9e" /* アクセス日時 */},
    {3002, "\x83" "\x41" "\x83" "\x4e" "\x83" "\x5a" "\x83" "\x58" "\x83" "\x52" "\x81" "\x5b" "\x83" "\x68" /* アクセスコード */},
    {3003, "\x97" "\x98" "\x97" "\x70" "\x8e" "\xed" "\x95" "\xca" /* 利用種別 */},
    {3004, "\x97" "\x76" "\x8b" "\x81" "\x96" "\x87" "\x90" "\x94" /* 要求枚数 */},
    {3005, "\x97" "\x76" "\x8b" "\x81" "\x91" "\x4f" "\x91" "\x8d" "\x97" "\x61" "\x82" "\xa9" "\x82" "\xe8" "\x96" "\x87" "\x90" "\x94" /* 要求前総預かり枚数 */},
    {3006, "\x97" "\x76" "\x8b" "\x81" "\x91" "\x4f" "\x83" "\x81" "\x83" "\x5f" "\x83" "\x8b" "\x90" "\x94" /* 要求前メダル数 */},
    {3101, "Zephyr PROGRESSIVE"},
    {3102, "THE NOCTURNE \"ZR\""},
    {3103, "MOSAIC DE PICO \"ZR\""},
    {3104, "VIVAZ! REGENT \"ZR\""},
    {3105, "DECA POKER \"ZR\""},
    {3200, "GROSS INCOME DATA"},
    {3201, "   BET MEDALS    WIN MEDALS          P/O%%"},
    {3300, "GROSS METER"},
    {3500, "EXTRA GAME DATA"},
    {4021, "TOTAL"},
};
} // namespace

// An id present in both tables would get its text from this one, since the second is asked after a
// miss here.
const char* opmStringTableText(std::uint32_t id)
{
    // Gives the first entry whose id is not below the one asked for, which may be a larger id or
    // the end of the table.
    const auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                                     [](const Entry& e, std::uint32_t v) { return e.id < v; });
    // The end test must come first, since the end cannot be read. Id 103 matches and gives EXIT.
    // Id 1302 stops at 2000, does not match, and is found as UNDO in the second table. Id 5000
    // runs to the end here and there and gives null.
    return it != std::end(kStrings) && it->id == id ? it->text : opmStringTableMoreText(id);
}

} // namespace app
