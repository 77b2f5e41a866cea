// The parameter area.
#include "quill_VML/weaver/WeaverParams.h"

namespace quill {

void WeaverParams::initParams(std::int32_t n)
{
    _values.clear();
    // The count is a 16-bit field; larger or negative requests leave the area empty.
    if (n > 0 && n <= 0xffff)
        _values.resize(static_cast<std::size_t>(n));
}

void WeaverParams::setParam(std::int32_t i, const QlVariant& v)
{
    QlVariant* p = getParam(i);
    if (!p)
        return;
    switch (v.kind()) {
    case kVariantInt:
    case kVariantUInt:
        p->setInt(v.toInt());
        break;
    case kVariantFloat:
        p->setFloat(v.toFloat());
        break;
    case kVariantString:
    case kVariantPoolText:
        p->setText(v.toString());
        break;
    case kVariantFixed:
        p->setFixed(v.toFixed());
        break;
    default:
        break;
    }
}

QlVariant* WeaverParams::getParam(std::int32_t i)
{
    return i >= 0 && static_cast<std::size_t>(i) < _values.size() ? &_values[static_cast<std::size_t>(i)] : nullptr;
}

} // namespace quill
