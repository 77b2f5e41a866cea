// Fuzz target sources: the control-panel board's link and what both boards share, without the cabinet.
// The library's build compiles these sources in its own batches, so the target takes them here.
#include "../ComCPBoard.cpp"
#include "../BoardLink.cpp"
#include "../SerialPort.cpp"
#include "../SwitchChannel.cpp"
#include "../BoardServices.cpp"
