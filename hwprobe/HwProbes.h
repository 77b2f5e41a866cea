// Probes of this machine: version file, memory, display, sound, PCI and USB devices, registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hwprobe {

// Identifier record read from a device instance identifier such as
// "PCI\VEN_10DE&DEV_0DE1&SUBSYS_00000000".
struct HwDeviceIds {
    char vendor[5] = {};
    char device[5] = {};
    char subsystem[9] = {};
};

// Graphics or sound information record: description and identifiers.
struct HwDeviceInfo {
    char name[256] = {};
    HwDeviceIds ids;
};

// Fills ids from an instance identifier (USB: from VID_ and PID_ only).
void parseDeviceIds(const std::string& instanceId, bool usb, HwDeviceIds* ids);

// Where the probes look: a root directory standing for the machine. "/" reads
// this machine (sysfs, /proc, the version file "System/SystemVersion.txt" and
// the registry stand-in "registry/" below the root); tests point it at a tree.
class HwProbes {
public:
    explicit HwProbes(std::string root);

    int getOsVersion(std::uint32_t* version);   // 0, -3 unreadable, -2 no output
    int getMemorySize(std::uint64_t* bytes);     // 0, -3 with 0 on failure, -2
    int getGraphicInfo(HwDeviceInfo* info, int n); // 0, 1 none, -2
    int getSoundInfo(HwDeviceInfo* info, int n);   // 0, 1 none, -2
    // The n-th present device of any class whose instance identifier begins
    // with prefix: its identifier into id (cut to idSize) and the property
    // into buffer (cut to bufferSize). 0, 1 no such device, -3 a property
    // this machine cannot read.
    static constexpr int kDeviceDescription = 0;
    int getDevInfo(char* id, const char* prefix, std::size_t idSize, int property, char* buffer,
                   std::size_t bufferSize, int n);
    // kind 0 USB, 1 PCI; 0 when at least one matched, 1 none, -3 bad kind.
    int getSearchDevInfo(std::uint32_t* count, int kind, std::uint32_t id1, std::uint32_t id2);
    bool pciPresent(std::uint32_t vendor, std::uint32_t device);

    // The USB device service: one request at a time.
    int asyncOpen();
    int asyncReqUsbDeviceCount(std::uint32_t vid, std::uint32_t pid);
    int asyncResUsbDeviceCount(std::uint32_t* count, std::uint32_t milliseconds);
    int asyncClose();
    int getUsbDeviceCount(std::uint32_t vid, std::uint32_t pid); // -1 on any failure

    // The same probes under the platform library's names.
    int pfPlatformGetOsVersion(std::uint32_t* version) { return getOsVersion(version); }
    int pfPlatformGetMemorySize(std::uint64_t* bytes) { return getMemorySize(bytes); }
    int pfPlatformGetGraphicInfo(HwDeviceInfo* info, int n) { return getGraphicInfo(info, n); }
    int pfPlatformGetSoundInfo(HwDeviceInfo* info, int n) { return getSoundInfo(info, n); }
    int pfPlatformGetDevInfo(char* id, const char* prefix, std::size_t idSize, int property, char* buffer,
                             std::size_t bufferSize, int n)
    {
        return getDevInfo(id, prefix, idSize, property, buffer, bufferSize, n);
    }
    int pfPlatformGetSearchDevInfo(std::uint32_t* count, int kind, std::uint32_t id1, std::uint32_t id2)
    {
        return getSearchDevInfo(count, kind, id1, id2);
    }
    int pfPlatformAsyncOpen() { return asyncOpen(); }
    int pfPlatformAsyncReqUsbDeviceCount(std::uint32_t vid, std::uint32_t pid)
    {
        return asyncReqUsbDeviceCount(vid, pid);
    }
    int pfPlatformAsyncResUsbDeviceCount(std::uint32_t* count, std::uint32_t milliseconds)
    {
        return asyncResUsbDeviceCount(count, milliseconds);
    }
    int pfPlatformAsyncClose() { return asyncClose(); }

    // 0 found, 1 no key, 2 no value, 3 not a non-empty string.
    int getRegistryInfo(const std::string& keyPath, const std::string& valueName, std::string* text);

private:
    struct Device {
        std::string instanceId;
        std::string description;
    };
    bool listDevices(const char* bus, std::vector<Device>* out) const;

    std::string _root;
    std::uint32_t _osVersion = 0;
    enum class UsbState { Closed, Idle, Pending } _usbState = UsbState::Closed;
    std::uint32_t _usbCount = 0;
};

} // namespace hwprobe
