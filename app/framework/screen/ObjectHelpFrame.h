// The paged help window of the selected title: open, close, next and previous page, jumps from the index page.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

class ObjectHelpFrame : public GameObject {
    APP_GAME_CLASS(ObjectHelpFrame)
public:
    static constexpr std::uint32_t kMaxPages = 11;
    static constexpr std::uint32_t kJumpFrames = 17;

    ObjectHelpFrame();
    ~ObjectHelpFrame() override;

    bool load() override;
    bool isReady() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void openHelp(bool open);
    void nextPage();
    void prevPage();
    void jumpFromIndex(std::uint32_t i);
    void backToFirst();
    bool isFirstPage() const { return _page == 0; }
    bool isLastPage() const { return _page == lastPage(); }
    bool isJumpDone() const { return _jumpFrames == 0; }
    bool isOpen() const { return _open != 0; }
    // Open, not closing, and its opening animation played out: the window takes the player's keys.
    bool isWindowReady() const;
    // The window's picture on the main screen (Soft_ConPane's Help_Window: 1000 x 700 at 140, 120)
    // and the height of a line of the bold font above its baseline.
    static constexpr float kWindowTop = 120.0f, kWindowBottom = 820.0f, kLineHeight = 20.0f;
    // Whether the window, open or closing, stands over a line of text whose baseline is at y.
    bool coversLine(float y) const { return isOpen() && y > kWindowTop && y - kLineHeight < kWindowBottom; }

    std::uint32_t page() const { return _page; }
    std::uint32_t pageCount() const { return _pageCount; }
    // The handle that shows a page (Deca poker picks by its schedule).
    std::uint32_t handleOf(std::uint32_t page) const;
    MultiFrameMicaHandle* pageHandle(std::uint32_t handle) const
    {
        return handle < _pageCount ? _pages[handle].get() : nullptr;
    }
    glb::MicaHandle* window() const { return _window.get(); }

private:
    std::uint32_t lastPage() const;
    MultiFrameMicaHandle& shown() const { return *_pages[handleOf(_page)]; }
    MultiFrameMicaHandle& first() const { return *_pages[_firstHandle]; }

    std::unique_ptr<glb::MicaHandle> _window;
    std::unique_ptr<MultiFrameMicaHandle> _pages[kMaxPages];
    std::uint8_t _open = 0, _closing = 0;
    std::uint32_t _page = 0;
    std::uint32_t _pageCount = 0;
    std::uint32_t _titleId = 0;
    std::uint32_t _firstHandle = 0;
    std::uint32_t _jumpTarget = 0;
    std::uint32_t _jumpFrames = 0;
};

} // namespace app
