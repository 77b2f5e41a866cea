// Creation, per-frame draws and release of a screen's game cores.
#include "framework/GameLogicHolder.h"

#include "framework/GameLogicCommon.h"
#include "framework/Random.h"

namespace app {

namespace {
// The screens' registered holders (kScreenCount = 2); set by build, cleared by release.
GameLogicHolder* gScreenHolders[2] = {nullptr, nullptr};
} // namespace

// A screen number of 2 or more gives null instead of reading past the array.
GameLogicHolder* GameLogicHolder::ofScreen(uint32_t screen)
{
    return screen < 2 ? gScreenHolders[screen] : nullptr;
}

// Only references are kept, so the context and the catalog must outlive the holder.
GameLogicHolder::GameLogicHolder(const GameLogicContext& context, const TitleLogicCatalog& titles)
    : context_(context), titles_(titles)
{
}

GameLogicHolder::~GameLogicHolder()
{
    release();
}

// Returns the member itself by reference, so that build can store the new core through it.
TitleGameCore*& GameLogicHolder::slotOf(GameTitle title)
{
    switch (title) {
    case kGameNocturne: return nocturne_;
    case kGameMosaicDePico: return mosaicDePico_;
    case kGameRegent: return regent_;
    case kGameDecaPoker: return decaPoker_;
    default: return zephyr_;
    }
}

bool GameLogicHolder::build()
{
    release();
    // The raw id is kept and mapped at each use: an id of 7 stays 7 in title_, while gameTitleOf
    // turns it into Zephyr.
    title_ = context_.selectedGame();
    const GameTitle title = gameTitleOf(title_);
    const TitleLogicHooks& hooks = titles_.titles[title];
    TitleGameCore* (*create)(const GameLogicContext&) = hooks.createCore ? hooks.createCore : &createStandInTitleCore;
    slotOf(title) = create(context_);
    common_ = new GameLogicCommon(context_);
    // The creator must have set screen by now. With 2 or more the cores are still built, but
    // ofScreen cannot find the holder.
    if (screen < 2)
        gScreenHolders[screen] = this;
    return true;
}

TitleGameCore* GameLogicHolder::getTitleCore(GameTitle title) const
{
    switch (title) {
    case kGameNocturne: return nocturne_;
    case kGameMosaicDePico: return mosaicDePico_;
    case kGameRegent: return regent_;
    case kGameDecaPoker: return decaPoker_;
    default: return zephyr_;
    }
}

TitleGameCore* GameLogicHolder::getTitleCore() const
{
    // Uses the id read by the last build, so a title selected since then has no effect until the
    // next one.
    return getTitleCore(gameTitleOf(title_));
}

void GameLogicHolder::update()
{
    if (TitleGameCore* core = getTitleCore())
        core->random().next();
    if (common_)
        common_->getRandom().next();
}

bool GameLogicHolder::release()
{
    for (TitleGameCore** core : {&zephyr_, &mosaicDePico_, &nocturne_, &regent_, &decaPoker_}) {
        delete *core;
        *core = nullptr;
    }
    delete common_;
    common_ = nullptr;
    // Compared by address rather than indexed by screen, so a holder whose screen changed after
    // build is still removed and another holder's entry stays.
    for (GameLogicHolder*& registered : gScreenHolders)
        if (registered == this)
            registered = nullptr;
    return true;
}

}  // namespace app
