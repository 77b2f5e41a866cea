// The test mode's menus for the system-menu mode: converter, renderer, root, top page and shared data for one stay.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/ModeSystemMenu.h"

class OpmTest;

namespace app {

class OPM_Cabinet;
struct OPM_TitlePageCatalog;
class OPM_CommonData;
class OPM_Draw;
class OPM_DrawTarget;
class OPM_LiveScreen;
class OPM_MenuTop;
class OPM_TextConverter;

class OPM_Host final : public SystemMenuTest {
public:
    // The targets are the screens' menu objects (null: that screen draws nothing).
    OPM_Host(OPM_Cabinet& cabinet, OPM_DrawTarget* main, OPM_DrawTarget* upper);
    OPM_Host(std::unique_ptr<OPM_Cabinet> cabinet, OPM_DrawTarget* main, OPM_DrawTarget* upper);
    ~OPM_Host() override;
    // The program's menus over the live cabinet, drawn on the main screen, with the pages the
    // program's titles bring.
    static OPM_Host* createLive(const OPM_TitlePageCatalog& titlePages);

    std::int32_t tick(std::uint32_t inputBits) override;
    void render(const SystemMenuHeader& header) override;

    OpmTest& root() { return *root_; }
    OPM_CommonData& data() { return *data_; }

private:
    std::unique_ptr<OPM_Cabinet> ownedCabinet_;
    std::unique_ptr<OPM_LiveScreen> screen_;
    OPM_Cabinet& cabinet_;
    OPM_TextConverter* converter_;
    OPM_Draw* draw_;
    OpmTest* root_;
    OPM_MenuTop* top_;
    OPM_CommonData* data_;
};

} // namespace app
