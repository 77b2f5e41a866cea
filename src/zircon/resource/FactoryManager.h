// The factory registry: names to owned factories, compared as byte strings.
#pragma once

#include <map>
#include <string>

namespace zircon::resource {

class FactoryInterface;

class FactoryManager {
public:
    FactoryManager() = default;
    FactoryManager(const FactoryManager&) = delete;
    FactoryManager& operator=(const FactoryManager&) = delete;
    // Destroys every registered factory once.
    ~FactoryManager();

    // Takes ownership; a factory already under the name is destroyed after "overwrite factory.".
    FactoryInterface* add(FactoryInterface* factory);
    // Null after "not found factory." when the name is not registered.
    FactoryInterface* find(const char* name) const;
    std::size_t getCount() const { return _factories.size(); }

private:
    std::map<std::string, FactoryInterface*> _factories;
};

} // namespace zircon::resource
