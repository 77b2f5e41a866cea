// The script value: integer, unsigned, float, text, byte buffer or 20.12 fixed point.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlString.h"

namespace quill {

enum QlVariantKind : std::uint32_t {
    kVariantInt = 0,
    kVariantUInt = 1,
    kVariantFloat = 2,
    kVariantString = 3,
    kVariantBytes = 4,
    kVariantFixed = 5,
    kVariantPoolText = 7,  // the script machine's text in a script's own pool
};

class QlVariant : public QlkBase {
public:
    QlVariant() = default;
    QlVariant(const char* text);
    QlVariant(const QlString& text);
    QlVariant(std::int32_t v) { setInt(v); }
    QlVariant(std::uint32_t v) { setUnsigned(v); }
    QlVariant(float v) { setFloat(v); }
    QlVariant(const QlVariant& other);  // shares the text, not the byte buffer
    ~QlVariant() override;
    QlVariant& operator=(const QlVariant& other);  // copies the byte buffer

    static QlVariant fixed(std::int32_t raw);

    std::uint32_t kind() const { return _kind; }
    std::uint32_t word() const { return _value; }
    void setInt(std::int32_t v);
    void setUnsigned(std::uint32_t v);
    void setFloat(float v);
    void setFixed(std::int32_t raw);
    void setText(const char* text);
    void setText(const QlString& text);
    void setBytes(const void* source, std::uint32_t size);
    // The machine's raw forms: a kind with its word (pool offsets, string numbers) and text.
    void setRaw(std::uint32_t kind, std::uint32_t word, const QlString& text);
    const void* getBytes() const { return _kind == kVariantBytes ? _bytes : nullptr; }

    std::int32_t toInt() const;
    std::uint32_t toUnsigned() const;
    float toFloat() const;
    std::int32_t toFixed() const;
    const char* toText() const;
    const QlString& toString() const;

    void assignConverted(const QlVariant& source);

private:
    void freeBytes();

    std::uint32_t _kind = kVariantInt;
    std::uint32_t _value = 0;
    mutable QlString _text;
    void* _bytes = nullptr;
};

} // namespace quill
