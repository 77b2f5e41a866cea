// Script values and their conversions.
#include "quill_VML/common/QlVariant.h"

#include <cstdlib>
#include <cstring>

#include "quill_VML/common/QlkServices.h"

namespace quill {

namespace {
// Keeps a script value as a kind tag, one 32-bit word, a text and an optional byte block. The word
// holds an integer, the bits of a float, a fixed-point number with 12 fraction bits, or the size
// of the block, so it can be read only together with the kind. Setters store a value, and the
// to... methods convert on request without changing the kind. toString keeps its result in the
// text member, which is why the number setters clear it.
const char kSource[] = "..\\..\\src\\quill_VML\\common\\qlk_variant";

float asFloat(std::uint32_t w)
{
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

std::uint32_t bitsOf(float f)
{
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

std::int32_t fixedFromDouble(double d)
{
    double scaled = d * 4096.0 + (d > 0 ? 0.5 : -0.5);
    // Out-of-range values saturate rather than overflow the conversion.
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<std::int32_t>(scaled);
}

template <typename T> T truncated(float f)
{
    // A float outside the integer range (or NaN) has no defined conversion: clamp it.
    double d = f;
    // Only NaN differs from itself.
    if (!(d == d))
        return 0;
    // The limit lies just below 2^63, so the int64 conversion further down stays in range.
    if (d >= 9.2e18)
        return static_cast<T>(INT64_MAX);
    if (d <= -9.2e18)
        return static_cast<T>(INT64_MIN);
    // A 32-bit T keeps the low half of the int64: 5e9 becomes 705032704.
    return static_cast<T>(static_cast<std::int64_t>(d));
}
} // namespace

QlVariant::QlVariant(const char* text) { setText(text); }
QlVariant::QlVariant(const QlString& text) : _kind(kVariantString), _text(text) {}

QlVariant::QlVariant(const QlVariant& other) : QlkBase(), _kind(other._kind), _value(other._value), _text(other._text) {}

QlVariant::~QlVariant() { freeBytes(); }

QlVariant& QlVariant::operator=(const QlVariant& other)
{
    if (this == &other)
        return *this;
    _kind = other._kind;
    _value = other._value;
    _text = other._text;
    if (other._bytes) {
        std::uint32_t size = other._value;
        // The block is duplicated because each variant frees its own; the text record is merely
        // shared. The copy is made before the old block is freed.
        void* copy = allocateDefault(size, kSource, __LINE__);
        if (copy)
            std::memcpy(copy, other._bytes, size);
        freeBytes();
        _bytes = copy;
    } else {
        freeBytes();
    }
    return *this;
}

// Takes the raw fixed-point word, not a whole number: fixed(6144) is 1.5.
QlVariant QlVariant::fixed(std::int32_t raw)
{
    QlVariant v;
    v.setFixed(raw);
    return v;
}

void QlVariant::freeBytes()
{
    if (_bytes)
        freeDefault(_bytes, kSource, __LINE__);
    _bytes = nullptr;
}

void QlVariant::setInt(std::int32_t v)
{
    _kind = kVariantInt;
    _value = static_cast<std::uint32_t>(v);
    // toString returns any non-empty text as it is, so text left from an earlier value would hide
    // the new number.
    _text.clear();
}

void QlVariant::setUnsigned(std::uint32_t v)
{
    _kind = kVariantUInt;
    _value = v;
    _text.clear();
}

void QlVariant::setFloat(float v)
{
    _kind = kVariantFloat;
    _value = bitsOf(v);
    _text.clear();
}

void QlVariant::setFixed(std::int32_t raw)
{
    _kind = kVariantFixed;
    _value = static_cast<std::uint32_t>(raw);
    _text.clear();
}

void QlVariant::setText(const char* text)
{
    _kind = kVariantString;
    // Strings don't use the word; number conversions parse the text on each call.
    _value = 0;
    _text.assign(text);
}

void QlVariant::setText(const QlString& text)
{
    _kind = kVariantString;
    _value = 0;
    _text = text;
}

// Stores the three parts unchecked. A non-empty text given with a number kind is what toString
// will return, whatever the word says.
void QlVariant::setRaw(std::uint32_t kind, std::uint32_t word, const QlString& text)
{
    _kind = kind;
    _value = word;
    _text = text;
}

void QlVariant::setBytes(const void* source, std::uint32_t size)
{
    _kind = kVariantBytes;
    _value = size;
    _text.clear();
    freeBytes();
    // If the allocation fails, the kind and size stay set with no block behind them. A null source
    // leaves the new block's content unset.
    _bytes = allocateDefault(size, kSource, __LINE__);
    if (_bytes && source)
        std::memcpy(_bytes, source, size);
}

std::int32_t QlVariant::toInt() const
{
    switch (_kind) {
    case kVariantInt:
    case kVariantUInt:
    case kVariantBytes:
        // For a byte block this is its size.
        return static_cast<std::int32_t>(_value);
    case kVariantFloat:
        return truncated<std::int32_t>(asFloat(_value));
    case kVariantString:
    case kVariantPoolText:
        // Base 10 here, while toUnsigned detects the prefix: "0x10" gives 0 here and 16 there,
        // "010" gives 10 and 8. Text without leading digits gives 0.
        return static_cast<std::int32_t>(std::strtol(_text.c_str(), nullptr, 10));
    case kVariantFixed:
        // The shift rounds down where the float case cuts toward zero: fixed -1.5 is -6144 and
        // gives -2, float -1.5 gives -1.
        return static_cast<std::int32_t>(_value) >> 12;
    default:
        return 0;
    }
}

std::uint32_t QlVariant::toUnsigned() const
{
    switch (_kind) {
    case kVariantInt:
    case kVariantUInt:
    case kVariantBytes:
        return _value;
    case kVariantFloat:
        // Going through int64 lets negative floats wrap: -1.5 becomes -1, then 4294967295.
        return static_cast<std::uint32_t>(truncated<std::int64_t>(asFloat(_value)));
    case kVariantString:
    case kVariantPoolText:
        return static_cast<std::uint32_t>(std::strtoul(_text.c_str(), nullptr, 0));
    case kVariantFixed:
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(_value) >> 12);
    default:
        return 0;
    }
}

float QlVariant::toFloat() const
{
    switch (_kind) {
    case kVariantInt:
        return static_cast<float>(static_cast<std::int32_t>(_value));
    case kVariantUInt:
        return static_cast<float>(_value);
    case kVariantFloat:
        return asFloat(_value);
    case kVariantString:
    case kVariantPoolText:
        return static_cast<float>(std::atof(_text.c_str()));
    case kVariantFixed:
        // Scales in double and rounds to float once; 6144 gives 1.5.
        return static_cast<float>(static_cast<std::int32_t>(_value) * (1.0 / 4096));
    default:
        return 0.0f;
    }
}

std::int32_t QlVariant::toFixed() const
{
    switch (_kind) {
    case kVariantInt:
    case kVariantUInt:
        // High bits drop out, so whole numbers from -524288 to 524287 survive; floats and strings
        // saturate instead.
        return static_cast<std::int32_t>(_value << 12);
    case kVariantFloat:
        return fixedFromDouble(asFloat(_value));
    case kVariantString:
    case kVariantPoolText:
        return fixedFromDouble(std::atof(_text.c_str()));
    case kVariantFixed:
        return static_cast<std::int32_t>(_value);
    // Byte blocks end up here and give 0, unlike in toInt.
    default:
        return 0;
    }
}

const QlString& QlVariant::toString() const
{
    // An empty text means not formatted yet. The first call fills it, even on a const variant, and
    // later calls return the same text; fixed 6144 becomes "1.500000".
    if (_text.length() == 0) {
        switch (_kind) {
        case kVariantInt:
            _text.format("%d", static_cast<int>(_value));
            break;
        case kVariantUInt:
        case kVariantBytes:
            _text.format("%u", static_cast<unsigned>(_value));
            break;
        case kVariantFloat:
            _text.format("%f", static_cast<double>(asFloat(_value)));
            break;
        case kVariantFixed:
            _text.format("%f", static_cast<double>(static_cast<float>(static_cast<std::int32_t>(_value) / 4096.0f)));
            break;
        default:
            break;
        }
    }
    return _text;
}

// The pointer belongs to the text member, so it holds only until the variant is changed.
const char* QlVariant::toText() const { return toString().c_str(); }

// Takes over the source's kind through the setters, so a number arrives without its formatted
// text, which operator= would copy. Kinds not listed, kVariantPoolText among them, leave this
// variant as it was.
void QlVariant::assignConverted(const QlVariant& source)
{
    switch (source._kind) {
    case kVariantInt:
        setInt(source.toInt());
        break;
    case kVariantUInt:
        setUnsigned(source.toUnsigned());
        break;
    case kVariantFloat:
        setFloat(source.toFloat());
        break;
    case kVariantString:
        setText(source.toString());
        break;
    case kVariantBytes:
        setBytes(source._bytes, source._value);
        break;
    case kVariantFixed:
        setFixed(static_cast<std::int32_t>(source._value));
        break;
    default:
        break;
    }
}

} // namespace quill
