// The framework's eight named factories (scene-set lines, sets, units, sub-scenes, scenes and the three manipulators).
#pragma once

namespace zircon::resource {

class FactoryManager;

// Registers each under its name; the registry owns them.
void registerFrameworkFactories(FactoryManager& registry);

} // namespace zircon::resource
