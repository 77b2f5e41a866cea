// Requirement checks: the check table, the ini and registry values, one routine per requirement.
#include "HwTool.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "win32/Profile.h"

namespace hwprobe {

const HwCheckEntry HwTool::kCheckTable[12] = {
    {&HwTool::compareBoardType, "System", "board-type", 901, u"平台不匹配", "Wrong Platform"},
    {&HwTool::compareOsVersion, "OS", "OSVersion", 902, u"系?程序??", "Wrong System Program"},
    {&HwTool::compareGraphicDevice, "Hardware", "graphic-device", 905, u"找不到?示功能", "Graphic Function Not Found"},
    {&HwTool::compareSoundDevice, "Hardware", "sound-device", 906, u"找不到声音功能", "Sound Function Not Found"},
    {&HwTool::compareMemorySize, "Hardware", "mem-size", 907, u"系?内存不足", "Not Enough System Memory"},
    {&HwTool::compareSramSize, "Hardware", "sram-size", 908, u"SRAM不足", "Not Enough SRAM"},
    {&HwTool::compareAppdataSize, "Hardware", "appdata-size", 909, u"?存容量不足", "Not Enough Storage Device"},
    {&HwTool::compareResolution, "Hardware", "resolution", 910, u"分辨率?定??", "Wrong Resolution Setting"},
    {&HwTool::compareVertical, "Hardware", "vertical", 911, u"横?比?定??", "Wrong Horizontal / Vertical Setting"},
    {&HwTool::checkOtherPciDevice, "Hardware", "other-pci-device", 950, u"找不到PCI??", "PCI Device Not Found"},
    {&HwTool::comparePatchSize, "Hardware", "patch-size", 83, u"?存??不被支持", "Storage Device Not Acceptable"},
    {&HwTool::checkUsbDevice, "Hardware", "usb-device", 950, u"找不到USB??", "USB Device Not Found"},
};

namespace {

constexpr int kUsbRow = 11;

const char* const kBoardNames[4] = {"KESTREL_NEC", "OSPREY_RICOH", "OSPREY_ADVANTECH", "KESTREL2_ADVANTECH"};
const char* const kBoardRegistryKeys[4] = {
    "SOFTWARE\\ORBEK\\AVIARY\\HWPROBE\\KESTREL1",
    "SOFTWARE\\ORBEK\\AVIARY\\HWPROBE\\OSPREY1",
    "SOFTWARE\\ORBEK\\AVIARY\\HWPROBE\\OSPREY1",
    "SOFTWARE\\ORBEK\\AVIARY\\HWPROBE\\KESTREL2",
};

struct Resolution {
    unsigned width, height;
};
// By the DIP-switch resolution index; (0, 0) is "UNIQUE".
const Resolution kResolutions[8] = {{0, 0},     {640, 480},   {1024, 600}, {1024, 768},
                                    {1280, 720}, {1280, 1024}, {1360, 768}, {1920, 1080}};

std::string strip(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The text before its first ';', stripped of blanks.
std::string cutComment(const std::string& text) { return strip(text.substr(0, text.find(';'))); }

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(strip(text.substr(start, at == std::string::npos ? std::string::npos : at - start)));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

bool isDeviceKey(const std::string& key)
{
    return key == "board-type" || key == "graphic-device" || key == "sound-device" || key == "other-pci-device" ||
           key.find("usb-device") != std::string::npos;
}

// Identifier equality of graphics and sound devices: "VVVV:DDDD" on both sides.
bool sameIdentifier(const std::string& a, const std::string& b)
{
    std::vector<std::string> x = split(a, ':'), y = split(b, ':');
    if (x.size() != 2 || y.size() != 2)
        return false;
    for (const auto* parts : {&x, &y})
        for (const std::string& part : *parts)
            if (part.size() != 4)
                return false;
    return x == y;
}

// "VVVV:DDDD" as two hexadecimal numbers.
bool parseIdPair(const std::string& text, std::uint32_t* first, std::uint32_t* second)
{
    std::vector<std::string> parts = split(text, ':');
    if (parts.size() != 2 || parts[0].size() != 4 || parts[1].size() != 4)
        return false;
    char* end = nullptr;
    *first = std::uint32_t(std::strtoul(parts[0].c_str(), &end, 16));
    if (*end != '\0')
        return false;
    *second = std::uint32_t(std::strtoul(parts[1].c_str(), &end, 16));
    return *end == '\0';
}

// A decimal number of digits only, within 64 bits; anything else cannot be read.
bool decimal(const std::string& text, std::uint64_t* number)
{
    if (text.empty())
        return false;
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const unsigned digit = unsigned(c - '0');
        if (n > (UINT64_MAX - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    *number = n;
    return true;
}

bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section that reads a key, or null for a key the tool does not know.
const char* sectionOfKey(const std::string& key)
{
    for (const HwCheckEntry& entry : HwTool::kCheckTable)
        if (equalNoCase(key, entry.key) && !equalNoCase(key, "usb-device")) // row 11 takes numbered keys only
            return entry.section;
    for (char n = '1'; n <= '9'; ++n)
        if (equalNoCase(key, std::string("usb-device") + n) || equalNoCase(key, std::string("num-of-usb-device") + n))
            return "Hardware";
    return nullptr;
}

} // namespace

int HwTool::getKeyValue(int boardType, const char* section, const std::string& key, const std::string& iniPath,
                        std::string* value)
{
    char buffer[1024];
    GetPrivateProfileStringA(section, key.c_str(), "ERROR", buffer, sizeof buffer, iniPath.c_str());
    std::string text = buffer;
    if (text == "ERROR")
        return 2;
    if (text.empty())
        return 1;
    text = cutComment(text);
    if (!isDeviceKey(key)) {
        *value = text;
        return 0;
    }
    if (boardType < 0 || boardType > 3)
        return 1;
    std::string registry;
    if (_probes.getRegistryInfo(kBoardRegistryKeys[boardType], key, &registry) == 0)
        *value = cutComment(registry) + "|" + text;
    else
        *value = text;
    return 0;
}

void HwTool::fail(std::uint32_t row, std::uint32_t code, const char* english)
{
    _state.failedRow = row;
    _state.errorCode = code;
    std::fprintf(_out, "%04d,%s\n", int(code), english);
}

int HwTool::gethwinfo(const std::string& iniPath)
{
    int boardType = 0;
    if (readRegion() != 0 || _platform.boardType(&boardType) != 0) {
        // Unreadable platform data is a mismatch of its own, never "all met".
        fail(0, kPlatformUnreadableCode, kPlatformUnreadableText);
        return 1;
    }
    for (std::uint32_t row = 0; row < kUsbRow; ++row) {
        const HwCheckEntry& entry = kCheckTable[row];
        std::string value;
        int rc = getKeyValue(boardType, entry.section, entry.key, iniPath, &value);
        if (rc == 2)
            continue;
        if (rc != 0 || (this->*entry.routine)(value) != 0) {
            fail(row, entry.code, entry.english);
            return 1;
        }
    }
    for (int n = 1; n <= 9; ++n) {
        std::string key = "usb-device" + std::to_string(n);
        std::string value;
        int rc = getKeyValue(boardType, "Hardware", key, iniPath, &value);
        if (rc == 2)
            continue;
        if (rc == 0) {
            std::string count;
            if (getKeyValue(boardType, "Hardware", "num-of-" + key, iniPath, &count) == 0)
                value += ";" + count;
            rc = checkUsbDevice(value);
        }
        if (rc != 0) {
            fail(kUsbRow, 950 + std::uint32_t(n), kCheckTable[kUsbRow].english);
            return 1;
        }
    }
    return 0;
}

int HwTool::compareBoardType(const std::string& value)
{
    if (value.empty())
        return 1;
    int boardType = 0;
    if (_platform.boardType(&boardType) != 0)
        return 1;
    for (const std::string& part : split(upper(value), '|')) {
        int number = 4;
        for (int i = 0; i < 4; ++i)
            if (part == kBoardNames[i])
                number = i;
        if (number == boardType)
            return 0;
    }
    return 1;
}

int HwTool::compareOsVersion(const std::string& value)
{
    if (value.empty())
        return 1;
    std::uint32_t version = 0;
    if (_probes.getOsVersion(&version) != 0)
        return 1;
    if (value == "0000.00.00")
        return 0;
    char text[32];
    std::snprintf(text, sizeof text, "%04u.%02u.%02u", version >> 16, (version >> 8) & 0xFF, version & 0xFF);
    return value == text ? 0 : 1;
}

int HwTool::compareDevices(const std::string& value, int (HwProbes::*probe)(HwDeviceInfo*, int))
{
    if (value.empty())
        return 1;
    std::vector<std::string> expected = split(upper(value), '|');
    for (int n = 0; n < 256; ++n) {
        HwDeviceInfo info;
        if ((_probes.*probe)(&info, n) != 0)
            return 1;
        std::string id = std::string(info.ids.vendor) + ":" + info.ids.device;
        for (const std::string& want : expected)
            if (sameIdentifier(id, want))
                return 0;
    }
    return 1;
}

int HwTool::compareGraphicDevice(const std::string& value) { return compareDevices(value, &HwProbes::getGraphicInfo); }

int HwTool::compareSoundDevice(const std::string& value) { return compareDevices(value, &HwProbes::getSoundInfo); }

int HwTool::compareMemorySize(const std::string& value)
{
    if (value.empty())
        return 1;
    std::uint64_t bytes = 0;
    if (_probes.getMemorySize(&bytes) != 0)
        return 1;
    std::uint64_t mib = 0;
    if (!decimal(value, &mib))
        return 1;
    // 5% of slack for the memory the firmware keeps.
    auto needed = std::uint64_t(double(mib) * 0.95);
    return bytes / 1048576u >= needed ? 0 : 1;
}

int HwTool::compareSramSize(const std::string& value)
{
    if (value.empty())
        return 1;
    std::uint64_t bytes = 0;
    std::uint64_t kib = 0;
    if (!decimal(value, &kib) || _platform.sramSize(&bytes) != 0)
        return 1;
    return bytes / 1024u >= kib ? 0 : 1;
}

int HwTool::compareAppdataSize(const std::string& value)
{
    if (value.empty())
        return 1;
    HwStorageSizes sizes;
    std::uint64_t mib = 0;
    if (!decimal(value, &mib) || _platform.installGetSpd(&sizes) != 0)
        return 1;
    return sizes.appData / 1048576u >= mib ? 0 : 1;
}

int HwTool::comparePatchSize(const std::string& value)
{
    if (value.empty())
        return 1;
    HwStorageSizes sizes;
    std::uint64_t mib = 0;
    if (!decimal(value, &mib) || _platform.installGetSpd(&sizes) != 0)
        return 1;
    std::uint64_t smaller = sizes.patch0 < sizes.patch1 ? sizes.patch0 : sizes.patch1;
    return smaller / 1048576u >= mib ? 0 : 1;
}

int HwTool::compareResolution(const std::string& value)
{
    if (value.empty())
        return 1;
    std::uint8_t dip = 0;
    if (_platform.dipsw(&dip) != 0)
        return 1;
    const Resolution& want = kResolutions[(dip >> 4) & 7];
    for (const std::string& part : split(upper(value), '|')) {
        std::vector<std::string> wh = split(part, 'X');
        Resolution r{1, 1}; // also what a part with unreadable numbers stands for
        std::uint64_t width = 0, height = 0;
        if (wh[0] == "UNIQUE")
            r = {0, 0};
        else if (wh.size() == 2 && decimal(wh[0], &width) && decimal(wh[1], &height) && width <= 0xFFFF &&
                 height <= 0xFFFF)
            r = {unsigned(width), unsigned(height)};
        if (r.width == want.width && r.height == want.height)
            return 0;
    }
    return 1;
}

int HwTool::compareVertical(const std::string& value)
{
    if (value.empty())
        return 1;
    std::uint8_t dip = 0;
    if (_platform.dipsw(&dip) != 0)
        return 1;
    bool vertical = (dip & 0x08) != 0;
    std::string v = upper(value);
    if (v == "YES")
        return vertical ? 0 : 1;
    if (v == "NO")
        return vertical ? 1 : 0;
    return 1;
}

int HwTool::checkOtherPciDevice(const std::string& value)
{
    if (value.empty())
        return 1;
    for (const std::string& part : split(upper(value), '|')) {
        std::uint32_t vendor = 0, device = 0;
        if (parseIdPair(part, &vendor, &device) && _probes.pciPresent(vendor, device))
            return 0;
    }
    return 1;
}

int HwTool::checkUsbDevice(const std::string& value)
{
    if (value.empty())
        return 1;
    std::size_t semicolon = value.find(';');
    std::string countText = semicolon == std::string::npos ? "1" : value.substr(semicolon + 1);
    std::uint64_t wanted = 0;
    if (!decimal(countText, &wanted))
        return 1;
    for (const std::string& part : split(upper(value.substr(0, semicolon)), '|')) {
        std::uint32_t vid = 0, pid = 0;
        if (!parseIdPair(part, &vid, &pid))
            continue;
        int count = _probes.getUsbDeviceCount(vid, pid);
        if (count > 0 && std::uint64_t(count) == wanted)
            return 0;
    }
    return 1;
}

// Read as the ini reader reads: trimmed lines, ';' comments, "[section]" and "key=value".
void HwTool::nameStrayKeys(const std::string& path, const std::string& text) const
{
    std::string section;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == ';')
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        if (line[0] == '[') {
            const std::size_t close = line.find(']');
            section = close == std::string::npos ? std::string() : strip(line.substr(1, close - 1));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = strip(line.substr(0, eq));
        const char* wanted = sectionOfKey(key);
        if (wanted && equalNoCase(section, wanted))
            continue;
        if (wanted)
            std::fprintf(_err, "hwprobe: %s: \"%s\" is not read in [%s] but in [%s]: it is not checked\n",
                         path.c_str(), key.c_str(), section.c_str(), wanted);
        else
            std::fprintf(_err, "hwprobe: %s: \"%s\" in [%s] is no requirement the tool knows: it is not checked\n",
                         path.c_str(), key.c_str(), section.c_str());
    }
}

} // namespace hwprobe
