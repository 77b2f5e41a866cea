// Manipulators' parameter delegates: a hook member bound as a format delegate, added to and removed from the shader manager's lists.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zircon/resource/ShaderManager.h"

namespace zircon::util {

// One delegate of a manipulator: the shader manager's list and the function that calls the hook.
struct DelegateSlot {
    std::uint32_t list;
    resource::FormatDelegate::Function function;
};

// The format delegate's call, forwarded to a hook member of the manipulator given as context.
template <class Manipulator, void (Manipulator::*Hook)(jasper::scene::element::Mesh*, std::uint32_t,
                                                       jasper::scene::element::Material*, void*)>
void callHook(void* context, jasper::scene::element::Mesh* mesh, std::uint32_t shape,
              jasper::scene::element::Material* material, void* user)
{
    (static_cast<Manipulator*>(context)->*Hook)(mesh, shape, material, user);
}

template <std::size_t N>
void addDelegates(resource::ShaderManager& shaders, const DelegateSlot (&slots)[N], void* context)
{
    for (const DelegateSlot& slot : slots)
        shaders.addDelegate(slot.list, resource::FormatDelegate{slot.function, context});
}

template <std::size_t N>
void removeDelegates(resource::ShaderManager& shaders, const DelegateSlot (&slots)[N], void* context)
{
    for (const DelegateSlot& slot : slots)
        shaders.removeDelegate(slot.list, resource::FormatDelegate{slot.function, context});
}

} // namespace zircon::util
