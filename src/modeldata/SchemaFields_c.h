// Private Part: the required forms of the schema's array and reference fields, used by the record sources.
#pragma once

#define TOPAZ_ARRAY_REQUIRED(member, ElementType) addArray(#member, &Record::member, #ElementType, true)
#define TOPAZ_REFERENCE_REQUIRED(member, TargetClass) \
    addReference<TargetClass>(#member, &Record::member, false, true)
