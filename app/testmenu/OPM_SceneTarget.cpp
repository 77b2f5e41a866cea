// The test menu's drawing on the GL scene: game texts, lines and filled rectangles over a black page, and the program's screen for them.
#include "testmenu/OPM_SceneTarget.h"

#include "GameLib/FontTextHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/SceneHandle.h"
#include "framework/Screen.h"
#include "glyphs/CodeUtils.h"

#include <algorithm>

namespace app {

namespace {

ore::Color32 unpack(std::uint32_t argb)
{
    return ore::Color32(std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb), std::uint8_t(argb >> 24));
}

} // namespace

OPM_SceneTarget::OPM_SceneTarget(bool blackPage)
    : page_(std::make_unique<glb::SpriteHandle>(false, 1)),
      rects_(std::make_unique<glb::SpriteHandle>(false, kRoom)),
      lines_(std::make_unique<glb::PrimitiveHandle>(glb::PrimitiveHandle::kLines, kRoom, false, true)),
      blackPage_(blackPage)
{
    rects_->setBlendEnable(true);
    lines_->setBlendEnable(true);
}

OPM_SceneTarget::~OPM_SceneTarget() = default;

std::string OPM_SceneTarget::gameText(const std::wstring& text)
{
    std::vector<garnet::CodeUtils::u16> units;
    units.reserve(text.size() + 1);
    for (wchar_t ch : text) {
        // Outside the basic plane there is no Shift JIS code at all.
        const auto unit = std::uint32_t(ch) > 0xFFFF ? garnet::CodeUtils::u16('?') : garnet::CodeUtils::u16(ch);
        if (unit == 0)
            break;
        units.push_back(unit);
        if (unit == '$')
            units.push_back(unit); // "$$" is the parser's plain '$'
    }
    units.push_back(0);
    std::string out(units.size() * 2 + 1, '\0');
    garnet::CodeUtils::utf16ToSjis(reinterpret_cast<garnet::CodeUtils::u8*>(out.data()), units.data(),
                                   garnet::CodeUtils::i32(out.size()));
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

void OPM_SceneTarget::drawText(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = text.find_first_not_of(L' ', at);
        if (start == std::wstring::npos)
            break;
        std::size_t end = text.find(L' ', start);
        if (end == std::wstring::npos)
            end = text.size();
        print(float(x + kCell * std::int32_t(start)), float(y) + kBaseline, color, text.substr(start, end - start));
        at = end;
    }
}

void OPM_SceneTarget::print(float x, float y, std::uint32_t color, const std::wstring& word)
{
    if (used_ == kTexts) {
        ++dropped_;
        return;
    }
    if (used_ == texts_.size()) {
        auto handle = std::make_unique<glb::FontTextHandle>(kFontSlot, std::int32_t(kTextCapacity));
        handle->setFontSize(kGlyphWidth, kGlyphHeight);
        texts_.push_back(std::move(handle));
    }
    glb::FontTextHandle& handle = *texts_[used_++];
    handle.setColor(unpack(color));
    handle.print(x, y, gameText(word).c_str());
}

void OPM_SceneTarget::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::uint32_t color)
{
    if (linesLeft_ == 0) {
        ++dropped_;
        return;
    }
    const float p0[3] = {float(x1), float(y1), 0.0f}, p1[3] = {float(x2), float(y2), 0.0f};
    lines_->putLine(p0, p1, unpack(color));
    --linesLeft_;
}

void OPM_SceneTarget::drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                               std::uint32_t color)
{
    if (rectsLeft_ == 0) {
        ++dropped_;
        return;
    }
    const float left = float(std::min(x1, x2)), right = float(std::max(x1, x2));
    const float top = float(std::min(y1, y2)), bottom = float(std::max(y1, y2));
    rects_->putRect(left, top, right - left, bottom - top, unpack(color));
    --rectsLeft_;
}

void OPM_SceneTarget::draw(glb::SceneHandle* scene)
{
    if (blackPage_) {
        page_->putRect(0.0f, 0.0f, 1280.0f, 1024.0f, ore::Color32(0, 0, 0, 255));
        page_->flush(scene);
    }
    rects_->flush(scene);
    // Only this frame's texts: a handle not printed again would repeat its last text.
    for (std::uint32_t i = 0; i < used_; ++i)
        texts_[i]->draw(scene);
    lines_->flush(scene);
    used_ = 0;
    rectsLeft_ = linesLeft_ = kRoom;
}

OPM_LiveScreen::OPM_LiveScreen()
    : target_(false),
      scene_(std::make_unique<glb::SceneHandle>(OPM_SceneTarget::kSceneRoom, OPM_SceneTarget::kSceneRoom, 16, 16)) // every word is a mesh
{
    bindSceneToScreen(scene_.get(), kTarget);
    scene_->registerScene(kPriority);
}

OPM_LiveScreen::~OPM_LiveScreen() = default;

void OPM_LiveScreen::present() { target_.draw(scene_.get()); }

} // namespace app
