// VERSION INFO: every text is worked out once, at construction.
#include "testmenu/OPM_VersionInfo.h"

#include <cstdio>
#include <cstring>

#include "cabinet/BackupMemory.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/CPBoardManager.h"
#include "cabinet/IOBoardManager.h"
#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"

namespace app {

namespace {
// A fixed-width text of a record, terminated even when every character is used.
std::string fixedText(const std::uint8_t* at, std::size_t width)
{
    // One byte more than the 32 that can be copied, and zeroed, so the text is terminated. Text
    // also ends at the first zero byte of the record.
    char buffer[33] = {};
    std::memcpy(buffer, at, width < 32 ? width : 32);
    return buffer;
}
} // namespace

OPM_VersionInfo::OPM_VersionInfo(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(206));
    exitItem().setLabel(std::uint32_t(103));
    char text[64];
    // Adds one line with its value widened; an empty value still adds the line, so the page keeps
    // its layout.
    auto row = [&](const char* name, std::uint32_t label, const std::string& value) {
        std::wstring wide;
        convertText(wide, value);
        addStringItemById(name, label, wide);
    };
    std::string name, date, version;
    // Block 1 begins with 32 bytes of name and 16 of date, then three version bytes. Without the
    // block all three texts stay empty.
    if (BackupUserAppli* b = cabinet.backup(); b && b->getBlock(1)) {
        const std::uint8_t* v = b->getBlock(1)->data();
        name = fixedText(v, 32);
        date = fixedText(v + 32, 16);
        // Bytes 1, 2 and 3 give "1.02.03".
        std::snprintf(text, sizeof text, "%d.%02d.%02d", v[48], v[49], v[50]);
        version = text;
    }
    row("PROJECT NAME", 2100, name);
    row("DATE", 2101, date);
    row("VERSION", 2102, version);
    row("", 102, "");

    OPM_Devices& d = cabinet.devices();
    std::uint8_t info[40] = {};
    const IOBoardManager* io = d.ioBoard();
    if (io && io->getBoardInfo(info)) {
        row("I/O BOARD", 2108, "");
        // Printed in hexadecimal, unlike the project version: 0x01, 0x10 and 0x0a give "1.10.0a".
        std::snprintf(text, sizeof text, "%x.%02x.%02x", info[0], info[5], info[6]);
        row("   VERSION", 2110, text);
        row("   MAIN ID", 2111, fixedText(info + 8, 16));
    } else {
        // When the board gives no answer, text 2106 takes the value column of the heading and the
        // detail rows stay blank.
        addStringItemById("I/O BOARD", 2108, getText(2106));
        row("   VERSION", 2110, "");
        row("   MAIN ID", 2111, "");
    }
    row("", 102, "");
    std::uint32_t number = 0;
    std::uint8_t minor = 0, firmware = 0;
    const CPBoardManager* cp = d.cpBoard();
    if (cp && cp->getVersion(number, minor, firmware)) {
        row("C/P BOARD", 2109, "");
        // The number is padded to five places: 123 with minor 4 gives "  123-04".
        std::snprintf(text, sizeof text, "%5d-%02d", int(number), minor);
        row("   NO.", 2104, text);
        std::snprintf(text, sizeof text, "%02d", firmware);
        row("   FIRM VERSION", 2105, text);
    } else {
        addStringItemById("C/P BOARD", 2109, getText(2106));
        row("   NO.", 2104, "");
        row("   FIRM VERSION", 2105, "");
    }
    row("BLANK", 102, "");
    addGuideItem("GUIDE ITEM", 2107, 0);
}

void OPM_VersionInfo::onEnter()
{
    OPM_Menu::onEnter();
    cabinet().setGuidePattern(1);
    exitItem().setDisabledColor(opm_color::kBlack);
    exitItem().setDisabled(1);
    // Nothing here can be selected, so the cursor is removed after the base entry code has run.
    setCursorIndex(-1);
}

} // namespace app
