// Type records of the game classes: the record base, the per-class record and the class macros.
#pragma once

#include <string>
#include <string_view>

namespace app {

class GameMode;
class GameScene;
class GameObject;
class GameEvent;

// One static record per class, linked under the root record of its kind
// ("ModeBase", "SceneBase", "ObjectBase", "EventBase"). A root's children run
// from the newest record to the oldest.
class GameDTIBase {
public:
    explicit GameDTIBase(const char* name); // a root: no parent, no children
    GameDTIBase(const char* name, GameDTIBase& root); // becomes root's first child
    virtual ~GameDTIBase();

    GameDTIBase(const GameDTIBase&) = delete;
    GameDTIBase& operator=(const GameDTIBase&) = delete;

    // Enters the record's constructor into the factory map of its kind.
    virtual void registerConstructor() const;

    const char* name() const { return _name.c_str(); }
    const GameDTIBase* parent() const { return _parent; }
    const GameDTIBase* firstChild() const { return _firstChild; }
    const GameDTIBase* nextSibling() const { return _nextSibling; }

private:
    std::string _name;
    GameDTIBase* _parent = nullptr;
    GameDTIBase* _firstChild = nullptr;
    GameDTIBase* _nextSibling = nullptr;
};

// The record of class T under the root of its base B. B names its factory map
// as B::FactoryMap; the embedded constructor lives as long as the record.
template <class T, class B>
class GameDTI final : public GameDTIBase {
public:
    explicit GameDTI(const char* name) : GameDTIBase(name, B::typeRecord()) {}

    void registerConstructor() const override
    {
        if (auto* map = B::FactoryMap::getInstance())
            map->add(name(), &_constructor);
    }

private:
    typename B::FactoryMap::template Constructor<T> _constructor;
};

template <class T> using GameModeDTI = GameDTI<T, GameMode>;
template <class T> using GameSceneDTI = GameDTI<T, GameScene>;
template <class T> using GameObjectDTI = GameDTI<T, GameObject>;
template <class T> using GameEventDTI = GameDTI<T, GameEvent>;

} // namespace app

// Inside a game class's body: its record accessor and the name overrides.
#define APP_GAME_CLASS(Class)                                                                      \
public:                                                                                            \
    static ::app::GameDTIBase& typeRecord();                                                       \
    const char* getName() const override;                                                          \
    bool isName(std::string_view name) const override;                                            \
                                                                                                   \
private:

// In a class table (inside namespace app): the static type record of Class
// and the members APP_GAME_CLASS declared. Class::KindBase picks the root.
#define APP_GAME_TYPE(Class)                                                                       \
    namespace {                                                                                    \
    ::app::GameDTI<Class, Class::KindBase> Class##_record(#Class);                                 \
    }                                                                                              \
    ::app::GameDTIBase& Class::typeRecord() { return Class##_record; }                             \
    const char* Class::getName() const { return Class##_record.name(); }                           \
    bool Class::isName(std::string_view name) const { return name == Class##_record.name(); }

// In a class table (inside namespace app): a registered stand-in with only
// the base behaviour, for a class whose own code has not been written yet.
// Replace the row by the class's header and APP_GAME_TYPE when it lands.
#define APP_STAND_IN(Class, Base)                                                                  \
    class Class final : public Base {                                                              \
        APP_GAME_CLASS(Class)                                                                      \
    };                                                                                             \
    APP_GAME_TYPE(Class)
