// The common model records: fields, user-parameter access and the name search.
#include "modeldata/Resource.h"

#include <cstring>

#include "math/Fields.h"
#include "modeldata/SchemaFields_c.h"

namespace topaz {

OBSIDIAN_DEFINE_RECORD(topaz, Resource, Libtopaz)
{
    OBSIDIAN_FIELD(_name, String);
    OBSIDIAN_FIELD(_flag, u32, 0u);
    OBSIDIAN_FIELD(_fullName, String);
    OBSIDIAN_REFERENCE_ARRAY(_userParameter, Parameter, true, false);
}

OBSIDIAN_DEFINE_RECORD(topaz, Variant, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_variantType, u32, 0u);
    OBSIDIAN_FIELD_REQUIRED(_valueF32, f32, 0.0f);
    OBSIDIAN_FIELD_REQUIRED(_valueS32, s32, 0);
    // Stored under the colour's type name: the same four floats.
    addPrimitive<agate::Vector4>("_valueColor", &Record::_valueColor, "agate::Color", agate::Vector4{}, true);
    OBSIDIAN_FIELD_REQUIRED(_valueString, String);
}

OBSIDIAN_DEFINE_RECORD(topaz, Parameter, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_name, String);
    // The parameter owns its value: no list of the database holds variants,
    // so a plain link would dangle once the restore's object table is gone.
    addReference<Variant>("_value", &Record::_value, true, true);
    OBSIDIAN_FIELD_REQUIRED(_userID, u32, 0u);
}

OBSIDIAN_DEFINE_RECORD(topaz, File, Libtopaz)
{
    OBSIDIAN_FIELD_REQUIRED(_filename, String);
    TOPAZ_ARRAY_REQUIRED(_buffer, u8);
}

void Resource::initialize() { _userData = 0; }

void Resource::copyFrom(const obsidian::Object* source)
{
    if (source != nullptr && source->isKindOf(Resource::ensureClass()))
        _userData = static_cast<const Resource*>(source)->_userData;
}

Parameter* Resource::findUserParameter(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (obsidian::s32 i = 0; i < _userParameter.getArraySize(); ++i) {
        auto* p = _userParameter.getAs<Parameter>(i);
        if (p != nullptr && std::strcmp(p->_name.c_str(), name) == 0)
            return p;
    }
    return nullptr;
}

Parameter* Resource::getUserParameter(u32 index) const
{
    return index < u32(_userParameter.getArraySize()) ? _userParameter.getAs<Parameter>(obsidian::s32(index))
                                                      : nullptr;
}

void Resource::setUserParameter(u32 index, Parameter* parameter)
{
    if (index >= u32(_userParameter.getArraySize()))
        return;
    _userParameter.set(obsidian::s32(index), parameter); // adds one reference ...
    if (parameter != nullptr)
        parameter->release(); // ... and the vector takes over the caller's instead
}

void Resource::createUserParameters(u32 n)
{
    _userParameter.resize(obsidian::s32(n));
    for (u32 i = 0; i < n; ++i) {
        obsidian::Object* p = Parameter::ensureClass() != nullptr ? Parameter::ensureClass()->create() : nullptr;
        if (p == nullptr)
            continue;
        _userParameter.set(obsidian::s32(i), p);
        p->release();
    }
}

Resource* findResourceByName(const obsidian::ObjectVector& records, const char* name)
{
    if (name == nullptr)
        name = "";
    for (obsidian::s32 i = 0; i < records.getArraySize(); ++i) {
        auto* r = records.getAs<Resource>(i);
        if (r != nullptr && std::strcmp(r->_fullName.c_str(), name) == 0)
            return r;
    }
    return nullptr;
}

} // namespace topaz
