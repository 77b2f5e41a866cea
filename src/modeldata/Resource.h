// The common model records: the named resource base, user parameters with their typed values, embedded files.
#pragma once

#include "math/Vector4.h"
#include "modeldata/Libtopaz.h"
#include "objects/ObjectVector.h"
#include "objects/String.h"
#include "objects/Vector.h"

namespace topaz {

class Parameter;

// Base of the named records: found by _fullName, which the loaders also use
// as the key of what they build from a record.
class Resource : public obsidian::Object {
    OBSIDIAN_RECORD(Resource, obsidian::Object)
public:
    void initialize() override;
    void copyFrom(const obsidian::Object* source) override;

    // The first parameter whose _name equals name byte for byte, or null.
    Parameter* findUserParameter(const char* name) const;
    // Null for an index at or past the count.
    Parameter* getUserParameter(u32 index) const;
    // Releases the parameter at index and keeps the caller's reference to
    // parameter; an index at or past the count changes nothing.
    void setUserParameter(u32 index, Parameter* parameter);
    // n new default parameters, the previous ones released.
    void createUserParameters(u32 n);
    const char* getFullName() const { return _fullName.c_str(); }
    const char* getName() const { return _name.c_str(); }

    obsidian::String _name;
    u32 _flag;
    obsidian::String _fullName;
    obsidian::ObjectVector _userParameter; // of Parameter, owned

    u32 _userData = 0; // not stored
};

// A typed value: 0 float, 1 integer, 2 colour, 3 text; other types carry no value.
class Variant : public obsidian::Object {
    OBSIDIAN_RECORD(Variant, obsidian::Object)
public:
    u32 _variantType;
    f32 _valueF32;
    s32 _valueS32;
    agate::Vector4 _valueColor;
    obsidian::String _valueString;
};

class Parameter : public obsidian::Object {
    OBSIDIAN_RECORD(Parameter, obsidian::Object)
public:
    obsidian::String _name;
    Variant* _value; // owned
    u32 _userID;
};

// An embedded file. It derives from the object root: it holds its name and
// bytes only, none of the resource fields.
class File : public obsidian::Object {
    OBSIDIAN_RECORD(File, obsidian::Object)
public:
    obsidian::String _filename;
    obsidian::Vector<u8> _buffer;
};

// The first record of records whose _fullName equals name byte for byte, or null.
Resource* findResourceByName(const obsidian::ObjectVector& records, const char* name);

} // namespace topaz
