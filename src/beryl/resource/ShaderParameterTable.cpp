// The shader parameter table, filled from the Cg compiler's "//var" listing comments.
#include "beryl/resource/Shader.h"

#include <cstdlib>
#include <cstring>

namespace beryl::resource {

namespace {

// Turns the "//var" lines of a compiled shader listing into records that can be looked up by name.
// parse() cuts the text into lines and gives the matching ones to addLine(), which drops
// unreferenced entries and keeps one element per array entry, with the elements of one name side
// by side in _elements. finish() then works out contiguity, byte offsets and register counts from
// complete element runs, so it has to follow the last line.
struct InputSemantic {
    const char* text; // with the blanks around it, as it stands between the listing's colons
    std::int16_t index;
};

// The blanks are part of the match: without them "ATTR1" would also be found in "ATTR10". A named
// input and a numbered one can share an index, as NORMAL and ATTR2 both give 2.
constexpr InputSemantic kInputs[] = {
    {" POSITION ", 0},   {" WEIGHT ", 1},     {" NORMAL ", 2},     {" COLOR0 ", 3},     {" COLOR1 ", 4},
    {" TEXCOORD0 ", 8},  {" TEXCOORD1 ", 9},  {" ATTR0 ", 0},      {" ATTR1 ", 1},      {" ATTR2 ", 2},
    {" ATTR3 ", 3},      {" ATTR4 ", 4},      {" ATTR5 ", 5},      {" ATTR6 ", 6},      {" ATTR7 ", 7},
    {" ATTR8 ", 8},      {" ATTR9 ", 9},      {" ATTR10 ", 10},    {" ATTR11 ", 11},    {" ATTR12 ", 12},
    {" ATTR13 ", 13},    {" ATTR14 ", 14},    {" ATTR15 ", 15},
};

std::uint8_t componentsOf(const std::string& type)
{
    // Samplers go first because the digit scan below would take "sampler2D" for two components.
    // The matrix sizes also precede it, so "float4x3" gives 12 and not 3, while a plain "float"
    // falls through to 1.
    if (type.find("sampler") != std::string::npos)
        return 1;
    if (type.find("4x3") != std::string::npos || type.find("3x4") != std::string::npos)
        return 12;
    if (type.find("4x4") != std::string::npos)
        return 16;
    for (char digit : {'2', '3', '4'})
        if (type.find(digit) != std::string::npos)
            return std::uint8_t(digit - '0');
    return 1;
}

long numberAfter(const std::string& text, std::size_t at) { return std::strtol(text.c_str() + at, nullptr, 10); }

} // namespace

void ShaderParameterTable::parse(const char* compiledText)
{
    if (compiledText == nullptr)
        return;
    const char* p = compiledText;
    while (*p != '\0') {
        // A last line without a newline runs to the terminator, where p then stops and the loop
        // ends.
        const char* end = std::strchr(p, '\n');
        std::size_t length = end != nullptr ? std::size_t(end - p) : std::strlen(p);
        std::string line(p, length);
        if (line.find("//var ") != std::string::npos)
            addLine(line);
        p += length;
        if (*p == '\n')
            ++p;
    }
    finish();
}

// "//var" type name ":" semantic ":" resource [", " count] ":" number ":" referenced
void ShaderParameterTable::addLine(const std::string& line)
{
    std::size_t start = line.find("//var ") + 6;
    std::vector<std::string> fields;
    // Empty fields are kept so that positions stay fixed: " float4x4 world : : c[4], 4 : 1 : 1"
    // gives five fields, with the semantic blank and the resource still at index 2.
    for (std::size_t at = start;;) {
        std::size_t colon = line.find(':', at);
        fields.push_back(line.substr(at, colon == std::string::npos ? std::string::npos : colon - at));
        if (colon == std::string::npos)
            break;
        at = colon + 1;
    }
    if (fields.size() < 5)
        return;
    const std::string& declaration = fields[0];
    const std::string& semantic = fields[1];
    const std::string& resource = fields[2];

    // Outputs never become records. This test stands before the referenced check, so a depth
    // output is noted whatever its last field says.
    if (semantic.find("vout") != std::string::npos) {
        if (semantic.find("DEPTH") != std::string::npos)
            _writesDepth = true;
        return;
    }
    if (std::atoi(fields.back().c_str()) == 0)
        return;

    std::size_t typeStart = declaration.find_first_not_of(' ');
    if (typeStart == std::string::npos)
        return;
    std::size_t typeEnd = declaration.find(' ', typeStart);
    // A declaration with a type but no name leaves nameStart at npos and is dropped below.
    std::size_t nameStart = typeEnd == std::string::npos ? typeEnd : declaration.find_first_not_of(' ', typeEnd);
    if (nameStart == std::string::npos)
        return;
    const std::string type = declaration.substr(typeStart, typeEnd - typeStart);
    std::string name = declaration.substr(nameStart, declaration.find(' ', nameStart) - nameStart);

    // -1 marks a name without brackets. "bones[3]" is stored under "bones" with array index 3, so
    // all its entries meet in one record.
    std::int16_t arrayIndex = -1;
    std::size_t bracket = name.find('[');
    if (bracket != std::string::npos) {
        arrayIndex = std::int16_t(numberAfter(name, bracket + 1));
        name.resize(bracket);
    }

    const std::uint8_t components = componentsOf(type);
    std::uint8_t registersPerElement = 1;
    // "c[4], 4" means four registers for each element; without a comma it is one.
    std::size_t comma = resource.find(", ");
    if (comma != std::string::npos)
        registersPerElement = std::uint8_t(numberAfter(resource, comma + 2));

    Kind kind;
    std::int16_t index = -1;
    std::size_t reg = resource.find('[');
    // The bracket decides before the type does: "c[12]" is a constant at 12, "texunit 3" a sampler
    // at 3. A vertex input whose resource matches no table entry keeps index -1.
    if (reg != std::string::npos) {
        kind = kConstant;
        index = std::int16_t(numberAfter(resource, reg + 1));
    } else if (type.find("sampler") != std::string::npos) {
        kind = kSampler;
        std::size_t unit = resource.find("texunit");
        index = std::int16_t(unit != std::string::npos ? numberAfter(resource, unit + 7) : numberAfter(resource, 0));
    } else {
        kind = kVertexInput;
        for (const InputSemantic& input : kInputs)
            if (resource.find(input.text) != std::string::npos) {
                index = input.index;
                break;
            }
    }

    const Element element{index, arrayIndex};
    auto found = _names.find(name);
    if (found != _names.end()) {
        // Elements of one record stay together even if the listing interleaves them.
        Record& record = _records[found->second];
        // With A holding elements 0 and 1 and B starting at 2, a further A element goes in at 2
        // and B's start moves to 3.
        const std::uint32_t at = record.firstElement + record.elementCount;
        _elements.insert(_elements.begin() + at, element);
        for (Record& other : _records)
            if (&other != &record && other.firstElement >= at)
                ++other.firstElement;
        ++record.elementCount;
        return;
    }
    _elements.push_back(element);
    _records.push_back(Record{std::uint32_t(_elements.size() - 1), std::uint32_t(std::int32_t(index)), 1, 0, 0, 0,
                              components, registersPerElement, std::uint8_t(kind)});
    _names.emplace(name, std::uint16_t(_records.size() - 1));
}

void ShaderParameterTable::finish()
{
    // Each record has at least one element, so elements[0] exists.
    for (Record& record : _records) {
        const Element* elements = _elements.data() + record.firstElement;
        bool contiguous = elements[0].arrayIndex < 0;
        // Array entries count as contiguous only if they fill whole four-component registers and
        // both index and array index rise in step. A float4x3 array needs a step of 12 / 4 = 3, as
        // in registers 10, 13, 16 for entries 0, 1, 2.
        if (!contiguous && record.components % 4 == 0) {
            contiguous = true;
            for (std::uint32_t i = 1; i < record.elementCount && contiguous; ++i)
                contiguous = elements[i].index == elements[i - 1].index + record.components / 4 &&
                             elements[i].arrayIndex == elements[i - 1].arrayIndex + 1;
        }
        record.contiguous = contiguous ? 1 : 0;
        if (contiguous) {
            const std::int32_t first = elements[0].arrayIndex > 0 ? elements[0].arrayIndex : 0;
            // Four bytes per component: a float4 array whose first listed entry is 2 starts at 4 *
            // 2 * 4 = 32 bytes.
            record.byteOffset = std::uint32_t(record.components) * std::uint32_t(first) * 4;
            record.registerCount = std::uint32_t(record.registersPerElement) * record.elementCount;
        } else {
            record.byteOffset = 0;
        }
    }
}

std::int32_t ShaderParameterTable::find(const std::string& name) const
{
    auto found = _names.find(name);
    return found != _names.end() ? std::int32_t(found->second) : -1;
}

} // namespace beryl::resource
