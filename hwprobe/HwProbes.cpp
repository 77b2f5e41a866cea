// Machine probes over a root directory: sysfs, /proc/meminfo, the version file, the registry tree.
#include "HwProbes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace hwprobe {

namespace {

// Returns false only when the file cannot be opened. An empty file is a success with an empty
// text, so callers that need content check for it themselves. On failure *text keeps its old
// value.
bool readFile(const std::string& path, std::string* text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// A sysfs attribute such as "0x10de\n" as a number.
bool readHex(const std::string& path, std::uint32_t* value)
{
    std::string text;
    if (!readFile(path, &text))
        return false;
    char* end = nullptr;
    // Base 16 accepts the digits with or without a leading 0x, and parsing stops at the newline
    // that ends a sysfs attribute.
    unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // No digit was consumed, so the text held no number. *value stays untouched, which lets
    // listDevices preset optional attributes to 0 and ignore the result.
    if (end == text.c_str())
        return false;
    *value = std::uint32_t(v);
    return true;
}

// A directory that cannot be opened gives an empty list, so a bus that is absent from the tree
// simply has no devices.
std::vector<std::string> listDir(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* e = readdir(dir)) {
            // Skips "." and ".." along with hidden entries.
            if (e->d_name[0] != '.')
                names.emplace_back(e->d_name);
        }
        closedir(dir);
    }
    // readdir promises no order, while the probes address devices by index n. Sorting keeps the
    // same n on the same device between calls. The order is by character, so "1-10" comes before
    // "1-2".
    std::sort(names.begin(), names.end());
    return names;
}

// Copies a field whole or leaves it empty: if the text ends before at + length, nothing is copied.
// The buffer is zeroed first and at most size - 1 characters are written, so the result is
// terminated; 4 characters go into a char[5].
void copyField(char* out, std::size_t size, const std::string& text, std::size_t at, std::size_t length)
{
    std::memset(out, 0, size);
    if (at == std::string::npos || at + length > text.size())
        return;
    std::memcpy(out, text.data() + at, std::min(length, size - 1));
}

// Position just past the first occurrence of marker, or npos when it is absent. copyField accepts
// that npos and yields an empty field, so callers can chain the two without a check.
std::size_t after(const std::string& text, const char* marker)
{
    std::size_t at = text.find(marker);
    return at == std::string::npos ? at : at + std::strlen(marker);
}

std::string upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// Clears the whole record first, so an identifier that is not found reads as an empty string. With
// usb set, subsystem is left empty. From "PCI\VEN_10DE&DEV_0DE1&SUBSYS_00000000" it takes "10DE",
// "0DE1" and "00000000".
void parseDeviceIds(const std::string& instanceId, bool usb, HwDeviceIds* ids)
{
    *ids = HwDeviceIds{};
    if (usb) {
        copyField(ids->vendor, sizeof ids->vendor, instanceId, after(instanceId, "VID_"), 4);
        copyField(ids->device, sizeof ids->device, instanceId, after(instanceId, "PID_"), 4);
        return;
    }
    std::size_t vendor = after(instanceId, "VEN_");
    if (vendor == std::string::npos)
        vendor = after(instanceId, "VID_");
    copyField(ids->vendor, sizeof ids->vendor, instanceId, vendor, 4);
    std::size_t device = after(instanceId, "DEV_");
    if (device == std::string::npos) {
        std::size_t underscore = instanceId.find('_');
        device = underscore == std::string::npos ? underscore : underscore + 4;
    }
    copyField(ids->device, sizeof ids->device, instanceId, device, 4);
    copyField(ids->subsystem, sizeof ids->subsystem, instanceId, after(instanceId, "SUBSYS_"), 8);
}

HwProbes::HwProbes(std::string root) : _root(std::move(root))
{
    // The other methods append relative paths such as "proc/meminfo" directly, so the root must
    // end in a slash. An empty root becomes "/".
    if (_root.empty() || _root.back() != '/')
        _root.push_back('/');
}

