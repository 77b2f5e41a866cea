// The test mode's start (converter installed first) and end (data, renderer, converter, top page, root).
#include "testmenu/OPM_Host.h"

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

OPM_Host* OPM_Host::createLive()
{
    auto screen = std::make_unique<OPM_LiveScreen>();
    auto* host = new OPM_Host(std::make_unique<OPM_LiveCabinet>(), &screen->target(), nullptr);
    host->screen_ = std::move(screen);
    return host;
}

std::int32_t OPM_Host::tick(std::uint32_t inputBits) { return root_->onTick(inputBits); }

void OPM_Host::render()
{
    root_->onRender(OpmPosition(10, 10));
    if (data_->header == 1)
        draw_->drawTextAt(20, 36, 0xFF00FFFF, OpmLocale::load(3101 + cabinet_.selectedTitle()));
    if (screen_)
        screen_->present();
}

} // namespace app
