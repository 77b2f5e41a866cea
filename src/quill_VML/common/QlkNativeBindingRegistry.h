// The host's native binding registry: per id a default handler, a current one and alternatives to fall back on.
#pragma once

#include <cstdint>
#include <vector>

namespace quill {

class QlkNativeBindingRegistry {
public:
    using Handler = std::uint32_t (*)(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    struct Binding {
        Handler handler = nullptr;
        std::uint32_t word1 = 0, word2 = 0;
    };
    void setDefault(std::uint16_t id, Binding binding);
    void addAlternative(std::uint16_t id, Binding binding);
    // The handler's result; 0 (with the id sent to the host's message sink) on failure.
    std::uint32_t resolveNative(std::uint16_t id, std::uint32_t a, std::uint32_t b, std::uint32_t c,
                                std::uint32_t* out1, std::uint32_t* out2);
    const Binding* current(std::uint16_t id) const;

private:
    struct Entry {
        std::uint16_t id;
        Binding defaultBinding, currentBinding;
        std::vector<Binding> alternatives;
    };
    Entry* find(std::uint16_t id);
    Entry& entry(std::uint16_t id);
    std::vector<Entry> _buckets[20];
};

} // namespace quill
