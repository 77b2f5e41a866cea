// A named factory: creates one kind of framework object from its record and destroys it again.
#pragma once

namespace zircon::resource {

class FactoryInterface {
public:
    FactoryInterface() = default;
    FactoryInterface(const FactoryInterface&) = delete;
    FactoryInterface& operator=(const FactoryInterface&) = delete;
    virtual ~FactoryInterface() = default;

    virtual void* create(const char* name, const void* record) = 0;
    virtual const char* getName() const = 0;
    // Callers always enter here.
    virtual void* createByName(const char* name, const void* record) { return create(name, record); }
    // Null is ignored.
    virtual void destroy(void* object) = 0;
};

// The nine factory names.
extern const char* const kFactoryManager;
extern const char* const kFactorySceneSetLine;
extern const char* const kFactorySceneSet;
extern const char* const kFactorySceneUnit;
extern const char* const kFactorySubScene;
extern const char* const kFactoryScene;
extern const char* const kFactorySceneUnitManipulator;
extern const char* const kFactoryPostEffectManipulator;
extern const char* const kFactoryDebugManipulator;

} // namespace zircon::resource
