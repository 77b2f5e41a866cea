// Stand-in title cores used until a title provides its own.
#include "framework/TitleLogic.h"

#include "framework/Random.h"

namespace app {

namespace {

// Supplies a game core that holds only a generator seeded from the context, and a catalog whose
// entries all create it.
class StandInTitleCore final : public TitleGameCore {
public:
    explicit StandInTitleCore(const GameLogicContext& context) : random_(timeSeed(context)) {}
    Random& random() override { return random_; }

private:
    Random random_;
};

}  // namespace

TitleGameCore* createStandInTitleCore(const GameLogicContext& context)
{
    return new StandInTitleCore(context);
}

TitleLogicCatalog standInTitleCatalog()
{
    TitleLogicCatalog catalog;
    // Only createCore is set; both debug handlers stay null, which the hooks define as skipped.
    for (TitleLogicHooks& hooks : catalog.titles)
        hooks.createCore = &createStandInTitleCore;
    return catalog;
}

}  // namespace app