int HwProbes::getOsVersion(std::uint32_t* version)
{
    if (version == nullptr)
        return -2;
    // 0 doubles as "not read yet": a successful read is kept for the life of the object, while a
    // failed one is tried again on the next call.
    if (_osVersion == 0) {
        std::string text;
        if (readFile(_root + "System/SystemVersion.txt", &text) && text.size() >= 8) {
            // Only a read of exactly eight characters counts; the rest is ignored.
            int c[8];
            for (int i = 0; i < 8; ++i)
                c[i] = int(static_cast<unsigned char>(text[std::size_t(i)])) - '0';
            std::uint32_t major = std::uint16_t(1000 * c[0] + 100 * c[1] + 10 * c[2] + c[3]);
            std::uint32_t minor = std::uint8_t(10 * c[4] + c[5]);
            std::uint32_t build = std::uint8_t(10 * c[6] + c[7]);
            // Packs the year-like first four digits into the high 16 bits and the two pairs below
            // them into one byte each. "10011203" gives 1001, 12 and 3, hence 0x03E90C03.
            _osVersion = major << 16 | minor << 8 | build;
        }
    }
    *version = _osVersion;
    // A file of eight zeros packs to 0 and is therefore reported like an unreadable one.
    return _osVersion != 0 ? 0 : -3;
}

