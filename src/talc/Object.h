// Value handles of the Lua binding: keeping, reading and changing script values.
#pragma once

#include "talc/Types.h"

#include <cstddef>
#include <cstdint>

namespace talc {

using CFunction = int (*)(lua_State*);

// A script value held outside the interpreter's stack. A handle with a state
// is registered in that state's handle list and keeps its value alive (it is
// anchored in the interpreter's registry); copying a handle anchors the value
// once more. Handles of one interpreter are used by one thread at a time.
class Object {
public:
    Object() = default;
    explicit Object(State* state);
    // The value at a stack index of the state's thread. An index below -40000
    // reads the registry's integer key (-40000 - index) directly.
    Object(State* state, int index);
    explicit Object(const StackSlot& slot);
    Object(const Object& other);
    Object& operator=(const Object& other);
    Object& operator=(const StackSlot& slot);
    ~Object();

    void reset(); // leaves the list, becomes nil and detached

    // Setting a value in a state; the handle moves there first.
    void assignNil(State* state);
    void assignBoolean(State* state, bool value);
    void assignInteger(State* state, std::int32_t value);
    void assignNumber(State* state, double value);
    void assignString(State* state, const char* text); // null gives nil
    void assignPointer(State* state, void* pointer);   // a boxed pointer
    void assignLightUserData(State* state, void* pointer);
    void assignNewTable(State* state, std::int32_t arraySize, std::int32_t hashCount);
    void assign(const Object& other);

    // Type tests (each checks "_pState" first).
    std::int32_t type() const;
    const char* typeName() const;
    bool isNil() const;
    bool isBoolean() const;
    bool isLightUserData() const;
    bool isNumber() const;
    bool isInteger() const; // a number, integral or not
    bool isString() const;
    bool isTable() const;
    bool isFunction() const;
    bool isCFunction() const;
    bool isUserData() const;
    bool isNone() const;
    bool isIntegerConvertible() const;
    bool isNumberConvertible() const;
    bool isStringConvertible() const;

    // Typed getters: a failed condition is reported and gives 0, null or false.
    std::int32_t toInteger() const; // truncated toward zero, wrapped to 32 bits
    double toNumber() const;
    float toFloat() const;
    const char* toString() const; // valid while the value lives
    std::uint32_t toStringLength() const;
    CFunction toCFunction() const;
    void* toUserData() const;
    const void* toPointer() const;
    void* toLightUserData() const;
    bool toBoolean() const;

    // Conversions without reports, in the binding's number forms: a 32-bit float, and a
    // text of five significant digits ("%.5g"), whatever precision the interpreter keeps.
    float asNumber() const;
    const char* asString(); // a number becomes its text in place
    std::uint32_t asStringLength();

    StackSlot push() const;
    Object getMetatable() const;
    void setMetatable(const Object& table);
    std::int32_t getN() const;
    void setN(std::int32_t n);
    static bool equal(const Object& a, const Object& b);

    // Raw reads (no __index), in this handle's state.
    Object get(const char* name) const;
    Object get(std::int32_t index) const;
    Object get(const Object& key) const;
    Object get(const StackSlot& key) const;
    Object operator[](const char* name) const { return get(name); }
    // Reads through the interpreter's indexing (__index applies).
    Object lookup(std::int32_t index) const;
    Object lookup(const Object& key) const;
    Object lookup(const StackSlot& key) const;
    // Raw reads along a dotted path; numeric segments are integer keys.
    Object getPath(const char* path) const;

    // Assignments through the interpreter (__newindex applies).
    void set(const char* name, bool value);
    void set(const char* name, std::int32_t value);
    void set(const char* name, double value);
    void set(const char* name, const char* text); // null text removes the key
    void set(const char* name, const Object& value);
    void set(std::int32_t index, bool value);
    void set(std::int32_t index, std::int32_t value);
    void set(std::int32_t index, double value);
    void set(std::int32_t index, const char* text);
    void set(std::int32_t index, const Object& value);
    void set(const Object& key, bool value);
    void set(const Object& key, std::int32_t value);
    void set(const Object& key, double value);
    void set(const Object& key, const char* text);
    void set(const Object& key, const Object& value);
    void setPointer(const char* name, void* pointer); // boxed pointers
    void setPointer(std::int32_t index, void* pointer);
    void setPointer(const Object& key, void* pointer);
    void setLightUserData(const char* name, void* pointer);
    void setLightUserData(const Object& key, void* pointer);
    void erase(const char* name);
    void erase(std::int32_t index);
    void removeField(const char* name);

    // A new table stored under the key; 2^hashLog2 hash slots.
    Object createTable(const char* name, std::int32_t arraySize, std::int32_t hashLog2);
    Object createTable(std::int32_t index, std::int32_t arraySize, std::int32_t hashLog2);
    Object createTable(const Object& key, std::int32_t arraySize, std::int32_t hashLog2);

    // Native functions for scripts. Both take `count` upvalues from the top of
    // the state's stack; setFunction adds the holder of the function as the first.
    void setCClosure(const char* name, CFunction function, std::int32_t count);
    void setFunction(const char* name, Function function, std::int32_t count);

    // Calls into the table library; results and errors are dropped.
    void insert(const Object& value);
    void insert(std::int32_t position, const Object& value);
    void sort();
    void remove(std::int32_t position);

    std::int32_t getLength() const; // entries of the array and hash parts

    State* state() const { return _pState; }

private:
    friend class State;
    friend bool tableNext(State* state, const Object& table, Object& key, Object& value);

    void join(State* state);
    void leave();
    void moveTo(State* state);
    void dropValue();
    void take(State* state, int index); // value at index of the state's thread
    void pushValue(lua_State* L) const;
    bool checkState(int line) const;
    void setTop(lua_State* L, int line); // table at -3, key -2, value -1
    template <class PushKey, class PushValue> void assignKey(int line, PushKey key, PushValue value);
    template <class PushKey> Object rawRead(PushKey key) const;
    template <class PushKey> Object createTableAt(PushKey key, std::int32_t arraySize, std::int32_t hashLog2);
    void callTableLibrary(const char* function, bool hasPosition, std::int32_t position, const Object* value);

    std::int32_t _type = kTypeNil;
    std::int32_t _anchor = -2; // key in the interpreter's anchor table; -2 when none
    union {
        double number;
        bool boolean;
        void* pointer;     // light userdata, userdata payload, table or function address
        const char* chars; // string
    } _value = {0.0};
    std::uint32_t _length = 0; // string length
    Object* _next = nullptr;   // toward the oldest handle
    Object* _prev = nullptr;   // toward the state's head
    State* _pState = nullptr;
};

// Traversal of a table: the entry after key, written into key and value.
bool tableNext(State* state, const Object& table, Object& key, Object& value);
// The field "n" when it is a number, else the largest number key in use.
std::int32_t tableMaxIndex(lua_State* L, int index);
// The number of values in the thread's current frame.
int getTop(lua_State* L);

class TableIterator {
public:
    TableIterator(const Object& table, bool rewind);
    void rewind();
    bool next(); // false once the traversal is over
    bool isEnd() const { return _end; }
    const Object& key() const { return _key; }
    const Object& value() const { return _value; }

private:
    const Object* _pTable;
    Object _key;
    Object _value;
    bool _end = false;
};

// Sets the thread's stack height back when it goes out of scope.
class StackGuard {
public:
    explicit StackGuard(lua_State* L);
    ~StackGuard();
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;

private:
    lua_State* _L;
    int _top;
};

} // namespace talc
