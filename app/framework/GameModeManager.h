// The per-screen mode manager: mode stack, prepared modes, overlays and mode changes by name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class GameMode;
class ModeBackupLink;

// Mode names are copied into fixed buffers of this size where the mode that holds them goes away.
constexpr std::size_t kModeNameCapacity = 64;

class GameModeManager;

// Releases a mode the manager built: destroyed where it stands, its block kept for the next
// mode of the same size and alignment, so that mode changes take no new memory once each mode
// of a game has been built. size 0: the mode came from its constructor's create and is deleted.
struct ModeRelease {
    GameModeManager* owner = nullptr;
    std::size_t size = 0, alignment = 0;
    void operator()(GameMode* mode) const;
};
using ModeHandle = std::unique_ptr<GameMode, ModeRelease>;

class GameModeManager {
public:
    // backup may be null (no title lists, no resume id stored).
    GameModeManager(std::uint32_t screen, ModeBackupLink* backup);
    ~GameModeManager(); // releases whatever is still live
    GameModeManager(const GameModeManager&) = delete;
    GameModeManager& operator=(const GameModeManager&) = delete;

    // Builds the leaf rows and takes the selected title's mode lists.
    bool init();

    // Path-table queries (exact, case-sensitive names).
    const char* leafModeName(std::uint32_t id) const;
    std::uint32_t modeIdOf(std::string_view name) const; // 0 when no row ends with it
    const char* pathEntry(std::string_view name, std::uint32_t depth) const;
    bool isInPlay(std::uint32_t id) const;
    // The stored id's leaf when it is in play, else the advertise-wait mode.
    const char* resumeModeName(std::uint32_t id) const;
    const char* currentModeName() const; // "dummy" for an empty stack

    // A mode change that the next update applies; an in-play mode's id is
    // stored as the resume id at once.
    void requestMode(std::string_view name);
    // The overlays: now = false acts at the next update, now = true at once.
    void setErrorRequested(bool now);
    void clearErrorRequested(bool now);
    void setSystemMenuRequested(bool now);
    void clearSystemMenuRequested(bool now);
    bool isErrorRequested() const { return _errorRequested != 0; }
    bool isSystemMenuRequested() const { return _systemMenuRequested != 0; }
    GameMode* errorOverlay() const { return _errorOverlay.get(); }
    GameMode* systemMenuOverlay() const { return _systemMenuOverlay.get(); }

    // Creates and loads, ahead of time, the path modes of name that are not
    // on the stack yet; the next change to name takes them.
    void prepareMode(std::string_view name);
    bool isPreparedReady();
    void ensureBootMode();

    // Start of every frame: apply a requested change, then open or close the overlays.
    void update();
    // True once every overlay and stacked mode is ready; starts them all then.
    bool isReady();
    // Exactly one mode: the system menu, else the error overlay, else the top.
    void updateActive();
    void drawActive();

    void changeTo(std::string_view target);
    void releaseAll();

    std::uint32_t screen() const { return _screen; }
    ModeBackupLink* backup() const { return _backup; }
    std::size_t stackSize() const { return _stack.size(); }
    GameMode* modeAt(std::size_t depth) const;
    GameMode* top() const;
    std::size_t pendingCount() const; // live prepared modes
    std::size_t spareBlockCount() const { return _spareBlocks.size(); } // blocks kept for modes to come

private:
    friend struct ModeRelease;
    struct SpareBlock {
        void* block;
        std::size_t size, alignment;
    };

    // A new mode of the registered class, built in a kept block when one fits; empty when the
    // class is not registered or memory runs out.
    ModeHandle build(std::string_view name);
    void keepBlock(GameMode* mode, std::size_t size, std::size_t alignment);
    void freeSpareBlocks();
    bool canCreate(std::string_view name) const;
    bool pathCanBeBuilt(std::string_view target, std::uint32_t fromDepth) const;
    std::uint32_t sharedDepth(std::string_view target) const;
    void popWithNotice();
    void pushWithNotice(std::string_view name);
    void push(std::string_view name);
    void freePending();
    void openOverlay(bool error);
    void closeOverlay(bool error);

    std::uint32_t _screen;
    ModeBackupLink* _backup;
    std::vector<SpareBlock> _spareBlocks; // before the modes: freed after the last of them
    std::vector<ModeHandle> _stack; // root first
    std::vector<ModeHandle> _pending; // a taken place is null
    ModeHandle _errorOverlay;
    ModeHandle _systemMenuOverlay;
    std::string _requestedName; // reserved for kModeNameCapacity
    std::string _changingName;  // the request update applies, as reserved
    std::uint8_t _errorRequested = 0;
    std::uint8_t _systemMenuRequested = 0;
    std::uint8_t _ready = 0;
    std::uint8_t _pendingReady = 0;
    std::uint8_t _updateEnabled = 1;
    std::uint8_t _updateOnce = 0;
    const char* _advertiseWaitName = nullptr;
    const char* const* _inPlayNames = nullptr;
    std::uint32_t _inPlayCount = 0;
    std::map<std::string, std::uint32_t, std::less<>> _leafRows;
};

} // namespace app
