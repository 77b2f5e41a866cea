// Plug-in modules through the platform's run-time loading.
#include "zircon/resource/DynLib.h"

#include "basalt/CheckReport.h"
#include "win32/Module.h"

namespace zircon::resource {

// Wraps one Windows module handle: load opens it, findSymbol looks up exports while it is held,
// and unload lets the plug-in stop itself before freeing it. A repeated load keeps the handle it
// has, so one FreeLibrary balances it.
bool DynLib::load()
{
    if (_module == nullptr)
        _module = LoadLibraryA(_name.c_str());
    return _module != nullptr;
}

void* DynLib::findSymbol(const char* name) const
{
    if (_module == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(_module), name));
}

void DynLib::unload()
{
    if (_module == nullptr)
        return;
    FARPROC stop = GetProcAddress(static_cast<HMODULE>(_module), "dllStopPlugin");
    if (stop == nullptr)
        return;
    // The stop export must run before FreeLibrary, because its code is part of the module about to
    // be unmapped.
    stop();
    if (!FreeLibrary(static_cast<HMODULE>(_module)))
        ore::logCheckWarning("oreGfxUtil", "failed to unload a dll.", "false", "src/zircon/resource/DynLib", __LINE__);
    _module = nullptr;
}

} // namespace zircon::resource
