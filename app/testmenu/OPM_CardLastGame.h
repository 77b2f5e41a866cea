// The card titles' LAST GAME page frame: 29 rows, the shared card display and the booking section.
#pragma once

#include <cstdint>

#include "testmenu/OPM_LastGamePage.h"

namespace app {

class ObjectLastGameCards;

class OPM_CardLastGame : public OPM_LastGamePage {
public:
    static constexpr std::uint32_t kCardRows = 29;
    // Rows of the main sub-page's sections.
    static constexpr std::uint32_t kMainLast = 16, kResultRow = 17, kLastRow = 28;

    OPM_CardLastGame(OPM_Cabinet& cabinet, TitleId title, std::uint32_t gameIndex, const char* displayName);

protected:
    ObjectLastGameCards* cards() const;
    void switchDisplayOff() override;
    // Rows 17 to 28: RESULT and the booking, or grey with NO DATA.
    void fillResult(const Booking* booking);

private:
    const char* displayName_;
};

} // namespace app
