// The lighting-term word every shading-layer shape carries: which terms its material really uses.
#pragma once

#include <cstdint>

namespace onyx::cjasper {

class AdditionalMethod {
public:
    virtual ~AdditionalMethod() = default;

    // The class's own four-character code (the scene graph's type tags stay
    // the base classes', which the scene graph tests for skinning).
    virtual std::uint32_t getShadingTag() const = 0;

    bool hasTerm(std::uint32_t bit) const { return bit < 8 && (_lightingTerms & (1u << bit)) != 0; }
    bool hasExtraTerm(std::uint32_t n) const { return n < 4 && (_lightingTerms & (256u << n)) != 0; }
    bool hasTerm12() const { return (_lightingTerms & 4096u) != 0; }
    void setTerm(std::uint32_t bit, bool on)
    {
        if (bit >= 8)
            return;
        if (on)
            _lightingTerms |= 1u << bit;
        else
            _lightingTerms &= ~(1u << bit);
    }
    std::uint32_t getLightingTerms() const { return _lightingTerms; }
    void addLightingTerms(std::uint32_t bits) { _lightingTerms |= bits; }

private:
    std::uint32_t _lightingTerms = 0;
};

} // namespace onyx::cjasper
