// The game frame's shown soft-button faces as the panel's touch and mouse areas.
#pragma once

namespace app {

class ObjectGameFrame;
class PanelManager;

// Binds each face the frame shows to the input it stands for: soft button s is input 31 + s, and a pick
// face on soft button s is SELECT s. A null frame binds none.
void bindSoftButtonFaces(PanelManager& panel, const ObjectGameFrame* frame);

// Once a frame, before the modes read their inputs: the faces of the current screen's live game frame as
// the last frame drew them, none while the error overlay or the test menu holds the screen.
void updateSoftButtonFaces(PanelManager& panel);

} // namespace app
