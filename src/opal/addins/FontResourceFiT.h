// One outline font: up to two faces of a font file, each with its rasterizer and current size setting.
#pragma once

#include "opal/FontResource.h"

#include <cstdint>
#include <memory>

namespace garnet::fit {
class Font;
class Rasterizer;
}

namespace opal {

class FontResourceFiT : public FontResource {
public:
    // The size a pair's rasterizer was last set up for; set-up failure leaves
    // the rasterizer refusing renders until the next set-up succeeds.
    struct Setting {
        std::uint32_t renderMode = 1;
        std::uint16_t width = 32;
        std::uint16_t height = 32;
        bool ready = false;
    };
    enum Pair { kPrimary = 0, kSecondary = 1 };

    FontResourceFiT();
    ~FontResourceFiT() override;

    bool loadPrimary(const char* path);
    bool loadSecondary(const char* path);
    const char* getTypeName() const override { return "FiT"; }

    garnet::fit::Font* font(int pair) const;
    garnet::fit::Rasterizer* rasterizer(int pair) const;
    Setting& setting(int pair);
    // Sets the pair up for (w, h, mode) when that differs from its setting.
    bool prepare(int pair, std::uint16_t w, std::uint16_t h, std::uint32_t renderMode);

private:
    bool load(int pair, const char* path, int face);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace opal
