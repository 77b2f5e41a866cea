// A plug-in with a stop export: it notes the stop in the environment, where the test reads it.
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void dllStopPlugin() { setenv("ZIRCON_PLUGIN_STOPPED", "1", 1); }
extern "C" __attribute__((visibility("default"))) int pluginValue() { return 41; }
