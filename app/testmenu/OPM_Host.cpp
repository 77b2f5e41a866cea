// The test mode's start (converter installed first) and end (data, renderer, converter, top page, root).
#include "testmenu/OPM_Host.h"

#include <string>

#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_CommonData.h"
#include "testmenu/OPM_Draw.h"
#include "testmenu/OPM_MenuTop.h"
#include "testmenu/OPM_SceneTarget.h"
#include "testmenu/OPM_TextConverter.h"
#include "testmenu/OpmLocale.h"
#include "testmenu/OpmTest.h"

namespace app {

OPM_Host::OPM_Host(OPM_Cabinet& cabinet, OPM_DrawTarget* main, OPM_DrawTarget* upper) : cabinet_(cabinet)
{
    converter_ = new OPM_TextConverter;
    OpmLocale::getInstance()->textConverter_ = converter_;
    converter_->initialize();
    draw_ = new OPM_Draw(main, upper);
    root_ = new OpmTest(draw_);
    top_ = new OPM_MenuTop(cabinet_);
    data_ = new OPM_CommonData;
    data_->header = 1;
    data_->stored = data_->working = OPM_CommonData::factorySettings();
    root_->addData(data_);
    draw_->setup(0, 1280, 1024);
    root_->addMenu(top_);
}

OPM_Host::~OPM_Host()
{
    delete data_;
    delete draw_;
    delete converter_;
    // Nothing reads the converter outside the test mode; the pointer must not dangle regardless.
    OpmLocale::getInstance()->textConverter_ = nullptr;
    delete top_;
    delete root_;
}

OPM_Host::OPM_Host(std::unique_ptr<OPM_Cabinet> cabinet, OPM_DrawTarget* main, OPM_DrawTarget* upper)
    : OPM_Host(*cabinet, main, upper)
{
    ownedCabinet_ = std::move(cabinet);
}

OPM_Host* OPM_Host::createLive(const OPM_TitlePageCatalog& titlePages)
{
    auto screen = std::make_unique<OPM_LiveScreen>();
    auto cabinet = std::make_unique<OPM_LiveCabinet>();
    // The menus are built with the host: the catalog must be in place first.
    cabinet->setTitlePages(titlePages);
    auto* host = new OPM_Host(std::move(cabinet), &screen->target(), nullptr);
    host->screen_ = std::move(screen);
    return host;
}

std::int32_t OPM_Host::tick(std::uint32_t inputBits) { return root_->onTick(inputBits); }

void OPM_Host::render(const SystemMenuHeader& header)
{
    root_->onRender(OpmPosition(10, 10));
    if (data_->header == 1) {
        // The complement of 0x00FF0000: the header stands apart from the menus' white and cyan.
        constexpr std::uint32_t kHeaderColour = 0xFF00FFFF;
        constexpr std::int32_t kWidth = 1280, kHeight = 1024;
        const std::uint32_t title = cabinet_.selectedTitle();
        draw_->drawTextAt(20, 36, kHeaderColour, OpmLocale::load(3101 + (title < 5 ? title : 0)));
        const auto length = std::int32_t(header.dateTime.size());
        draw_->drawTextAt(kWidth - (length * 5 + 15) * 2, 36, kHeaderColour, header.dateTime);
        const auto idLength = std::int32_t(header.mainBoardLine.size());
        draw_->drawTextAt(kWidth - (idLength + 3) * 10, 72, kHeaderColour, header.mainBoardLine);
        if (header.debugTestMode)
            draw_->drawTextAt(20, kHeight - 54, kHeaderColour, std::string("DEBUG TEST MODE"));
    }
    if (screen_)
        screen_->present();
}

} // namespace app
