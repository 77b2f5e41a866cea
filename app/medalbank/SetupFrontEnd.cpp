// The standard wiring of the session screens to the front end's modes.
#include "medalbank/Screens.h"

namespace mbAppliBase {

// Registers the screen objects under the mode numbers that the screens return. Modes handled by
// the same screen get the same object, so its fields are shared between them and its methods must
// ask getMode which one is running.
void setupFrontEnd(FrontEnd& fe, FrontEnd::ModeCallback* cardCallback)
{
    fe.setModeCallback(1, new InitCallback(2, false));
    fe.setModeCallback(2, cardCallback);
    fe.setModeCallback(3, cardCallback);
    // Deposit leads to mode 6 and payout to 7.
    fe.setModeCallback(4, new SelectOperationCallback(6, 7));
    fe.setModeCallback(5, new EnterPasswordCallback);
    auto* numeric = new NumericInputCallback;
    fe.setModeCallback(6, numeric);
    fe.setModeCallback(7, numeric);
    auto* countUp = new CountUpCallback;
    fe.setModeCallback(10, countUp);
    fe.setModeCallback(11, countUp);
    auto* result = new ResultDispCallback;
    fe.setModeCallback(12, result);
    fe.setModeCallback(13, result);
    auto* warning = new WarningCallback;
    fe.setModeCallback(8, warning);
    fe.setModeCallback(9, warning);
    fe.setModeCallback(14, warning);
}

}  // namespace mbAppliBase
