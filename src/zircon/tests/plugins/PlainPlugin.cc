// A plug-in without a stop export.
extern "C" __attribute__((visibility("default"))) int pluginValue() { return 42; }
