// The steps that close every frame of the game, in the order the cabinet runs them.
#pragma once

namespace app {

// What the frame loop runs once every screen has updated and drawn.
class FrameCloseSteps {
public:
    virtual ~FrameCloseSteps() = default;
    virtual void fonts() = 0;   // the font registry: this frame's glyph pages go up
    virtual void sound() = 0;   // the sound driver: this frame's cues start
    virtual void cabinet() = 0; // the cabinet's own update, which ends in the backup write-back
};

// The fonts come before the sound driver and both before the cabinet: the write-back, which may
// wait for the disk, is the frame's last step, so nothing the frame printed or played waits on it.
inline void closeFrame(FrameCloseSteps& steps)
{
    steps.fonts();
    steps.sound();
    steps.cabinet();
}

} // namespace app
