// Pending writes of script parameters by name, and the watch marks of declared parameters.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/common/QlVariant.h"

namespace quill {

class QlkScriptParamWriteList : public QlkBase {
public:
    QlVariant value;
    QlkScriptParamWriteList* prev = nullptr;
    QlkScriptParamWriteList* next = nullptr;
    char name[48] = {};
    std::uint32_t extra = 0;
};

class QlkWriteListHolder {
public:
    ~QlkWriteListHolder();
    // Appends a pending write (the name cut to 47 characters).
    void add(const char* name, const QlVariant& value, std::uint32_t extra);
    // Takes the pending write nearest the head with that name into out; false when none.
    bool takeWrite(const char* name, QlVariant* outValue, std::uint32_t* outExtra);
    // Takes the head write, whatever its name; false when none is pending.
    bool takeFirst(QlVariant* outValue, std::uint32_t* outExtra) { return head && takeWrite(head->name, outValue, outExtra); }
    QlkScriptParamWriteList* head = nullptr;
};

// A parameter declared by a script: the keys that start a watch, and the watch state.
struct QlkParamDeclaration {
    std::vector<std::int32_t> acceptedKeys;
    std::int32_t watchMode = 0;
    std::uint32_t watchValue = 0;
    const char* name = "";
};

class QlkParamWatch {
public:
    explicit QlkParamWatch(std::vector<QlkParamDeclaration>& list) : _list(list) {}
    QlkParamDeclaration* findParam(const char* name);
    QlkParamDeclaration* setWatch(const char* name, const char* text, std::int32_t mode, std::uint32_t value);
    std::int32_t getWatchMode(const char* name);
    std::int32_t checkWatch(const char* name, const char* text, std::int32_t key);

private:
    std::vector<QlkParamDeclaration>& _list;
};

} // namespace quill
