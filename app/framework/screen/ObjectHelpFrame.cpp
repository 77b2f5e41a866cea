// The paged help window of the selected title: open, close, next and previous page, jumps from the index page.
#include "framework/screen/ObjectHelpFrame.h"

#include <string>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Shows a title's help as a window with one handle per page picture. load picks the set and
// creates the handles, and openHelp starts the window and page 0. The paging methods start the
// tracks of the page left and the page entered and move _page, while update advances the tracks
// and completes a pending jump or close. Page and handle numbers differ for kDeca, so shown() goes
// through handleOf.
constexpr std::uint32_t kRegent = 3, kDeca = 4;
struct HelpSet {
    const char* folder; // below ./Data/design/JPN/
    const char* set;
    std::uint32_t pages;
    std::uint32_t jumps[4];
};
// Indexed by _titleId, so the order must agree with kRegent and kDeca, and pages must not exceed
// kMaxPages, the size of _pages.
constexpr HelpSet kHelpSets[5] = {{"ZPR", "Zephyr_Help", 9, {1, 4, 6, 8}},
                                  {"NCT", "NCT_Help", 8, {1, 4, 6, 7}},
                                  {"MSC", "Mosaic_Help", 7, {1, 4, 5, 6}},
                                  {"RGN", "REGENT_Help", 7, {1, 3, 4, 5}},
                                  {"DCP", "po_Help", 11, {1, 4, 5, 8}}};
// Row is the schedule, column the page: pages 0 and 7 have a handle per schedule (0 or 1, 8 or 9)
// and the others share theirs, so 11 handles make 9 pages.
constexpr std::uint32_t kDecaHandles[2][9] = {{0, 2, 3, 4, 5, 6, 7, 8, 10}, {1, 2, 3, 4, 5, 6, 7, 9, 10}};
constexpr std::uint32_t kDecaLastPage = 8;

// Makes the track the handle's current one, which update applies through applyCurrentTrack;
// loopTrack leaves the selection alone, so a loop can run beside it.
void playOnce(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.stopCurrentTrack();
    h.selectTrack(track);
    h.setTrackLoop(track, false);
    h.playTrack(track);
}

void applyAt(MultiFrameMicaHandle& h, std::uint32_t track, float frame)
{
    h.setTrackFrame(track, frame);
    h.applyTrack(track);
}

void loopTrack(MultiFrameMicaHandle& h, std::uint32_t track)
{
    h.setTrackLoop(track, true);
    h.playTrack(track);
}
} // namespace

ObjectHelpFrame::ObjectHelpFrame() = default;
ObjectHelpFrame::~ObjectHelpFrame() = default;

// For kDeca, page 7 gives handle 9 under schedule 1 and 8 otherwise. The schedule is read on each
// call, whereas _firstHandle keeps the answer from openHelp.
std::uint32_t ObjectHelpFrame::handleOf(std::uint32_t page) const
{
    if (_titleId != kDeca)
        return page;
    ScreenServices* services = screenServices();
    const std::uint32_t schedule = services != nullptr && services->decaSchedule() == 1 ? 1 : 0;
    return page < 9 ? kDecaHandles[schedule][page] : 0;
}

bool ObjectHelpFrame::isWindowReady() const { return _window && _open != 0 && _closing == 0 && _window->isEnd(); }

std::uint32_t ObjectHelpFrame::lastPage() const { return _titleId == kDeca ? kDecaLastPage : _pageCount - 1; }

bool ObjectHelpFrame::load()
{
    ScreenServices* services = screenServices();
    const std::uint32_t game = services != nullptr ? services->selectedGame() : 0;
    // A game number of 5 or more falls back to title 0, which keeps the index into kHelpSets in
    // range.
    _titleId = game >= 5 ? 0 : game;
    const HelpSet& set = kHelpSets[_titleId];
    _pageCount = set.pages;
    _window = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_window, "Soft_ConPane", "Help_Window");
    const std::string root = std::string("./Data/design/JPN/") + set.folder + "/mica/" + set.set + "/exp_data/";
    for (std::uint32_t p = 0; p < _pageCount; ++p) {
        char scene[32];
        std::snprintf(scene, sizeof scene, "CommonPage_%02u", p + 1);
        _pages[p] = std::make_unique<MultiFrameMicaHandle>();
        _pages[p]->load((root + "Root/" + scene + ".mcn").c_str(), (root + set.set + ".mcr").c_str(),
                        (root + set.set + ".tpo").c_str(), false);
    }
    _open = 0;
    _closing = 0;
    return true;
}

bool ObjectHelpFrame::isReady()
{
    if (!_window || !_window->isReady())
        return false;
    for (std::uint32_t p = 0; p < _pageCount; ++p)
        if (!_pages[p]->isReady())
            return false;
    return true;
}

