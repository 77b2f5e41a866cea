// Small host-facing services: debug log, clock, distance, handlers, resource and callback lists, data kinds.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "quill_VML/common/QlString.h"

namespace quill {

class QlkCollisionHandler;

// Posts the text (at most 511 characters) to the debugger as event 2309; nothing without one.
void debugLogPrint(const char* text);
// The performance counter in microseconds; 0 while no frequency is stored.
std::uint64_t microseconds();
float distance(const float a[3], const float b[3]);
// Entry i of the host's collision handler table; null for i >= 16.
QlkCollisionHandler* handler(std::uint32_t i);

class QlkResourceHolder : public QlkBase {
public:
    void setResourceDir(const char* path);
    const char* getResourceDir() const { return _baseDirectory.c_str(); }
    bool directorySet() const { return _directorySet; }
    int attachResource(std::uint32_t id, const char* name, std::uint32_t value, std::uint32_t flag);
    int hasAttachment(std::uint32_t value) const;
    int attachmentCount() const;
    // The name of the first attachment with that value, null when none.
    const char* attachedName(std::uint32_t value) const;

private:
    struct Node {
        std::uint32_t id, flag;
        QlString name;
        std::uint32_t value;
        Node* next;
    };
    QlString _baseDirectory;
    bool _directorySet = false;
    Node* _head = nullptr;

public:
    ~QlkResourceHolder() override;
};

// The file server's callback list: ids from a running counter, unlinked by id.
class QlkCallbackList {
public:
    using Callback = std::function<void()>;
    std::uint32_t addCallback(Callback callback);
    bool removeCallback(std::uint32_t id);
    std::size_t size() const;
    ~QlkCallbackList();

private:
    struct Node {
        Callback callback;
        std::uint32_t id;
        Node* previous;
        Node* next;
    };
    Node* _head = nullptr;
    Node* _tail = nullptr;
    std::uint32_t _counter = 0;
};

// The attachment index: 10 buckets by key mod 10.
class QlkAttachmentIndex {
public:
    void add(std::uint32_t key, std::uint32_t key2, std::uint32_t result, std::uint32_t outValue);
    // The result of the first entry matching both keys (its out value to out), else 0.
    std::uint32_t findAttachment(std::uint32_t key, std::uint32_t* out, std::uint32_t key2) const;

private:
    struct Entry {
        std::uint32_t result, outValue, key, key2;
    };
    std::vector<Entry> _buckets[10];
};

// The file server's matchers: the first whose predicate accepts gives its result.
class QlkFileMatchers {
public:
    using Predicate = std::function<bool(const char*)>;
    void add(std::uint32_t result, Predicate predicate) { _matchers.push_back({result, std::move(predicate)}); }
    std::uint32_t defaultResult = 0;
    std::uint32_t matchFile(const char* x) const
    {
        for (const auto& m : _matchers)
            if (m.predicate && m.predicate(x))
                return m.result;
        return defaultResult;
    }

private:
    struct Matcher {
        std::uint32_t result;
        Predicate predicate;
    };
    std::vector<Matcher> _matchers;
};

// Data-kind operations on objects whose first word holds a kind number in bits 18 and up.
int kindClass(std::uint32_t word);
std::uint32_t kindValue(const std::uint32_t* object);
const std::uint32_t* asKind11(const std::uint32_t* object);
const std::uint32_t* asKind14(const std::uint32_t* object);
// {1, a, b} → clears a and b and returns their address; otherwise null with *countdown = first − 1.
std::uint32_t* releasePair(std::uint32_t* pair, std::uint32_t* countdown);

} // namespace quill
