// The concrete text object: text entry, layout on lines, and mesh building grouped by glyph texture.
#pragma once

#include "opal/FontObject.h"

namespace opal {

class FontText : public FontObject {
public:
    using FontObject::FontObject;
    ~FontText() override = default;

    std::int32_t setTextByString(const char* text, FontStringParser& parser) override;
    std::int32_t setTextByCodes(const std::uint16_t* codes, FontStringParser& parser) override;
    float buildMesh(TextMesh* mesh, std::uint32_t unused) override;
};

} // namespace opal
