// Platform identifier and board type from the OEM strings, and the display-mode switch through the GPU support libraries.
#include "platform/PfPlatform.h"

#include <cstring>

#include "Platform_c.h"
#include "win32/Module.h"

namespace {

using InitializeEx = int (*)(void* context, int size);
using SetModeEx = int (*)(void* context, int size, int mode);
using Plain = int (*)();
using SetMode = int (*)(int mode);

struct PlatformState {
    char id[4] = {};
    bool idDetermined = false;
    std::uint32_t boardType = PF_BOARD_UNKNOWN;
    bool boardDetermined = false;
    int debugLevel = 0;
};
PlatformState s_platform;

struct NvapiState {
    bool initialised = false;
    HMODULE library = nullptr;
    InitializeEx initialize = nullptr;
    FARPROC getPstate = nullptr;
    FARPROC setCustom = nullptr;
    SetModeEx setModeEx = nullptr;
    std::uint8_t context[8] = {};
};
NvapiState s_nvapi;

#define PLATFORM_DEBUG(...)                                                \
    do {                                                                   \
        if (s_platform.debugLevel >= 1)                                    \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

PfResult pfPlatformNvapiInit()
{
    if (s_nvapi.initialised)
        return PF_PLATFORM_ERR_NVAPI_ALREADY_INIT;
    HMODULE lib = LoadLibraryA("libpfv_nvidia.dll");
    if (lib == nullptr) {
        PLATFORM_DEBUG("LoadLibrary(libpfv_nvidia.dll) Error.\n");
        return PF_PLATFORM_ERR_NVAPI_MISSING;
    }
    auto init = reinterpret_cast<InitializeEx>(GetProcAddress(lib, "pfvInitialize_Nvidia"));
    FARPROC pstate = GetProcAddress(lib, "pfvGetCurrentPstateEx_Nvidia");
    FARPROC custom = GetProcAddress(lib, "pfvSetCustomDisplaySettingEx_Nvidia");
    auto setEx = reinterpret_cast<SetModeEx>(GetProcAddress(lib, "pfvSetDisplayModeEx_Nvidia"));
    if (init == nullptr || pstate == nullptr || custom == nullptr || setEx == nullptr) {
        PLATFORM_DEBUG("GetProcAddress Error.\n");
        FreeLibrary(lib);
        return PF_PLATFORM_ERR_NVAPI_MISSING;
    }
    if (init(s_nvapi.context, 4) != 0) {
        PLATFORM_DEBUG("pfvInitialize_Nvidia Error.\n");
        FreeLibrary(lib);
        return PF_PLATFORM_ERR;
    }
    s_nvapi.library = lib;
    s_nvapi.initialize = init;
    s_nvapi.getPstate = pstate;
    s_nvapi.setCustom = custom;
    s_nvapi.setModeEx = setEx;
    s_nvapi.initialised = true;
    return PF_OK;
}

PfResult pfPlatformNvapiExit()
{
    if (!s_nvapi.initialised)
        return PF_PLATFORM_ERR_NVAPI_NOT_INIT;
    if (auto fini = reinterpret_cast<Plain>(GetProcAddress(s_nvapi.library, "pfvFinalize_Nvidia")))
        fini();
    FreeLibrary(s_nvapi.library);
    s_nvapi = NvapiState{};
    return PF_OK;
}

PfResult availableDriver(const char* library, const char* entry, const char* message)
{
    HMODULE lib = LoadLibraryA(library);
    if (lib == nullptr)
        return PF_PLATFORM_ERR;
    auto f = reinterpret_cast<Plain>(GetProcAddress(lib, entry));
    if (f == nullptr) {
        FreeLibrary(lib);
        return PF_PLATFORM_ERR;
    }
    const int r = f();
    FreeLibrary(lib);
    if (r < 0) {
        PLATFORM_DEBUG("%s", message);
        return PF_PLATFORM_ERR;
    }
    return PF_OK;
}

PfResult pfPlatformGetAvailableNvidiaDriver()
{
    return availableDriver("libpfv_nvidia.dll", "pfvGetAvailableDriver_Nvidia", "Error: pfvGetAvailableDriver_Nvidia\n");
}

PfResult pfPlatformGetAvailableAmdDriver()
{
    return availableDriver("libpfv_amd.dll", "pfvGetAvailableDriver_Amd", "Error: pfvGetAvailableDriver_Amd\n");
}

PfResult changeMode(const char* library, const char* entry, const char* message, std::uint32_t mode)
{
    if (mode > 3)
        return PF_ERR_PARAM;
    HMODULE lib = LoadLibraryA(library);
    if (lib == nullptr)
        return PF_PLATFORM_ERR;
    auto f = reinterpret_cast<SetMode>(GetProcAddress(lib, entry));
    if (f == nullptr) {
        FreeLibrary(lib);
        return PF_PLATFORM_ERR;
    }
    const int r = f(int(mode));
    if (r != 0)
        PLATFORM_DEBUG("%s", message);
    FreeLibrary(lib);
    return r == 0 ? PF_OK : PF_PLATFORM_ERR;
}

PfResult pfPlatformChangeDisplayModeNvidia(std::uint32_t mode)
{
    return changeMode("libpfv_Nvidia.dll", "pfvSetDisplayMode_Nvidia", "Error: pfvSetDisplayMode_Nvidia\n", mode);
}

PfResult pfPlatformChangeDisplayModeAmd(std::uint32_t mode)
{
    return changeMode("libpfv_Amd.dll", "pfvSetDisplayMode_Amd", "Error: pfvSetDisplayMode_Amd\n", mode);
}

PfResult pfPlatformChangeDisplayModeNvidiaEx(std::uint32_t mode)
{
    if (mode > 3)
        return PF_ERR_PARAM;
    if (s_nvapi.setModeEx(s_nvapi.context, 4, int(mode)) != 0) {
        PLATFORM_DEBUG("Error: pfvSetDisplayMode_Nvidia\n");
        return PF_PLATFORM_ERR;
    }
    return PF_OK;
}

} // namespace

extern "C" {

PfResult pfPlatformGetPlatformId(std::uint32_t* out)
{
    if (out == nullptr) {
        PLATFORM_DEBUG("PARAM Error!!\n");
        return PF_ERR_PARAM;
    }
    if (!s_platform.idDetermined) {
        char oem3[32];
        const PfResult r = pfOemstringGetOemstring(oem3, 2);
        if (r != PF_OK) {
            PLATFORM_DEBUG("pfOemstringGetOemstring Error!! (%d)\n", r);
        } else {
            std::memset(s_platform.id, 0, sizeof(s_platform.id));
            char manufacturer[32];
            if (std::strcmp(oem3, "ZVK") == 0 || std::strcmp(oem3, "ZVM") == 0) {
                std::memcpy(s_platform.id, oem3, 3);
            } else if (pfOemstringGetManufacturer(manufacturer) == PF_OK) {
                if (std::strcmp(manufacturer, "NEC") == 0)
                    std::memcpy(s_platform.id, "ZVK", 3);
                else if (std::strcmp(manufacturer, "Supermicro") == 0 || std::strcmp(manufacturer, "Advantech") == 0)
                    std::memcpy(s_platform.id, "ZVM", 3);
            }
            s_platform.idDetermined = true;
        }
    }
    std::memcpy(out, s_platform.id, 4);
    return s_platform.idDetermined ? PF_OK : PF_ERR_NOT_INIT;
}

PfResult pfPlatformGetBoardType(std::uint32_t* out)
{
    if (out == nullptr) {
        PLATFORM_DEBUG("PARAM Error!!\n");
        return PF_ERR_PARAM;
    }
    if (s_platform.boardDetermined) {
        *out = s_platform.boardType;
        return PF_OK;
    }
    std::uint32_t idWord = 0;
    char manufacturer[32];
    if (pfPlatformGetPlatformId(&idWord) != PF_OK || pfOemstringGetManufacturer(manufacturer) != PF_OK) {
        *out = s_platform.boardType;
        return PF_ERR_NOT_INIT;
    }
    char id[4];
    std::memcpy(id, &idWord, 4);
    id[3] = '\0';
    std::uint32_t board = PF_BOARD_UNKNOWN;
    if (std::strcmp(id, "ZVK") == 0) {
        if (std::strcmp(manufacturer, "NEC") == 0) {
            char oem5[32];
            if (pfOemstringGetOemstring(oem5, 4) != PF_OK) {
                *out = PF_BOARD_UNKNOWN;
                return PF_ERR_NOT_INIT;
            }
            if (std::strcmp(oem5, "ZVK2") == 0)
                board = PF_BOARD_ZVK2;
            else if (oem5[0] == '\0' || std::strcmp(oem5, " ") == 0)
                board = PF_BOARD_ZVK;
        }
    } else if (std::strcmp(id, "ZVM") == 0) {
        if (std::strcmp(manufacturer, "Supermicro") == 0)
            board = PF_BOARD_ZVM_SMC;
        else if (std::strcmp(manufacturer, "Advantech") == 0)
            board = PF_BOARD_ZVM_ADV;
    }
    s_platform.boardType = board;
    s_platform.boardDetermined = true;
    *out = board;
    return PF_OK;
}

PfResult pfPlatformSetDisplayMode(std::uint32_t mode)
{
    if (mode > 3) {
        PLATFORM_DEBUG("Error: Invalid argument\n");
        return PF_ERR_PARAM;
    }
    std::uint32_t idWord = 0;
    if (pfPlatformGetPlatformId(&idWord) != PF_OK) {
        PLATFORM_DEBUG("Error: pfPlatformGetPlatformId\n");
        return PF_PLATFORM_ERR;
    }
    char id[4];
    std::memcpy(id, &idWord, 4);
    bool changed = false;
    bool weInitialised = false;
    if (std::strncmp(id, "ZVK", 3) == 0) {
        if (!s_nvapi.initialised) {
            const PfResult init = pfPlatformNvapiInit();
            if (init == PF_OK) {
                weInitialised = true;
                changed = pfPlatformChangeDisplayModeNvidiaEx(mode) == PF_OK;
            } else if (init == PF_PLATFORM_ERR_NVAPI_MISSING &&
                       pfPlatformGetAvailableNvidiaDriver() == PF_OK) {
                if (pfPlatformChangeDisplayModeNvidia(mode) == PF_OK)
                    return PF_OK;
                PLATFORM_DEBUG("Error: Not Set Display Mode.\n");
                return mode == 1 || mode == 2 ? PF_PLATFORM_ERR : PF_OK;
            } else {
                PLATFORM_DEBUG("Error: Not Set Display Mode.\n");
            }
        } else {
            changed = pfPlatformChangeDisplayModeNvidiaEx(mode) == PF_OK;
        }
    } else if (std::strncmp(id, "ZVM", 3) == 0) {
        if (pfPlatformGetAvailableAmdDriver() == PF_OK)
            changed = pfPlatformChangeDisplayModeAmd(mode) == PF_OK;
        else
            PLATFORM_DEBUG("Error: Not Set Display Mode.\n");
    } else {
        PLATFORM_DEBUG("Error:PlatformID is Invalid.\n");
        return PF_PLATFORM_ERR;
    }
    if (!changed && (mode == 1 || mode == 2)) {
        if (weInitialised)
            pfPlatformNvapiExit();
        return PF_PLATFORM_ERR;
    }
    if (weInitialised)
        return pfPlatformNvapiExit();
    return PF_OK;
}

void pfPlatformReset(void)
{
    if (s_nvapi.initialised)
        pfPlatformNvapiExit();
    s_platform = PlatformState{};
    pf::resetOemstrings();
}

} // extern "C"
