// Creation, per-frame handling and release of a screen's title debug page.
#include "framework/DebugPageHolder.h"

namespace app {

namespace {
// The screens' registered holders (kScreenCount = 2); set by build, cleared by release.
DebugPageHolder* gDebugHolders[2] = {nullptr, nullptr};
} // namespace

// A screen number of 2 or more gives null, the same answer as a screen without a holder.
DebugPageHolder* DebugPageHolder::ofScreen(uint32_t screen)
{
    return screen < 2 ? gDebugHolders[screen] : nullptr;
}

DebugPageHolder::DebugPageHolder(const GameLogicContext& context, const TitleLogicCatalog& titles)
    : context_(context), titles_(titles)
{
}

DebugPageHolder::~DebugPageHolder()
{
    release();
}

bool DebugPageHolder::build()
{
    // Frees the pages of an earlier build before the pointers are overwritten, so a change of
    // title leaves no old page behind.
    release();
    // Registered before the debug check, so ofScreen can return a holder whose page pointers are
    // all null.
    if (screen < 2)
        gDebugHolders[screen] = this;
    // Without the debug setting no page exists: every title's debug handler is skipped.
    if (!context_.debugDriversEnabled())
        return true;
    switch (gameTitleOf(context_.selectedGame())) {
    case kGameNocturne: nocturne_ = new SlotTitleDebugPage(); break;
    case kGameMosaicDePico: mosaicDePico_ = new SlotTitleDebugPage(); break;
    case kGameRegent: regent_ = new CardTitleDebugPage(); break;
    case kGameDecaPoker: decaPoker_ = new CardTitleDebugPage(); break;
    default: zephyr_ = new SlotTitleDebugPage(); break;
    }
    return true;
}

void DebugPageHolder::update()
{
    // A title may leave its handler empty; its page then exists but is not driven. After build at
    // most one page is non-null, so at most one handler runs.
    const auto slot = [&](SlotTitleDebugPage* page, GameTitle title) {
        if (page && titles_.titles[title].updateSlotDebug)
            titles_.titles[title].updateSlotDebug(*page);
    };
    const auto card = [&](CardTitleDebugPage* page, GameTitle title) {
        if (page && titles_.titles[title].updateCardDebug)
            titles_.titles[title].updateCardDebug(*page);
    };
    slot(zephyr_, kGameZephyr);
    slot(nocturne_, kGameNocturne);
    slot(mosaicDePico_, kGameMosaicDePico);
    card(regent_, kGameRegent);
    card(decaPoker_, kGameDecaPoker);
}

bool DebugPageHolder::release()
{
    delete zephyr_;
    delete nocturne_;
    delete mosaicDePico_;
    delete regent_;
    delete decaPoker_;
    // The pointers are nulled because the destructor releases again after an explicit release;
    // deleting null does nothing.
    zephyr_ = nocturne_ = mosaicDePico_ = nullptr;
    regent_ = decaPoker_ = nullptr;
    // Compares pointers instead of indexing by screen, so a holder registered later for the same
    // screen keeps its entry.
    for (DebugPageHolder*& registered : gDebugHolders)
        if (registered == this)
            registered = nullptr;
    return true;
}

}  // namespace app
