// The object library's own library object.
#pragma once

#include "objects/LibraryBase.h"

namespace obsidian {

class Libobsidian : public LibraryBase {
public:
    const char* getName() const override { return "obsidian"; }
    u32 getVersion() const override { return 1005; }
    bool acceptsVersion(u32 v) const override { return v >= 1000 && v <= 1005; }
    ~Libobsidian() override;

    // Made and registered on first use, without the version test.
    static Libobsidian* get();
    static Libobsidian* peek() { return s_instance; }

private:
    static Libobsidian* s_instance;
};

} // namespace obsidian
