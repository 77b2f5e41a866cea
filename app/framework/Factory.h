// Name-keyed factory maps of the game classes, one per kind, and their start-up registration.
#pragma once

#include <cstddef>
#include <map>
#include <new> // placement new of createAt
#include <string>
#include <string_view>

namespace app {

// A map from class name to constructor object. The map does not own the
// constructors (they live in the type records). One map per kind exists
// from createGameFactories to destroyGameFactories.
template <class Tag, class Key, class Base>
class Factory {
public:
    class BaseConstructor {
    public:
        // A new default-constructed instance (not loaded), null when out of memory.
        virtual Base* create() const = 0;
        // The same built in a block the caller keeps (blockSize bytes at blockAlignment), so
        // that a class built again and again can reuse one block. A constructor without a
        // size (0) builds only through create.
        virtual std::size_t blockSize() const { return 0; }
        virtual std::size_t blockAlignment() const { return alignof(std::max_align_t); }
        virtual Base* createAt(void* block) const
        {
            (void)block;
            return nullptr;
        }

    protected:
        ~BaseConstructor() = default;
    };

    // Game classes allocate through the engine allocator, whose new gives
    // null instead of throwing.
    template <class T>
    class Constructor final : public BaseConstructor {
    public:
        Base* create() const override { return new T; }
        std::size_t blockSize() const override { return sizeof(T); }
        std::size_t blockAlignment() const override { return alignof(T); }
        Base* createAt(void* block) const override { return ::new (block) T; }
    };

    static Factory* create()
    {
        if (!sInstance)
            sInstance = new Factory;
        return sInstance;
    }
    static void destroy()
    {
        delete sInstance;
        sInstance = nullptr;
    }
    static Factory* getInstance() { return sInstance; }

    // Inserts the name or replaces its constructor.
    void add(std::string_view name, const BaseConstructor* constructor)
    {
        _map.insert_or_assign(Key(name), constructor);
    }
    const BaseConstructor* find(std::string_view name) const
    {
        auto it = _map.find(name);
        return it == _map.end() ? nullptr : it->second;
    }
    std::size_t size() const { return _map.size(); }

    // Creation by name through the map of this kind: null when the map does
    // not exist, the name is not registered or memory runs out.
    static Base* createByName(std::string_view name)
    {
        const BaseConstructor* constructor = sInstance ? sInstance->find(name) : nullptr;
        return constructor ? constructor->create() : nullptr;
    }

private:
    std::map<Key, const BaseConstructor*, std::less<>> _map;
    static inline Factory* sInstance = nullptr;
};

class GameMode;
class GameScene;
class GameObject;
class GameEvent;

// The tags of the four maps.
struct ModeFactory {};
struct SceneFactory {};
struct ObjectFactory {};
struct EventFactory {};

using ModeFactoryMap = Factory<ModeFactory, std::string, GameMode>;
using SceneFactoryMap = Factory<SceneFactory, std::string, GameScene>;
using ObjectFactoryMap = Factory<ObjectFactory, std::string, GameObject>;
using EventFactoryMap = Factory<EventFactory, std::string, GameEvent>;

extern template class Factory<ModeFactory, std::string, GameMode>;
extern template class Factory<SceneFactory, std::string, GameScene>;
extern template class Factory<ObjectFactory, std::string, GameObject>;
extern template class Factory<EventFactory, std::string, GameEvent>;

// Walk the direct children of a root and enter each one's constructor into
// its map (a kind whose map does not exist yet registers nothing).
bool registerModeTypes();
bool registerSceneTypes();
bool registerObjectTypes();
bool registerEventTypes();

// Start-up: for modes, objects, scenes and events in that order, create the
// empty map and register the kind. The common class table is kept in the
// program from here; each title's table is kept by the title's link options
// (see app/titles/<title>/<Title>Classes.h).
bool createGameFactories();
void destroyGameFactories();

} // namespace app
