// The base object: every construction refreshes the current heap from the default heap slot.
#include "quill_VML/common/QlkBase.h"

#include "quill_VML/common/QlkServices.h"

namespace quill {

QlkBase::QlkBase()
{
    QlkServices& s = QlkServices::instance();
    s.currentHeap = s.defaultHeap;
}

QlkBase::QlkBase(const char tag[4]) : QlkBase() { setTag(tag); }

void QlkBase::setTag(const char tag[4])
{
    for (int i = 0; i < 4; ++i)
        _tag[i] = tag[i];
}

} // namespace quill