int HwProbes::getMemorySize(std::uint64_t* bytes)
{
    if (bytes == nullptr)
        return -2;
    *bytes = 0;
    std::ifstream in(_root + "proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    // Each line is read as a name, with its colon, and a number. The loop ends at the end of the
    // file or at the first line whose second word is not a number.
    while (in >> key >> kib) {
        if (key == "MemTotal:") {
            *bytes = kib * 1024u;
            return 0;
        }
        // Drops the rest of the line, including the "kB" unit, which would otherwise be read as
        // the next key.
        in.ignore(256, '\n');
    }
    return -3;
}

// Turns each sysfs entry of a bus into an instance identifier that parseDeviceIds can take apart
// again. Any bus name other than "pci" and "hdaudio" is read with the USB attribute names. A
// missing bus directory leaves *out empty and still returns true.
bool HwProbes::listDevices(const char* bus, std::vector<Device>* out) const
{
    out->clear();
    std::string base = _root + "sys/bus/" + bus + "/devices/";
    char id[128];
    for (const std::string& name : listDir(base)) {
        std::string dir = base + name + "/";
        std::uint32_t vendor = 0, device = 0;
        if (std::strcmp(bus, "pci") == 0) {
            std::uint32_t subVendor = 0, subDevice = 0, cls = 0;
            // Without both identifiers the entry cannot be matched and is left out. The subsystem
            // and class reads below may fail; their values then stay 0.
            if (!readHex(dir + "vendor", &vendor) || !readHex(dir + "device", &device))
                continue;
            readHex(dir + "subsystem_vendor", &subVendor);
            readHex(dir + "subsystem_device", &subDevice);
            readHex(dir + "class", &cls);
            // The subsystem device comes before the subsystem vendor. The class is written as six
            // digits, so a controller of class 0x030000 ends in "&CC_030000", the text
            // getGraphicInfo searches for.
            std::snprintf(id, sizeof id, "PCI\\VEN_%04X&DEV_%04X&SUBSYS_%04X%04X&CC_%06X", vendor & 0xFFFF,
                          device & 0xFFFF, subDevice & 0xFFFF, subVendor & 0xFFFF, cls & 0xFFFFFF);
            out->push_back({id, "PCI device " + name});
        } else if (std::strcmp(bus, "hdaudio") == 0) {
            std::uint32_t codec = 0, subsystem = 0;
            if (!readHex(dir + "vendor_id", &codec))
                continue;
            readHex(dir + "subsystem_id", &subsystem);
            // The codec's single number holds both identifiers: 0x10EC0892 becomes VEN_10EC and
            // DEV_0892.
            std::snprintf(id, sizeof id, "HDAUDIO\\FUNC_01&VEN_%04X&DEV_%04X&SUBSYS_%08X", codec >> 16,
                          codec & 0xFFFF, subsystem);
            std::string chip;
            readFile(dir + "chip_name", &chip);
            // Strips trailing blanks and newlines. If nothing else is there, npos + 1 wraps to 0
            // and the whole string is erased, which selects the generic name below.
            chip.erase(chip.find_last_not_of(" \n") + 1);
            out->push_back({id, chip.empty() ? "High Definition Audio Device" : chip});
        } else {
            // The USB directory also lists interfaces such as "1-1:1.0", which have no idVendor
            // and are skipped here.
            if (!readHex(dir + "idVendor", &vendor) || !readHex(dir + "idProduct", &device))
                continue;
            std::snprintf(id, sizeof id, "USB\\VID_%04X&PID_%04X", vendor & 0xFFFF, device & 0xFFFF);
            out->push_back({id, "USB device " + name});
        }
    }
    return true;
}

int HwProbes::getGraphicInfo(HwDeviceInfo* info, int n)
{
    if (info == nullptr)
        return -2;
    *info = HwDeviceInfo{};
    std::vector<Device> devices;
    listDevices("pci", &devices);
    // The display list holds the display controllers (PCI class 03).
    int index = 0;
    for (const Device& d : devices) {
        if (d.instanceId.find("&CC_03") == std::string::npos)
            continue;
        // Only display controllers advance the index, so n counts among them and not among all PCI
        // devices. A negative n matches nothing and ends in 1.
        if (index++ != n)
            continue;
        std::snprintf(info->name, sizeof info->name, "%s", d.description.c_str());
        parseDeviceIds(d.instanceId, false, &info->ids);
        return 0;
    }
    return 1;
}

// The index n runs on across the three buses in the order pci, hdaudio, usb. With an empty prefix
// and two PCI devices, n = 2 is the first device after them. Both outputs are left untouched
// unless 0 is returned.
int HwProbes::getDevInfo(char* id, const char* prefix, std::size_t idSize, int property, char* buffer,
                         std::size_t bufferSize, int n)
{
    if (property != kDeviceDescription)
        return -3;
    const std::size_t prefixLength = std::strlen(prefix);
    int index = 0;
    for (const char* bus : {"pci", "hdaudio", "usb"}) {
        std::vector<Device> devices;
        listDevices(bus, &devices);
        for (const Device& d : devices) {
            // An identifier longer than the system's 200 characters cannot be read.
            if (d.instanceId.size() > 200 || d.instanceId.compare(0, prefixLength, prefix) != 0)
                continue;
            // Devices with another prefix or an overlong identifier were skipped before this point
            // and use up no index.
            if (index++ != n)
                continue;
            if (bufferSize > 0)
                std::snprintf(buffer, bufferSize, "%s", d.description.c_str());
            if (idSize > 0)
                std::snprintf(id, idSize, "%s", d.instanceId.c_str());
            return 0;
        }
    }
    return 1;
}

int HwProbes::getSoundInfo(HwDeviceInfo* info, int n)
{
    if (info == nullptr || n < 0)
        return -2;
    char id[256];
    // The description goes straight into info->name, while the identifier goes into a local buffer
    // to be parsed. 256 bytes hold any identifier getDevInfo returns, as it skips those above 200
    // characters.
    const int result = getDevInfo(id, "HDAUDIO", sizeof id, kDeviceDescription, info->name, sizeof info->name, n);
    if (result != 0) {
        *info = HwDeviceInfo{};
        return result;
    }
    info->ids = HwDeviceIds{};
    parseDeviceIds(id, false, &info->ids);
    return 0;
}

int HwProbes::getSearchDevInfo(std::uint32_t* count, int kind, std::uint32_t id1, std::uint32_t id2)
{
    if (kind != 0 && kind != 1)
        return -3;
    *count = 0;
    std::vector<Device> devices;
    listDevices(kind == 0 ? "usb" : "pci", &devices);
    char want1[16], want2[16];
    // Both numbers are padded to four digits to compare as text with the parsed fields: 0x46D
    // becomes "046D". A number above 0xFFFF gives five digits and never matches a four-character
    // field.
    std::snprintf(want1, sizeof want1, "%04X", id1);
    std::snprintf(want2, sizeof want2, "%04X", id2);
    for (const Device& d : devices) {
        HwDeviceIds ids;
        parseDeviceIds(d.instanceId, kind == 0, &ids);
        if (upper(ids.vendor) == want1 && upper(ids.device) == want2)
            ++*count;
    }
    return *count > 0 ? 0 : 1;
}

bool HwProbes::pciPresent(std::uint32_t vendor, std::uint32_t device)
{
    std::uint32_t count = 0;
    // The return value 0 already means at least one match.
    return getSearchDevInfo(&count, 1, vendor, device) == 0 && count > 0;
}

// The USB device service answers at once from sysfs; the request shape is kept
// so that a caller sees the same states as with the platform's service.
int HwProbes::asyncOpen()
{
    // A second open is refused and leaves the running session and its request as they are.
    if (_usbState != UsbState::Closed)
        return -5;
    _usbState = UsbState::Idle;
    return 0;
}

int HwProbes::asyncReqUsbDeviceCount(std::uint32_t vid, std::uint32_t pid)
{
    if (_usbState == UsbState::Closed)
        return -4;
    if (_usbState == UsbState::Pending)
        return -7;
    std::uint32_t count = 0;
    // Only a negative result is a failure. A result of 1 means no device matched, which is a valid
    // answer with a count of 0.
    if (getSearchDevInfo(&count, 0, vid, pid) < 0)
        return -3;
    _usbCount = count;
    _usbState = UsbState::Pending;
    return 0;
}

int HwProbes::asyncResUsbDeviceCount(std::uint32_t* count, std::uint32_t)
{
    if (_usbState == UsbState::Closed)
        return -4;
    if (_usbState != UsbState::Pending)
        return -6;
    *count = _usbCount;
    // Taking the result ends the request, so a second call returns -6 until a new request is made.
    _usbState = UsbState::Idle;
    return 0;
}

int HwProbes::asyncClose()
{
    if (_usbState == UsbState::Closed)
        return -4;
    _usbState = UsbState::Closed;
    return 0;
}

// Runs a whole session of open, request, result and close. It returns -1 if a caller already has
// the service open, and leaves that session alone. After its own open succeeds, it closes again
// whether or not the request worked.
int HwProbes::getUsbDeviceCount(std::uint32_t vid, std::uint32_t pid)
{
    if (asyncOpen() != 0)
        return -1;
    std::uint32_t count = 0;
    int rc = asyncReqUsbDeviceCount(vid, pid);
    if (rc == 0)
        rc = asyncResUsbDeviceCount(&count, 1000);
    asyncClose();
    return rc == 0 ? int(count) : -1;
}

// The registry stand-in: a key is a directory below "registry/" (backslashes
// become slashes), a string value is a file holding the text.
int HwProbes::getRegistryInfo(const std::string& keyPath, const std::string& valueName, std::string* text)
{
    std::string dir = _root + "registry/" + keyPath;
    std::replace(dir.begin(), dir.end(), '\\', '/');
    struct stat st {};
    // The key is tested apart from the value so that a missing key (1) can be told from a missing
    // value (2).
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 1;
    std::string value;
    if (!readFile(dir + "/" + valueName, &value))
        return 2;
    // The cut to 255 characters comes before line ends are stripped, so they count towards the
    // limit. *text is written only when 0 is returned.
    if (value.size() > 255)
        value.resize(255);
    value.erase(value.find_last_not_of("\r\n") + 1);
    if (value.empty())
        return 3;
    *text = value;
    return 0;
}

} // namespace hwprobe
