// The card titles' LAST GAME page frame: 29 rows, the shared card display and the booking section.
#include "testmenu/OPM_CardLastGame.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectLastGameCards.h"

namespace app {

namespace {
struct Row {
    const char* name;
    std::uint32_t label;
};
constexpr Row kResultRows[12] = {{"RESULT", 725}, {"PLAYED DENOM", 726}, {"TOTAL BET", 727}, {"WIN", 721},
                                 {"PAID", 728},   {"AT. PAID", 729},     {"CREDIT", 730},    {"DATE & TIME", 731},
                                 {"", 102},       {"", 102},             {"", 102},          {"", 102}};
} // namespace

OPM_CardLastGame::OPM_CardLastGame(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex,
                                   const char* displayName)
    : OPM_LastGamePage(cabinet, title, gameIndex, kCardRows), displayName_(displayName)
{
}

ObjectLastGameCards* OPM_CardLastGame::cards() const
{
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<ObjectLastGameCards*>(objects->find(displayName_)) : nullptr;
}

void OPM_CardLastGame::switchDisplayOff()
{
    if (ObjectLastGameCards* c = cards()) {
        c->clearAll();
        c->setDisplayOn(false);
    }
}

void OPM_CardLastGame::fillResult(const Booking* booking)
{
    for (std::uint32_t r = kResultRow; r <= kLastRow; ++r)
        setRow(r, kResultRows[r - kResultRow].name, opmText(kResultRows[r - kResultRow].label));
    if (booking == nullptr) {
        setColour(kResultRow, kLastRow, opm_color::kGrey);
        setValue(kResultRow + 1, opmText(710));
        return;
    }
    fillBooking(kResultRow, *booking);
}

} // namespace app
