// Mode changes by name over the path table: pops down to the shared path, pushes the rest, runs the overlays.
#include "framework/GameModeManager.h"

#include "basalt/Platform.h"
#include "framework/Factory.h"
#include "framework/GameEvent.h"
#include "framework/GameMode.h"
#include "framework/ModeBackupLink.h"
#include "framework/ModePathTable.h"

namespace app {

namespace {

// Keeps a screen's modes as a stack that follows one row of the path table, root first, with an
// error and a system menu overlay beside it. requestMode records a name; update makes the change,
// popping to the shared depth and pushing the rest, then matches the overlays to their request
// flags. isReady starts the modes once the stack and overlays are all ready. Handles own the
// modes, and releasing one can leave its memory block on a spare list for a later mode of equal
// size and alignment.
constexpr std::string_view kErrorModeName = "ModeError";
constexpr std::string_view kSystemMenuModeName = "ModeSystemMenu";
constexpr const char* kNoModeName = "dummy";

// The first place of a row that holds "ModeInvalid", or kModePathDepth.
std::uint32_t firstInvalidPlace(std::uint32_t id)
{
    for (std::uint32_t i = 0; i < kModePathDepth; ++i)
        if (std::string_view(ModePathTable[id][i]) == kModeInvalid)
            return i;
    // A full row without the end marker counts as having no leaf, in init as in leafModeName.
    return kModePathDepth;
}

void reportMode(const char* what, std::string_view name)
{
    // Printed with an explicit length because a string_view need not end in a null character.
    ore::Platform::report(ore::kSeverityError, "[GameModeManager] %s : %.*s\n", what, int(name.size()),
                          name.data());
}

// A mode's name kept on the stack past the mode it came from.
class NameCopy {
public:
    // A name that does not fit is reported and becomes empty instead of being cut short, so it
    // cannot pass for another mode's name.
    explicit NameCopy(std::string_view name) : _size(name.size() < kModeNameCapacity ? name.size() : 0)
    {
        if (name.size() >= kModeNameCapacity)
            reportMode("mode name too long", name);
        name.copy(_text, _size);
    }
    std::string_view view() const { return {_text, _size}; }

private:
    char _text[kModeNameCapacity];
    std::size_t _size;
};

} // namespace

void ModeRelease::operator()(GameMode* mode) const
{
    // Must match the choice made in build: size 0 marks a mode that its constructor allocated
    // itself, other sizes a mode built in a block.
    if (size == 0 || !owner)
        delete mode;
    else
        owner->keepBlock(mode, size, alignment);
}

GameModeManager::GameModeManager(std::uint32_t screen, ModeBackupLink* backup)
    : _screen(screen), _backup(backup), _requestedName(kModeInvalid)
{
    // Reserved up front so that storing a name within this capacity takes no memory at a mode
    // change.
    _requestedName.reserve(kModeNameCapacity);
    _changingName.reserve(kModeNameCapacity);
}

GameModeManager::~GameModeManager()
{
    // Must come first: releasing the modes adds their blocks to the spare list, which the next
    // call then frees.
    releaseAll();
    freeSpareBlocks();
}

ModeHandle GameModeManager::build(std::string_view name)
{
    const ModeFactoryMap* map = ModeFactoryMap::getInstance();
    const ModeFactoryMap::BaseConstructor* constructor = map ? map->find(name) : nullptr;
    if (!constructor)
        return {};
    const std::size_t size = constructor->blockSize(), alignment = constructor->blockAlignment();
    if (size == 0)
        return ModeHandle(constructor->create(), ModeRelease{this, 0, 0});
    void* block = nullptr;
    for (auto it = _spareBlocks.begin(); it != _spareBlocks.end(); ++it) {
        // Only an exact match is reused, so the size and alignment in the handle stay true for the
        // block when it returns to the list.
        if (it->size == size && it->alignment == alignment) {
            block = it->block;
            _spareBlocks.erase(it);
            break;
        }
    }
    if (!block)
        block = ore::Platform::allocateAligned(alignment, size);
    if (!block)
        return {};
    return ModeHandle(constructor->createAt(block), ModeRelease{this, size, alignment});
}

void GameModeManager::keepBlock(GameMode* mode, std::size_t size, std::size_t alignment)
{
    // Taken while the mode is alive, since dynamic_cast cannot be used on it after the destructor
    // call.
    void* block = dynamic_cast<void*>(mode); // the whole object's start, for a mode of any bases
    mode->~GameMode();
    _spareBlocks.push_back({block, size, alignment});
}

void GameModeManager::freeSpareBlocks()
{
    for (const SpareBlock& spare : _spareBlocks)
        ore::Platform::deallocate(spare.block);
    _spareBlocks.clear();
}

bool GameModeManager::init()
{
    _leafRows.clear();
    for (std::uint32_t id = 0; id < kModePathRows; ++id) {
        const std::uint32_t place = firstInvalidPlace(id);
        // A row A, B, "ModeInvalid" gives place 2 and so the leaf B at index 1. Rows that start
        // with the marker or lack it get no entry.
        if (place > 0 && place < kModePathDepth)
            _leafRows.emplace(ModePathTable[id][place - 1], id); // the lowest id stays
    }
    // Cleared so that a second init with no valid title keeps no names from the first.
    _advertiseWaitName = nullptr;
    _inPlayNames = nullptr;
    _inPlayCount = 0;
    // Without a backup the title is out of range, which leaves no in-play modes and no advertise
    // wait name.
    const std::uint32_t title = _backup ? _backup->selectedTitle() : kTitleCount;
    if (title < kTitleCount) {
        _advertiseWaitName = TitleModeLists[title].advertiseWait;
        _inPlayNames = TitleModeLists[title].inPlay;
        _inPlayCount = TitleModeLists[title].inPlayCount;
    }
    return true;
}

const char* GameModeManager::leafModeName(std::uint32_t id) const
{
    if (id >= kModePathRows)
        return kModeInvalid;
    const std::uint32_t place = firstInvalidPlace(id);
    if (place == 0 || place == kModePathDepth)
        return kModeInvalid;
    return ModePathTable[id][place - 1];
}

std::uint32_t GameModeManager::modeIdOf(std::string_view name) const
{
    auto it = _leafRows.find(name);
    // An unknown name gives 0, which is also the id of the first row; pathEntry answers
    // "ModeInvalid" for such a name instead.
    return it == _leafRows.end() ? 0 : it->second;
}

const char* GameModeManager::pathEntry(std::string_view name, std::uint32_t depth) const
{
    if (depth >= kModePathDepth)
        return kModeInvalid;
    auto it = _leafRows.find(name);
    return it == _leafRows.end() ? kModeInvalid : ModePathTable[it->second][depth];
}

bool GameModeManager::isInPlay(std::uint32_t id) const
{
    const std::string_view leaf = leafModeName(id);
    // The list is the one of the title selected when init ran; before that the count decides that
    // nothing is in play.
    for (std::uint32_t i = 0; i < _inPlayCount; ++i)
        if (leaf == _inPlayNames[i])
            return true;
    return false;
}

const char* GameModeManager::resumeModeName(std::uint32_t id) const
{
    // A leaf that no class creates (ids 85 and 86 of Deca poker) would leave
    // the resumed game with nothing to push: resume at the advertise wait.
    if (isInPlay(id) && canCreate(leafModeName(id)))
        return leafModeName(id);
    return _advertiseWaitName ? _advertiseWaitName : kModeInvalid;
}

const char* GameModeManager::currentModeName() const
{
    const GameMode* mode = top();
    return mode ? mode->getName() : kNoModeName;
}

void GameModeManager::requestMode(std::string_view name)
{
    // Refuse a mode that could not be pushed before it becomes the stored
    // resume point; the overlays' names pass, to be dropped by update.
    if (name != kErrorModeName && name != kSystemMenuModeName && !pathCanBeBuilt(name, 0))
        return;
    const std::uint32_t id = modeIdOf(name);
    // Stored at the request, not at the change, so the resume point holds even when update drops
    // the request under an open overlay. A mode that is not in play leaves the earlier point
    // standing.
    if (isInPlay(id) && _backup)
        _backup->setResumeModeId(id);
    // One name is kept: a second request before update replaces the first.
    _requestedName.assign(name);
}

void GameModeManager::setErrorRequested(bool now)
{
    // Opening at once also sets the request flag, so the next update leaves the overlay open.
    // Otherwise only the flag is set and update opens it.
    if (now)
        openOverlay(true);
    else
        _errorRequested = 1;
}

void GameModeManager::clearErrorRequested(bool now)
{
    if (now)
        closeOverlay(true);
    else
        _errorRequested = 0;
}

void GameModeManager::setSystemMenuRequested(bool now)
{
    if (now)
        openOverlay(false);
    else
        _systemMenuRequested = 1;
}

void GameModeManager::clearSystemMenuRequested(bool now)
{
    if (now)
        closeOverlay(false);
    else
        _systemMenuRequested = 0;
}

void GameModeManager::prepareMode(std::string_view name)
{
    // Modes above this depth in the path are already live on the stack and are not built a second
    // time.
    const std::uint32_t from = sharedDepth(name);
    if (!pathCanBeBuilt(name, from))
        return;
    for (std::uint32_t depth = from; depth < kModePathDepth; ++depth) {
        const std::string_view entry = pathEntry(name, depth);
        if (entry == kModeInvalid)
            break;
        ModeHandle mode = build(entry);
        if (!mode) {
            reportMode("couldn't create mode", entry);
            break;
        }
        // Loaded here, ahead of the change, so that its scenes can become ready while the current
        // mode still runs.
        mode->load();
        _pending.push_back(std::move(mode));
    }
}

bool GameModeManager::isPreparedReady()
{
    if (_pendingReady)
        return true;
    for (auto& mode : _pending)
        if (mode && !mode->isReadyPoll())
            return false;
    _pendingReady = 1;
    return true;
}

void GameModeManager::ensureBootMode()
{
    if (_stack.empty() || !_stack.back())
        push("ModeBoot");
}

void GameModeManager::update()
{
    if (_requestedName != kModeInvalid) {
        // Taken out first: a mode loaded by the change may request again.
        _changingName.assign(_requestedName);
        _requestedName.assign(kModeInvalid);
        // Views _changingName, because a new request during the change overwrites _requestedName.
        const std::string_view target = _changingName;
        // The request is already taken out, so one that arrives under an open overlay is dropped,
        // not delayed.
        if (target != kErrorModeName && target != kSystemMenuModeName && !_errorOverlay && !_systemMenuOverlay) {
            changeTo(target);
            // Prepared modes that the change did not take are unloaded here.
            freePending();
        }
    }
    // The flags are levels, not one-time events: each update opens or closes an overlay to match,
    // and both calls return early when it already does.
    if (_errorRequested)
        openOverlay(true);
    else
        closeOverlay(true);
    if (_systemMenuRequested)
        openOverlay(false);
    else
        closeOverlay(false);
}

bool GameModeManager::isReady()
{
    if (_ready)
        return true;
    if (_errorOverlay && !_errorOverlay->isReadyPoll())
        return false;
    if (_systemMenuOverlay && !_systemMenuOverlay->isReadyPoll())
        return false;
    // Nothing is started until the overlays and the whole stack have passed, so modes of one path
    // start in the same call.
    for (auto& mode : _stack)
        if (!mode->isReadyPoll())
            return false;
    if (_errorOverlay)
        _errorOverlay->start();
    if (_systemMenuOverlay)
        _systemMenuOverlay->start();
    // Covers modes that were already on the stack too. Their onStart does not run twice, but
    // startEvents calls their events' onStart after each change.
    for (auto& mode : _stack) {
        mode->start();
        mode->startEvents();
    }
    // Holds until changeTo or openOverlay clears it. Closing an overlay does not, so the uncovered
    // modes go on without another start.
    _ready = 1;
    return true;
}

void GameModeManager::updateActive()
{
    if (_updateEnabled || _updateOnce) {
        // One mode is updated per call: the system menu before the error overlay, and the top of
        // the stack only when neither is open.
        GameMode* active = _systemMenuOverlay ? _systemMenuOverlay.get()
                           : _errorOverlay    ? _errorOverlay.get()
                                              : top();
        if (active)
            active->update();
    }
    // Used up even when updates are enabled, so a single step never carries over to a later pause.
    _updateOnce = 0;
}

void GameModeManager::drawActive()
{
    // The system menu is drawn alone, while the error overlay is drawn together with the top mode,
    // the overlay first.
    if (_systemMenuOverlay) {
        _systemMenuOverlay->draw();
        return;
    }
    if (_errorOverlay)
        _errorOverlay->draw();
    if (GameMode* mode = top())
        mode->draw();
}

void GameModeManager::changeTo(std::string_view target)
{
    // Needs its own branch: the whole stack would match the target's path, so the general way
    // below would pop and push nothing.
    if (target == currentModeName()) {
        // The current leaf again: restarted as a new instance.
        const NameCopy name(target);
        popWithNotice();
        pushWithNotice(name.view());
        _ready = 0;
        return;
    }
    const std::uint32_t from = sharedDepth(target);
    // Checked before anything is popped, so a path that cannot be built
    // leaves the screen as it was.
    if (!pathCanBeBuilt(target, from))
        return;
    // With A, B, C on the stack and a path A, D, the shared depth is 1: C and B are popped and D
    // is pushed. For the path A, B only C is popped, and B stays as the same instance.
    for (std::size_t n = _stack.size(); n > from; --n)
        popWithNotice();
    for (std::uint32_t depth = from; depth < kModePathDepth; ++depth) {
        const std::string_view entry = pathEntry(target, depth);
        if (entry == kModeInvalid)
            break;
        pushWithNotice(entry);
    }
    _ready = 0;
}

void GameModeManager::releaseAll()
{
    // Teardown sends no onChildPop and stops no events, unlike popWithNotice. Each mode is
    // unloaded while it is still alive, and its handle is released after that.
    if (_errorOverlay) {
        _errorOverlay->unload();
        _errorOverlay.reset();
    }
    if (_systemMenuOverlay) {
        _systemMenuOverlay->unload();
        _systemMenuOverlay.reset();
    }
    // From the top down, so a mode goes before the one it covers.
    while (!_stack.empty()) {
        _stack.back()->unload();
        _stack.pop_back();
    }
    freePending();
}

GameMode* GameModeManager::modeAt(std::size_t depth) const
{
    return depth < _stack.size() ? _stack[depth].get() : nullptr;
}

GameMode* GameModeManager::top() const { return _stack.empty() ? nullptr : _stack.back().get(); }

std::size_t GameModeManager::pendingCount() const
{
    // Counted one by one because push moves handles out and leaves null ones in the list.
    std::size_t count = 0;
    for (auto& mode : _pending)
        count += mode != nullptr;
    return count;
}

bool GameModeManager::canCreate(std::string_view name) const
{
    // A prepared mode is enough, since push takes it before it asks the factory.
    for (auto& mode : _pending)
        if (mode && mode->isName(name))
            return true;
    const ModeFactoryMap* map = ModeFactoryMap::getInstance();
    return map && map->find(name);
}

bool GameModeManager::pathCanBeBuilt(std::string_view target, std::uint32_t fromDepth) const
{
    // Depth 0 is tested whatever fromDepth is: an unknown name has no entry at any depth, so the
    // loop below would find nothing to refuse and accept it.
    if (std::string_view(pathEntry(target, 0)) == kModeInvalid) {
        reportMode("no mode path ends with", target);
        return false;
    }
    for (std::uint32_t depth = fromDepth; depth < kModePathDepth; ++depth) {
        const std::string_view entry = pathEntry(target, depth);
        if (entry == kModeInvalid)
            break;
        if (!canCreate(entry)) {
            reportMode("no mode class registered", entry);
            return false;
        }
    }
    return true;
}

std::uint32_t GameModeManager::sharedDepth(std::string_view target) const
{
    const std::uint32_t n = std::uint32_t(_stack.size());
    // The stack A, B, C against a path A, B, D gives 2; an empty stack gives 0. Past the end of a
    // shorter path the entry is "ModeInvalid", which ends the match there.
    for (std::uint32_t d = 0; d < n; ++d)
        if (!_stack[d]->isName(pathEntry(target, d)))
            return d;
    return n;
}

void GameModeManager::popWithNotice()
{
    if (_stack.empty())
        return;
    // Copied because the name may belong to the mode, which is gone by the time the new top hears
    // of it.
    const NameCopy left(currentModeName());
    GameMode* mode = _stack.back().get();
    // Events are stopped before unload, while the mode still has what it loaded for them.
    mode->stopEvents();
    mode->unload();
    _stack.pop_back();
    if (GameMode* newTop = top())
        newTop->onChildPop(left.view());
}

void GameModeManager::pushWithNotice(std::string_view name)
{
    // Told before the new mode is built; the first mode on an empty stack has nobody to tell.
    if (GameMode* mode = top())
        mode->onChildPush(name);
    push(name);
}

void GameModeManager::push(std::string_view name)
{
    for (auto& prepared : _pending) {
        if (prepared && prepared->isName(name)) {
            _stack.push_back(std::move(prepared)); // loaded when it was prepared
            return;
        }
    }
    // No prepared mode fits, so the rest are given up before building, which puts their blocks on
    // the spare list for build to reuse.
    freePending();
    ModeHandle mode = build(name);
    if (!mode) {
        reportMode("couldn't create mode", name);
        return;
    }
    // Loaded before it joins the stack, so during load top still returns the covered mode.
    mode->load();
    _stack.push_back(std::move(mode));
}

void GameModeManager::freePending()
{
    // Taken out first: an unload may prepare or request again.
    auto pending = std::move(_pending);
    // A moved-from vector has an unspecified content, so it is emptied explicitly.
    _pending.clear();
    // Backwards, so modes prepared later in the path are unloaded before those they would have
    // covered.
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        if (*it) {
            (*it)->unload();
            it->reset();
        }
    }
}

