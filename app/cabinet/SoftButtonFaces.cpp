// The game frame's shown soft-button faces as the panel's touch and mouse areas.
#include "cabinet/SoftButtonFaces.h"

#include "cabinet/PanelManager.h"
#include "framework/GameModeManager.h"
#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectGameFrame.h"

namespace app {

void bindSoftButtonFaces(PanelManager& panel, const ObjectGameFrame* frame)
{
    TouchBinding rows[ObjectGameFrame::kButtons + 1];
    std::uint32_t n = 0;
    for (std::uint32_t s = 0; frame != nullptr && s < ObjectGameFrame::kButtons; ++s) {
        const std::int32_t face = frame->shownFace(s);
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        if (face < 0 || !frame->buttonBox(s, left, top, right, bottom))
            continue;
        // ORDER PICKKEYS: the pick's faces stand on soft buttons 2 to 4 and name SELECT 2 to 4.
        const PanelInputId input = ObjectGameFrame::isPickFace(face) ? PanelInputId(s)
                                                                     : PanelManager::kSoftButton0 + PanelInputId(s);
        rows[n++] = TouchBinding{input, 1, left, top, right, bottom};
    }
    rows[n] = TouchBinding{-1, 0, 0, 0, 0, 0};
    panel.setFaceAreas(rows);
}

void updateSoftButtonFaces(PanelManager& panel)
{
    const GameModeManager* modes = modeManager();
    GameObjectManager* objects = objectManager();
    const ObjectGameFrame* frame =
        objects != nullptr ? dynamic_cast<const ObjectGameFrame*>(objects->find("ObjectGameFrame")) : nullptr;
    const bool overlay = modes == nullptr || modes->isErrorRequested() || modes->isSystemMenuRequested() ||
                         modes->errorOverlay() != nullptr || modes->systemMenuOverlay() != nullptr;
    if (overlay || frame == nullptr || frame->state() != GameObject::kStarted)
        frame = nullptr;
    bindSoftButtonFaces(panel, frame);
}

} // namespace app
