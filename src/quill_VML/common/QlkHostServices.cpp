// The small host services of the library.
#include "quill_VML/common/QlkHostServices.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "quill_VML/common/QlkEventQueue.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkServices.h"

namespace quill {

void debugLogPrint(const char* text)
{
    QlkHostContext* host = QlkServices::instance().hostContext;
    QlkEventQueue* queue = host ? host->debuggerQueue() : nullptr;
    if (!queue)
        return;
    char line[512];
    std::snprintf(line, sizeof line, "%s", text ? text : "");
    QlVariant args[5] = {QlVariant(line), QlVariant(0), QlVariant(0), QlVariant(0), QlVariant(0)};
    queue->postEvent(3, 2309, 9, args);
}

std::uint64_t microseconds()
{
    std::uint64_t frequency = QlkServices::instance().performanceFrequency;
    if (frequency == 0)
        return 0;
    // The counter is the steady clock in nanoseconds, scaled to the stored frequency.
    std::uint64_t ns = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
    unsigned __int128 counter = static_cast<unsigned __int128>(ns) * frequency / 1000000000u;
    return static_cast<std::uint64_t>(counter * 1000000u / frequency);
}

float distance(const float a[3], const float b[3])
{
    float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

QlkCollisionHandler* handler(std::uint32_t i) { return i < 16 ? QlkServices::instance().handlers[i] : nullptr; }

void QlkResourceHolder::setResourceDir(const char* path)
{
    _baseDirectory.assign(path);
    int n = _baseDirectory.length();
    if (n > 0) {
        char last = _baseDirectory.c_str()[n - 1];
        if (last != '\\' && last != '/') {
            if (_baseDirectory.find("\\", 1) > 0)
                _baseDirectory.append("\\");
            if (_baseDirectory.find("/", 1) > 0)
                _baseDirectory.append("/");
        }
    }
    _directorySet = true;
}

int QlkResourceHolder::attachResource(std::uint32_t id, const char* name, std::uint32_t value, std::uint32_t flag)
{
    if (!name)
        return 0;
    Node* node = new Node{id, flag, QlString(name), value, nullptr};
    Node** tail = &_head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    flags |= 1;
    return 1;
}

int QlkResourceHolder::hasAttachment(std::uint32_t value) const
{
    for (Node* n = _head; n; n = n->next)
        if (n->value == value)
            return 1;
    return 0;
}

const char* QlkResourceHolder::attachedName(std::uint32_t value) const
{
    for (Node* n = _head; n; n = n->next)
        if (n->value == value)
            return n->name.c_str();
    return nullptr;
}

int QlkResourceHolder::attachmentCount() const
{
    int count = 0;
    for (Node* n = _head; n; n = n->next)
        ++count;
    return count;
}

QlkResourceHolder::~QlkResourceHolder()
{
    while (_head) {
        Node* next = _head->next;
        delete _head;
        _head = next;
    }
}

std::uint32_t QlkCallbackList::addCallback(Callback callback)
{
    Node* node = new Node{std::move(callback), ++_counter, _tail, nullptr};
    (_tail ? _tail->next : _head) = node;
    _tail = node;
    return node->id;
}

bool QlkCallbackList::removeCallback(std::uint32_t id)
{
    for (Node* n = _head; n; n = n->next) {
        if (n->id != id)
            continue;
        (n->previous ? n->previous->next : _head) = n->next;
        (n->next ? n->next->previous : _tail) = n->previous;
        delete n;
        return true;
    }
    return false;
}

std::size_t QlkCallbackList::size() const
{
    std::size_t count = 0;
    for (Node* n = _head; n; n = n->next)
        ++count;
    return count;
}

QlkCallbackList::~QlkCallbackList()
{
    while (_head) {
        Node* next = _head->next;
        delete _head;
        _head = next;
    }
}

void QlkAttachmentIndex::add(std::uint32_t key, std::uint32_t key2, std::uint32_t result, std::uint32_t outValue)
{
    _buckets[key % 10].push_back(Entry{result, outValue, key, key2});
}

std::uint32_t QlkAttachmentIndex::findAttachment(std::uint32_t key, std::uint32_t* out, std::uint32_t key2) const
{
    for (const Entry& e : _buckets[key % 10]) {
        if (e.key == key && e.key2 == key2) {
            if (out)
                *out = e.outValue;
            return e.result;
        }
    }
    return 0;
}

int kindClass(std::uint32_t word)
{
    std::uint32_t kind = word >> 18;
    return kind >= 8 && kind <= 10 ? static_cast<int>(kind - 8) : 3;
}

std::uint32_t kindValue(const std::uint32_t* object)
{
    std::uint32_t kind = object[0] >> 18;
    return kind == 3 || kind == 5 ? object[11] : 0;
}

const std::uint32_t* asKind11(const std::uint32_t* object) { return object && (object[0] >> 18) == 11 ? object : nullptr; }
const std::uint32_t* asKind14(const std::uint32_t* object) { return object && (object[0] >> 18) == 14 ? object : nullptr; }

std::uint32_t* releasePair(std::uint32_t* pair, std::uint32_t* countdown)
{
    if (pair[0] == 1) {
        pair[1] = pair[2] = 0;
        return pair + 1;
    }
    *countdown = pair[0] - 1;
    return nullptr;
}

} // namespace quill
