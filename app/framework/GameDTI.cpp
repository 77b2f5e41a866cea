// Type record construction: a record links itself as the newest child of its root.
#include "framework/GameDTI.h"

namespace app {

GameDTIBase::GameDTIBase(const char* name) : _name(name) {}

GameDTIBase::GameDTIBase(const char* name, GameDTIBase& root)
    : _name(name), _parent(&root), _nextSibling(root._firstChild)
{
    root._firstChild = this;
}

GameDTIBase::~GameDTIBase() = default;

void GameDTIBase::registerConstructor() const {}

} // namespace app