void ObjectHelpFrame::openHelp(bool open)
{
    if (open) {
        _open = 1;
        _window->setVisible(true);
        _window->setAnime(0);
        _window->setLoop(false);
        _window->play();
        _page = 0;
        _firstHandle = handleOf(0);
        MultiFrameMicaHandle& f = first();
        f.setVisible(true);
        applyAt(f, 5, 0.0f);
        playOnce(f, 0);
        loopTrack(f, 9);
        return;
    }
    // The window still counts as open and is drawn while its closing animation runs; update clears
    // _open once that ends.
    _closing = 1;
    _window->setAnime(2);
    _window->setLoop(false);
    _window->play();
    playOnce(shown(), _page == 0 ? 3 : 2);
}

void ObjectHelpFrame::nextPage()
{
    if (isLastPage())
        return;
    MultiFrameMicaHandle& out = shown();
    if (handleOf(_page) == _firstHandle) {
        out.stopTrack(9);
        playOnce(out, 4);
    } else {
        playOnce(out, 3);
    }
    // shown() follows _page, so the page left must be taken before this step and the page entered
    // after it.
    ++_page;
    MultiFrameMicaHandle& in = shown();
    in.setVisible(true);
    applyAt(in, 2, 0.0f);
    playOnce(in, 0);
}

void ObjectHelpFrame::prevPage()
{
    if (_page == 0)
        return;
    playOnce(shown(), 3);
    --_page;
    MultiFrameMicaHandle& in = shown();
    in.setVisible(true);
    if (_page != 0) {
        applyAt(in, 3, 0.0f);
        playOnce(in, 0);
    } else {
        applyAt(in, 5, 0.0f);
        loopTrack(in, 9);
        playOnce(in, 1);
    }
}

void ObjectHelpFrame::jumpFromIndex(std::uint32_t i)
{
    if (i >= 4)
        return;
    // _page changes at once, but the target appears only when update has counted down kJumpFrames.
    // For title 0, entry 2 gives page 6 and plays track 7 on the first page.
    _page = kHelpSets[_titleId].jumps[i];
    _jumpTarget = handleOf(_page);
    playOnce(first(), 5 + i);
    _jumpFrames = kJumpFrames;
}

void ObjectHelpFrame::backToFirst()
{
    playOnce(shown(), 3);
    _page = 0;
    MultiFrameMicaHandle& f = first();
    f.setVisible(true);
    applyAt(f, 5, 0.0f);
    loopTrack(f, 9);
    playOnce(f, 1);
}

void ObjectHelpFrame::update()
{
    if (!_window)
        return;
    if (_closing != 0 && _window->isEnd()) {
        _open = 0;
        _closing = 0;
    }
    MultiFrameMicaHandle& f = first();
    if (_jumpFrames != 0) {
        if (--_jumpFrames == 0) {
            // Reached on the 17th update after the jump: the first page's loops stop before the
            // target is shown.
            f.stopTrack(9);
            f.stopTrack(2);
            f.stopCurrentTrack();
            f.applyTrack(0);
            MultiFrameMicaHandle& target = *_pages[_jumpTarget];
            target.setVisible(true);
            applyAt(target, 3, 0.0f);
            playOnce(target, 0);
        }
    } else if (f.currentTrack() == 0 && f.isTrackEnded(0)) {
        // Track 0 is current here after openHelp; coming back through prevPage or backToFirst
        // plays track 1 instead, so this hand-over to looping track 2 is skipped.
        f.stopTrack(0);
        f.selectTrack(2);
        loopTrack(f, 2);
    }
    if (isLastPage() && _titleId != kRegent) {
        ScreenServices* services = screenServices();
        MultiFrameMicaHandle& last = shown();
        // The choice is itself the frame number: choice 2 applies frame 2 of track 4, and without
        // services frame 0 is used.
        last.setTrackFrame(4, float(services != nullptr ? services->doubleUpLimitChoice(_titleId) : 0));
        last.applyTrack(4);
    }
    if (_page == 0)
        f.applyTrack(9);
    _window->update();
    // Every handle is updated, not just the shown one, so that a page being left can play out its
    // exit track.
    for (std::uint32_t p = 0; p < _pageCount; ++p) {
        _pages[p]->applyCurrentTrack();
        _pages[p]->update();
    }
}

void ObjectHelpFrame::draw(glb::SceneHandle* scene)
{
    if (_open == 0)
        return;
    _window->draw(scene);
    for (std::uint32_t p = 0; p < _pageCount; ++p)
        _pages[p]->draw(scene);
}

bool ObjectHelpFrame::release()
{
    _window.reset();
    for (auto& p : _pages)
        p.reset();
    return true;
}

} // namespace app
