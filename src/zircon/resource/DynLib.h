// A plug-in library: loaded by name, unloaded only through its own stop export.
#pragma once

#include <string>

namespace zircon::resource {

class DynLib {
public:
    explicit DynLib(const char* name) : _name(name != nullptr ? name : "") {}
    DynLib(const DynLib&) = delete;
    DynLib& operator=(const DynLib&) = delete;
    // The module stays loaded (see unload).
    ~DynLib() = default;

    // False when the library cannot be opened.
    bool load();
    // Calls "dllStopPlugin" and frees the module; a plug-in without that export stays loaded, since its
    // code may still be running on behalf of the program. "failed to unload a dll." when freeing fails.
    void unload();
    bool isLoaded() const { return _module != nullptr; }
    const std::string& getName() const { return _name; }
    // The named export, or null.
    void* findSymbol(const char* name) const;

private:
    std::string _name;
    void* _module = nullptr;
};

} // namespace zircon::resource
