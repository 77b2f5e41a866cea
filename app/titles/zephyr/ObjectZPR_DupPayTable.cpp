// The double-up pay table: seven pays sliding in beside the reels, the hit row highlighted.
#include "zephyr/ObjectZPR_DupPayTable.h"

#include <algorithm>

#include "framework/screen/ObjNumberMicaHandle.h"
#include "zephyr/ZephyrArt.h"

namespace app {

namespace {
// Loads one table animation and seven number displays, then shows, slides and highlights them.
// Calls that start an animation only select and start tracks; update() notices when a slide has
// ended, applies the tracks and pins each number to its place on the table. draw() depends on
// _shown alone, so the table stays drawn through a slide-out until update() clears that flag.
// load() must run before the other calls, since they use the handles without checking them.
enum Track : std::uint32_t { kSlideIn = 0, kShown = 1, kSlideOut = 2, kRowLit = 3 };
constexpr std::uint32_t kBlink = 7, kDigits = 7;
constexpr std::int32_t kValueCast = 33;
} // namespace

ObjectZPR_DupPayTable::ObjectZPR_DupPayTable() = default;
ObjectZPR_DupPayTable::~ObjectZPR_DupPayTable() = default;

bool ObjectZPR_DupPayTable::load()
{
    _table = std::make_unique<MultiFrameMicaHandle>();
    loadZephyrMica(*_table, ZephyrSet::Dup, "Paytable");
    for (auto& v : _values) {
        v = std::make_unique<ObjNumberMicaHandle>();
        loadZephyrMica(*v, ZephyrSet::Dup, "Num_02");
    }
    _shown = _slidingIn = _slidingOut = 0;
    return true;
}

bool ObjectZPR_DupPayTable::isReady()
{
    // The test of _table also guards the numbers: load() creates them all together, and the lambda
    // dereferences each one.
    return _table && _table->isReady() &&
           std::all_of(std::begin(_values), std::end(_values), [](const auto& v) { return v->isReady(); });
}

void ObjectZPR_DupPayTable::onStart()
{
    _table->selectTrack(kShown);
    for (std::uint32_t r = 0; r < kRows; ++r)
        _table->setTrackLoop(kRowLit + r, true);
    for (auto& v : _values) {
        v->setupFromScene();
        // The count is set after setupFromScene(), and the digits' own track kBlink (7) is applied
        // separately in update().
        v->setDigitCount(kDigits);
    }
}

void ObjectZPR_DupPayTable::slideDupPayTable(bool in)
{
    const std::uint32_t track = in ? kSlideIn : kSlideOut;
    // Selecting the track matters beyond playback, because update() asks whether the current track
    // has ended to finish the slide.
    _table->selectTrack(track);
    _table->setTrackFrame(track, 0.0f);
    _table->playTrack(track);
    _table->setVisible(true);
    // Exactly one of the two flags is set, so a reversed slide cancels the earlier one.
    _slidingIn = in ? 1 : 0;
    _slidingOut = in ? 0 : 1;
    _shown = 1;
}

void ObjectZPR_DupPayTable::setDupPayTableShown(bool shown)
{
    _table->selectTrack(kShown);
    _table->setTrackFrame(kShown, 0.0f);
    // Clearing both flags keeps update() from finishing a slide that this call has replaced.
    _slidingIn = _slidingOut = 0;
    _shown = shown ? 1 : 0;
    _table->setVisible(shown);
}

void ObjectZPR_DupPayTable::highlightDupPayRow(std::uint32_t row)
{
    if (row >= kRows)
        return;
    // Row 2, for example, lights track 3 + 2 = 5 of the table and blinks track 7 of its own
    // number.
    _table->selectTrack(kRowLit + row);
    _table->setTrackFrame(kRowLit + row, 0.0f);
    _table->playTrack(kRowLit + row);
    _table->setVisible(true);
    _shown = 1;
    _values[row]->setTrackLoop(kBlink, true);
    _values[row]->setTrackFrame(kBlink, 0.0f);
    _values[row]->playTrack(kBlink);
}

void ObjectZPR_DupPayTable::clearDupPayHighlights()
{
    for (std::uint32_t r = 0; r < kRows; ++r) {
        _table->stopTrack(kRowLit + r);
        _values[r]->stopTrack(kBlink);
    }
}

void ObjectZPR_DupPayTable::setDupPayValue(std::uint32_t row, std::uint32_t value)
{
    if (row < kRows)
        _values[row]->setValueImmediate(value);
}

void ObjectZPR_DupPayTable::update()
{
    // Only a finished slide-out hides the table; a finished slide-in just drops its flag.
    if (_slidingOut != 0 && _table->isCurrentTrackEnded()) {
        _slidingOut = 0;
        _shown = 0;
        _table->setVisible(false);
    }
    if (_slidingIn != 0 && _table->isCurrentTrackEnded())
        _slidingIn = 0;
    for (std::uint32_t r = 0; r < kRows; ++r)
        _table->applyTrack(kRowLit + r);
    for (std::uint32_t t : {kSlideIn, kShown, kSlideOut})
        _table->applyTrack(t);
    // Row r follows cast 33 + r, so the seven numbers use casts 33 to 39 and move with the table.
    for (std::uint32_t r = 0; r < kRows; ++r)
        attachToCast(*_values[r], *_table, kValueCast + std::int32_t(r), false);
    _table->update();
    for (auto& v : _values) {
        v->applyTrack(kBlink);
        v->update();
    }
}

void ObjectZPR_DupPayTable::draw(glb::SceneHandle* scene)
{
    if (_shown == 0)
        return;
    _table->draw(scene);
    for (auto& v : _values)
        v->draw(scene);
}

bool ObjectZPR_DupPayTable::release()
{
    _table.reset();
    for (auto& v : _values)
        v.reset();
    return true;
}

} // namespace app
