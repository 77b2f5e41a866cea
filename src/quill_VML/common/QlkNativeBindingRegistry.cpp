// Resolution of native bindings with fall-back.
#include "quill_VML/common/QlkNativeBindingRegistry.h"

#include <cstdio>

#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/spangle/QlkRegistryMessages.h"

namespace quill {

QlkNativeBindingRegistry::Entry* QlkNativeBindingRegistry::find(std::uint16_t id)
{
    for (Entry& e : _buckets[id % 20])
        if (e.id == id)
            return &e;
    return nullptr;
}

QlkNativeBindingRegistry::Entry& QlkNativeBindingRegistry::entry(std::uint16_t id)
{
    if (Entry* e = find(id))
        return *e;
    _buckets[id % 20].push_back(Entry{id, {}, {}, {}});
    return _buckets[id % 20].back();
}

void QlkNativeBindingRegistry::setDefault(std::uint16_t id, Binding binding) { entry(id).defaultBinding = binding; }

void QlkNativeBindingRegistry::addAlternative(std::uint16_t id, Binding binding) { entry(id).alternatives.push_back(binding); }

const QlkNativeBindingRegistry::Binding* QlkNativeBindingRegistry::current(std::uint16_t id) const
{
    for (const Entry& e : _buckets[id % 20])
        if (e.id == id)
            return e.currentBinding.handler ? &e.currentBinding : nullptr;
    return nullptr;
}

std::uint32_t QlkNativeBindingRegistry::resolveNative(std::uint16_t id, std::uint32_t a, std::uint32_t b,
                                                      std::uint32_t c, std::uint32_t* out1, std::uint32_t* out2)
{
    std::uint32_t result = 0;
    if (Entry* e = find(id)) {
        auto give = [&](const Binding& binding) {
            if (out1)
                *out1 = binding.word1;
            if (out2)
                *out2 = binding.word2;
        };
        if (e->currentBinding.handler && (result = e->currentBinding.handler(a, b, c)) != 0) {
            give(e->currentBinding);
            return result;
        }
        for (const Binding& alt : e->alternatives) {
            if (alt.handler && (result = alt.handler(a, b, c)) != 0) {
                e->currentBinding = alt;
                give(alt);
                return result;
            }
        }
        if (e->defaultBinding.handler) {
            result = e->defaultBinding.handler(a, b, c);
            give(e->defaultBinding);
        }
    }
    if (result == 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%4d", id);
        postMessage(3, text);
    }
    return result;
}

} // namespace quill
