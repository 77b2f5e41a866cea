/*
 * Loads up to two faces of a font and keeps a rasterizer for each, set up for the size and mode
 * last asked for. After loading, a caller runs prepare for a pair and then renders with that
 * pair's rasterizer or its fallback. Set-up is repeated only when the request differs from the
 * stored setting or the last attempt failed.
 */
#include "opal/addins/FontResourceFiT.h"

#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"

namespace opal {

namespace {
// A mode other than 0 adds bit 1 to the flags, and the mode's exact value makes no other
// difference.
std::uint32_t rasterFlags(std::uint32_t renderMode) { return renderMode != 0 ? 11u : 9u; }
} // namespace

struct FontResourceFiT::Impl {
    // primary, second face, and a fallback for each (never loaded here)
    std::unique_ptr<garnet::fit::Font> fonts[4];
    // Declared after the fonts and so destroyed before them, since a rasterizer is set up with a
    // plain pointer to its font.
    std::unique_ptr<garnet::fit::Rasterizer> rasterizers[4];
    Setting settings[2];
};

FontResourceFiT::FontResourceFiT() : impl_(std::make_unique<Impl>()) {}
FontResourceFiT::~FontResourceFiT() = default;

bool FontResourceFiT::load(int pair, const char* path, int face)
{
    // The rasterizer goes first because it was set up with the font replaced on the next line.
    impl_->rasterizers[pair].reset();
    impl_->fonts[pair] = std::make_unique<garnet::fit::Font>();
    impl_->settings[pair].ready = false;
    // A failed load leaves a font object without a rasterizer, which prepare answers with false.
    if (path == nullptr || !impl_->fonts[pair]->loadFile(path, face, 0))
        return false;
    impl_->rasterizers[pair] = std::make_unique<garnet::fit::Rasterizer>();
    Setting& s = impl_->settings[pair];
    // Uses the stored setting, 32 x 32 at first. A failed set-up still counts as loaded; ready
    // stays false and prepare tries again.
    s.ready = impl_->rasterizers[pair]->setup(impl_->fonts[pair].get(), s.width, s.height, rasterFlags(s.renderMode), -1);
    return true;
}

bool FontResourceFiT::loadPrimary(const char* path) { return load(kPrimary, path, 0); }
bool FontResourceFiT::loadSecondary(const char* path) { return load(kSecondary, path, 1); }

// font and rasterizer take 0 to 3, the fallback of a pair being pair + 2; setting takes only 0 and
// 1.
garnet::fit::Font* FontResourceFiT::font(int pair) const { return impl_->fonts[pair].get(); }
garnet::fit::Rasterizer* FontResourceFiT::rasterizer(int pair) const { return impl_->rasterizers[pair].get(); }
FontResourceFiT::Setting& FontResourceFiT::setting(int pair) { return impl_->settings[pair]; }

bool FontResourceFiT::prepare(int pair, std::uint16_t w, std::uint16_t h, std::uint32_t renderMode)
{
    Setting& s = impl_->settings[pair];
    garnet::fit::Rasterizer* r = impl_->rasterizers[pair].get();
    if (r == nullptr)
        return false;
    if (s.ready && s.width == w && s.height == h && s.renderMode == renderMode)
        return true;
    // The setting follows every set-up, failed or not, so a later request at
    // the old size sets up again instead of rendering at the wrong size.
    s.width = w;
    s.height = h;
    s.renderMode = renderMode;
    s.ready = r->setup(impl_->fonts[pair].get(), w, h, rasterFlags(renderMode), -1);
    garnet::fit::Rasterizer* fallback = impl_->rasterizers[pair + 2].get();
    // The fallback follows the same size, but the result speaks for the pair's own rasterizer
    // alone.
    if (fallback != nullptr && impl_->fonts[pair + 2])
        fallback->setup(impl_->fonts[pair + 2].get(), w, h, rasterFlags(renderMode), -1);
    return s.ready;
}

} // namespace opal
