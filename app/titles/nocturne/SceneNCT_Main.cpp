// Nocturne's main screen: backdrop, reels, bonus games, counter, double-up and the frames over them.
#include "nocturne/SceneNCT_Main.h"

namespace app {

namespace {
// ORDER back to front: the backdrop first, the debug overlay last.
constexpr const char* kObjects[] = {
    "ObjectNCT_Background",
    "ObjectNCT_SlotSymbol",
    "ObjectNCT_ComboNum",
    "ObjectNCT_BonusIntro",
    "ObjectNCT_BonusSelect",
    "ObjectNCT_BonusShotgun",
    "ObjectNCT_BonusShotgunIntro",
    "ObjectNCT_BonusMachinegun",
    "ObjectNCT_Bonus12Balette",
    "ObjectNCT_BonusResult",
    "ObjectNCT_Counter",
    "ObjectNCT_DupBackground",
    "ObjectNCT_DupPayTable",
    "ObjectHelpFrame",
    "ObjectSettingFrame",
    "ObjectNCT_FrameParam",
    nullptr};
constexpr const char* kReleaseOrder[] = {
    "ObjectNCT_FrameParam",
    "ObjectSettingFrame",
    "ObjectHelpFrame",
    "ObjectNCT_DupPayTable",
    "ObjectNCT_DupBackground",
    "ObjectNCT_Counter",
    "ObjectNCT_BonusResult",
    "ObjectNCT_Bonus12Balette",
    "ObjectNCT_BonusMachinegun",
    "ObjectNCT_BonusShotgunIntro",
    "ObjectNCT_BonusShotgun",
    "ObjectNCT_BonusSelect",
    "ObjectNCT_BonusIntro",
    "ObjectNCT_ComboNum",
    "ObjectNCT_SlotSymbol",
    "ObjectNCT_Background",
    nullptr};
constexpr SlotSceneLayout kLayout{{400, 400, 0, 0}, 0, 60, kObjects, kReleaseOrder};
} // namespace

SceneNCT_Main::SceneNCT_Main() : SlotListedScene(kLayout) {}

} // namespace app
