// The pointing device: the mouse handle that acts as the pointer.
#pragma once

#include "basalt/Platform.h"

namespace amber {

class InputHandleAbstract;

class VirtualPointingDevice : public ore::Platform {
public:
    enum Kind : int {
        kKindMouse = 1,
        kKindPointer = 2, // a device of type 3
        kKindNone = 3,
    };

    // The kept handle, or null when the handle cannot point.
    InputHandleAbstract* attach(InputHandleAbstract* handle);
    InputHandleAbstract* getHandle() const { return _handle; }
    int getKind() const { return _kind; }

private:
    InputHandleAbstract* _handle = nullptr;
    int _kind = kKindNone;
};

} // namespace amber
