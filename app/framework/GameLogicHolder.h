// Per-screen owner of the selected title's game core and the common slot core.
#pragma once

#include <cstdint>

#include "framework/TitleLogic.h"

namespace app {

class GameLogicCommon;

class GameLogicHolder {
public:
    GameLogicHolder(const GameLogicContext& context, const TitleLogicCatalog& titles);
    ~GameLogicHolder();
    GameLogicHolder(const GameLogicHolder&) = delete;
    GameLogicHolder& operator=(const GameLogicHolder&) = delete;

    // Creates the core of the title selected now, then the common core.
    // Building again releases the previous cores first.
    bool build();
    // One discarded draw on the title core's generator, then one on the
    // common core's, so generator positions follow the frames passed.
    void update();
    bool release();

    GameLogicCommon* getCommonCore() { return common_; }
    // The selected title's core (null before build).
    TitleGameCore* getTitleCore() const;
    // One title's core, null unless that title was built.
    TitleGameCore* getTitleCore(GameTitle title) const;
    uint8_t title() const { return title_; }

    // The holder built for a screen (the modes reach their title's core through it); null
    // before build and after release. Build registers it under `screen`.
    static GameLogicHolder* ofScreen(uint32_t screen);

    uint32_t screen = 0;  // written by the creator just after construction

private:
    TitleGameCore*& slotOf(GameTitle title);

    const GameLogicContext& context_;
    const TitleLogicCatalog& titles_;
    // Owned; release deletes them in this order.
    TitleGameCore* zephyr_ = nullptr;
    TitleGameCore* mosaicDePico_ = nullptr;
    TitleGameCore* nocturne_ = nullptr;
    TitleGameCore* regent_ = nullptr;
    TitleGameCore* decaPoker_ = nullptr;
    GameLogicCommon* common_ = nullptr;
    uint8_t title_ = 0;
};

}  // namespace app
