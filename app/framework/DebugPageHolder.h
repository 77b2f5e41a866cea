// Per-screen owner of the selected title's debug page, driven once a frame.
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class DebugPageHolder {
public:
    DebugPageHolder(const GameLogicContext& context, const TitleLogicCatalog& titles);
    ~DebugPageHolder();
    DebugPageHolder(const DebugPageHolder&) = delete;
    DebugPageHolder& operator=(const DebugPageHolder&) = delete;

    // The holder built for a screen (the overlay fetches its page through it); null before
    // build and after release.
    static DebugPageHolder* ofScreen(uint32_t screen);

    // Creates the page of the title selected now, only while the debug setting is on in PC
    // mode (GameLogicContext::debugDriversEnabled); building again releases first.
    bool build();
    // Calls each built page's title debug handler, in title-id order.
    void update();
    bool release();

    SlotTitleDebugPage* zephyrPage() const { return zephyr_; }
    SlotTitleDebugPage* nocturnePage() const { return nocturne_; }
    SlotTitleDebugPage* mosaicDePicoPage() const { return mosaicDePico_; }
    CardTitleDebugPage* regentPage() const { return regent_; }
    CardTitleDebugPage* decaPokerPage() const { return decaPoker_; }
    // The slot title's page, whichever is built.
    SlotTitleDebugPage* slotPage() const { return zephyr_ ? zephyr_ : nocturne_ ? nocturne_ : mosaicDePico_; }

    uint32_t screen = 0;  // written by the creator just after construction

private:
    const GameLogicContext& context_;
    const TitleLogicCatalog& titles_;
    SlotTitleDebugPage* zephyr_ = nullptr;
    SlotTitleDebugPage* nocturne_ = nullptr;
    SlotTitleDebugPage* mosaicDePico_ = nullptr;
    CardTitleDebugPage* regent_ = nullptr;
    CardTitleDebugPage* decaPoker_ = nullptr;
};

}  // namespace app
