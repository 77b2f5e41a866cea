// Parameter write list and watches.
#include "quill_VML/common/QlkScriptParamWriteList.h"

#include <cstring>

#include "quill_VML/common/QlkEventQueue.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkServices.h"

namespace quill {

QlkWriteListHolder::~QlkWriteListHolder()
{
    while (head) {
        QlkScriptParamWriteList* next = head->next;
        delete head;
        head = next;
    }
}

void QlkWriteListHolder::add(const char* name, const QlVariant& value, std::uint32_t extra)
{
    auto* node = new QlkScriptParamWriteList;
    std::strncpy(node->name, name ? name : "", sizeof node->name - 1);
    node->value = value;
    node->extra = extra;
    QlkScriptParamWriteList** tail = &head;
    QlkScriptParamWriteList* previous = nullptr;
    while (*tail) {
        previous = *tail;
        tail = &(*tail)->next;
    }
    node->prev = previous;
    *tail = node;
}

bool QlkWriteListHolder::takeWrite(const char* name, QlVariant* outValue, std::uint32_t* outExtra)
{
    for (QlkScriptParamWriteList* n = head; n; n = n->next) {
        if (std::strcmp(n->name, name ? name : "") != 0)
            continue;
        *outExtra = n->extra;
        outValue->assignConverted(n->value);
        (n->prev ? n->prev->next : head) = n->next;
        if (n->next)
            n->next->prev = n->prev;
        delete n;
        return true;
    }
    return false;
}

QlkParamDeclaration* QlkParamWatch::findParam(const char* name)
{
    if (!name)
        return nullptr;
    for (QlkParamDeclaration& d : _list)
        if (std::strcmp(d.name, name) == 0)
            return &d;
    return nullptr;
}

QlkParamDeclaration* QlkParamWatch::setWatch(const char* name, const char* text, std::int32_t mode, std::uint32_t value)
{
    QlkParamDeclaration* d = findParam(name);
    if (!d)
        return nullptr;
    d->watchMode = mode;
    if (mode == 0) {
        d->watchValue = 0xffffffffu;
    } else if (mode == 1) {
        QlkHostContext* host = QlkServices::instance().hostContext;
        if (QlkEventQueue* queue = host ? host->debuggerQueue() : nullptr) {
            QlVariant first[5] = {QlVariant(text), QlVariant(name), QlVariant(0), QlVariant(0), QlVariant(0)};
            queue->postEvent(3, 2100, 6, first);
            QlVariant second[5] = {QlVariant(name), QlVariant(value), QlVariant(0), QlVariant(0), QlVariant(0)};
            queue->postEvent(3, 1205, 6, second);
        }
        d->watchValue = value;
    }
    return d;
}

std::int32_t QlkParamWatch::getWatchMode(const char* name)
{
    QlkParamDeclaration* d = findParam(name);
    return d ? d->watchMode : -1;
}

std::int32_t QlkParamWatch::checkWatch(const char* name, const char* text, std::int32_t key)
{
    QlkParamDeclaration* d = findParam(name);
    if (!d)
        return 0;
    if (d->watchMode > 0)
        return d->watchMode;
    for (std::int32_t k : d->acceptedKeys)
        if (k == key)
            return setWatch(name, text, 1, static_cast<std::uint32_t>(key))->watchMode;
    return 0;
}

} // namespace quill