void GameModeManager::openOverlay(bool error)
{
    ModeHandle& overlay = error ? _errorOverlay : _systemMenuOverlay;
    if (overlay)
        return;
    const std::string_view name = error ? kErrorModeName : kSystemMenuModeName;
    // Created before the top mode hears of it, so a missing class tells
    // nobody of a cover that never comes.
    ModeHandle built = build(name);
    GameMode* mode = built.get();
    if (!mode) {
        // Withdrawn so that a missing class is reported once per request,
        // not once a frame.
        reportMode("couldn't create overlay", name);
        (error ? _errorRequested : _systemMenuRequested) = 0;
        return;
    }
    // The top mode hears of the first cover and the last uncover only; a second overlay changes
    // nothing for it.
    const bool otherOpen = error ? bool(_systemMenuOverlay) : bool(_errorOverlay);
    if (!otherOpen)
        if (GameMode* covered = top())
            covered->onChildPush(name);
    // Stored before load, so a request to open the same overlay from inside load finds it open and
    // returns.
    overlay = std::move(built);
    mode->load();
    (error ? _errorRequested : _systemMenuRequested) = 1;
    // Makes isReady poll again, which is where the overlay gets its start.
    _ready = 0;
}

void GameModeManager::closeOverlay(bool error)
{
    ModeHandle& overlay = error ? _errorOverlay : _systemMenuOverlay;
    if (!overlay)
        return;
    const std::string_view name = error ? kErrorModeName : kSystemMenuModeName;
    const bool otherOpen = error ? bool(_systemMenuOverlay) : bool(_errorOverlay);
    // The uncovered mode is told while the overlay is still loaded, whereas popWithNotice tells it
    // after the pop.
    if (!otherOpen)
        if (GameMode* uncovered = top())
            uncovered->onChildPop(name);
    overlay->unload();
    // The request flag is cleared with it; left set after a close at once, it would make the next
    // update open the overlay again.
    overlay.reset();
    (error ? _errorRequested : _systemMenuRequested) = 0;
}

} // namespace app
