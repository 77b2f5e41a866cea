// Compiles Cg programs: glslang's HLSL front end to SPIR-V, SPIRV-Cross to GLSL 3.30, listing from the reflection.
#include "cg/Compiler_c.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <vector>

// The installed glslang is built with its HLSL front end; the header hides that part otherwise.
#define ENABLE_HLSL 1
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_glsl.hpp>

#include "d3d9/D3D9.h"
#include "d3d9/Shader.h"

namespace cg {

namespace {

// Cg keeps matrices one row a register, so mul(M, v) is one dp4 a row.
const char* const kPrologue = "#pragma pack_matrix(row_major)\n#line 1\n";

// Names a Cg program may give its variables that the HLSL front end keeps
// for its own texture types; they are renamed for the front end and given
// back in the listing.
const char* const kReservedNames[] = {"TextureCube", "Texture1D", "Texture2D", "Texture3D"};
// Must itself be a legal start of an identifier, since it is put in front of names in the source
// that is parsed.
const char* const kHiddenPrefix = "ms_cg_";

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Works on plain text and changes whole words only: "TextureCube" becomes "ms_cg_TextureCube",
// while "myTextureCube" and "TextureCube2" stay as they are. Comments in the source are not told
// apart from code. No line breaks are added, so line numbers in compiler messages still fit the
// source.
std::string hideReservedNames(const std::string& source)
{
    std::string out = source;
    for (const char* name : kReservedNames) {
        const std::string word = name;
        for (std::size_t at = out.find(word); at != std::string::npos; at = out.find(word, at)) {
            const bool starts = at == 0 || !isIdentifierChar(out[at - 1]);
            const bool ends = at + word.size() >= out.size() || !isIdentifierChar(out[at + word.size()]);
            if (starts && ends) {
                out.insert(at, kHiddenPrefix);
                // Steps over the prefix, and the addition below steps over the word, so the search
                // goes on behind the renamed name.
                at += std::strlen(kHiddenPrefix);
            }
            at += word.size();
        }
    }
    return out;
}

// Undoes hideReservedNames for the listing. The prefix is dropped only when a reserved name is all
// that follows it, so a program's own "ms_cg_light" keeps its name.
std::string shownName(const std::string& name)
{
    const std::size_t prefix = std::strlen(kHiddenPrefix);
    if (name.compare(0, prefix, kHiddenPrefix) == 0)
        for (const char* reserved : kReservedNames)
            if (name.compare(prefix, std::string::npos, reserved) == 0)
                return reserved;
    return name;
}

struct Semantic {
    std::string name; // upper case, without the index
    unsigned index = 0;
};

// Splits a semantic into name and index without regard to case: "texcoord3" gives TEXCOORD and 3,
// "COLOR" gives COLOR and 0. The system prefix is dropped, so "SV_Target" comes out as TARGET.
// Empty text gives an empty name, because npos + 1 wraps to 0; callers then reject it or find no
// match for it.
Semantic splitSemantic(const std::string& text)
{
    Semantic s;
    std::string upper;
    for (char c : text)
        upper += char(std::toupper(static_cast<unsigned char>(c)));
    std::size_t digits = upper.find_last_not_of("0123456789");
    s.name = upper.substr(0, digits + 1);
    if (digits + 1 < upper.size())
        s.index = unsigned(std::stoul(upper.substr(digits + 1)));
    if (s.name.rfind("SV_", 0) == 0)
        s.name = s.name.substr(3);
    return s;
}

// The Direct3D usage of a vertex input semantic, or -1.
int usageOf(const Semantic& s)
{
    static const std::pair<const char*, int> kUsages[] = {
        {"POSITION", D3DDECLUSAGE_POSITION}, {"BLENDWEIGHT", D3DDECLUSAGE_BLENDWEIGHT},
        {"BLENDINDICES", D3DDECLUSAGE_BLENDINDICES}, {"NORMAL", D3DDECLUSAGE_NORMAL},
        {"COLOR", D3DDECLUSAGE_COLOR}, {"TANGENT", D3DDECLUSAGE_TANGENT},
        {"BINORMAL", D3DDECLUSAGE_BINORMAL}, {"TEXCOORD", D3DDECLUSAGE_TEXCOORD},
    };
    for (const auto& [name, usage] : kUsages)
        if (s.name == name)
            return usage;
    return -1;
}

// The input register Cg names in the listing: the classic names where they
// exist, else the generic attribute with the same aliasing.
std::string inputResource(const Semantic& s)
{
    if (s.name == "POSITION" && s.index == 0)
        return "POSITION";
    if (s.name == "BLENDWEIGHT" && s.index == 0)
        return "WEIGHT";
    if (s.name == "NORMAL" && s.index == 0)
        return "NORMAL";
    if (s.name == "COLOR" && s.index < 2)
        return "COLOR" + std::to_string(s.index);
    if (s.name == "TEXCOORD" && s.index < 2)
        return "TEXCOORD" + std::to_string(s.index);
    if (s.name == "TEXCOORD" && s.index < 8)
        return "ATTR" + std::to_string(8 + s.index);
    if (s.name == "BLENDINDICES")
        return "ATTR7";
    if (s.name == "TANGENT")
        return "ATTR14";
    if (s.name == "BINORMAL")
        return "ATTR15";
    return "ATTR0";
}

// Gives the Cg spelling of a type for the listing. Array sizes are left out, since the caller
// lists each element on its own. Example: three columns with a vector size of 4 give "float3x4".
std::string typeName(const spirv_cross::SPIRType& t)
{
    using spirv_cross::SPIRType;
    if (t.basetype == SPIRType::SampledImage || t.basetype == SPIRType::Image) {
        switch (t.image.dim) {
        case spv::Dim1D: return "sampler1D";
        case spv::Dim3D: return "sampler3D";
        case spv::DimCube: return "samplerCUBE";
        default: return "sampler2D";
        }
    }
    std::string base = t.basetype == SPIRType::Int ? "int" : t.basetype == SPIRType::UInt ? "int"
                     : t.basetype == SPIRType::Boolean ? "bool" : "float";
    if (t.columns > 1) // the front end stores an HLSL RxC matrix as R vectors of C
        return base + std::to_string(t.columns) + "x" + std::to_string(t.vecsize);
    if (t.vecsize > 1)
        return base + std::to_string(t.vecsize);
    return base;
}

// Collects the "//var" lines that go in front of the program. The number is the running parameter
// index; the caller advances it, because the elements of one array share a number and outputs are
// listed with -1. A line reads, for example, "//var float4 tint :  : c[3] : 0 : 1".
struct Listing {
    std::ostringstream text;
    int number = 0;
    void add(const std::string& type, const std::string& name, const std::string& semantic,
             const std::string& resource, int parameter, bool referenced)
    {
        text << "//var " << type << ' ' << name << " : " << semantic << " : " << resource << " : " << parameter
             << " : " << (referenced ? 1 : 0) << '\n';
    }
};

// "main.pos" for the front end's "@entryPointOutput.pos".
std::string outputName(const std::string& entry, std::string name)
{
    // The front end uses this name for the entry function's return value. A plain return leaves
    // nothing after it and is listed under the entry name alone; for a structure member the dot is
    // skipped as well.
    const std::string generated = "@entryPointOutput";
    if (name.rfind(generated, 0) == 0)
        name = name.substr(generated.size() + (name.size() > generated.size() ? 1 : 0));
    return name.empty() ? entry : entry + "." + name;
}

// These strings are present in the SPIR-V only because toSpirv turns on the HLSL functionality
// extension; without it every semantic would read as empty.
std::string semanticOf(spirv_cross::CompilerGLSL& glsl, spirv_cross::ID id)
{
    return glsl.get_decoration_string(id, spv::DecorationHlslSemanticGOOGLE);
}

// Parses, links and translates one stage. Messages of every step are appended even on success, so
// warnings reach the caller too. Returns false at the first step that fails, with the reason in
// the messages.
bool toSpirv(const std::string& source, bool vertex, const std::string& entry, std::vector<unsigned>* spirv,
             std::string* messages)
{
    EShLanguage stage = vertex ? EShLangVertex : EShLangFragment;
    glslang::TShader shader(stage);
    // The shader keeps pointers to these strings, so this copy has to live until parsing is done.
    const std::string hidden = hideReservedNames(source);
    const char* strings[2] = {kPrologue, hidden.c_str()};
    shader.setStrings(strings, 2);
    // The generated entry point is always called main; the function to start from in the source is
    // named by the next call.
    shader.setEntryPoint("main");
    shader.setSourceEntryPoint(entry.c_str());
    shader.setEnvInput(glslang::EShSourceHlsl, stage, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
    shader.setEnvTargetHlslFunctionality1();
    // Samplers and variables without a register get a binding or location of their own. This
    // happens in mapIO after linking, and compile later reads the sampler units from those
    // bindings.
    shader.setAutoMapBindings(true);
    shader.setAutoMapLocations(true);
    shader.setHlslIoMapping(true);
    auto rules = EShMessages(EShMsgSpvRules | EShMsgVulkanRules | EShMsgReadHlsl | EShMsgHlslDX9Compatible |
                             EShMsgHlslLegalization);
    bool parsed = shader.parse(GetDefaultResources(), 100, false, rules);
    *messages += shader.getInfoLog();
    if (!parsed)
        return false;
    // Declared after the shader, so it is destroyed first, as glslang requires of a program and
    // the shaders linked into it.
    glslang::TProgram program;
    program.addShader(&shader);
    bool linked = program.link(rules) && program.mapIO();
    *messages += program.getInfoLog();
    if (!linked)
        return false;
    glslang::SpvOptions options;
    options.disableOptimizer = false; // HLSL needs legalisation before SPIRV-Cross can read it
    spv::SpvBuildLogger logger;
    glslang::GlslangToSpv(*program.getIntermediate(stage), *spirv, &logger, &options);
    *messages += logger.getAllMessages();
    return !spirv->empty();
}

// Puts every constant on a register of its own, as Cg does, where HLSL
// would pack a scalar into the free components of the register before.
void alignToRegisters(spirv_cross::CompilerGLSL& glsl, spirv_cross::TypeID blockType)
{
    // Members are visited by rising offset, not in declaration order, so each can be pushed past
    // the one before it. Two floats packed at 0 and 4 end up at 0 and 16. A float3 at 0, a float
    // at 12 and a float4 at 16 become 0, 16 and 32. A constant with an explicit register stays
    // there unless an earlier one has grown into it.
    const spirv_cross::SPIRType& type = glsl.get_type(blockType);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order; // offset, member
    for (std::uint32_t i = 0; i < type.member_types.size(); ++i)
        order.emplace_back(glsl.type_struct_member_offset(type, i), i);
    std::sort(order.begin(), order.end());
    std::uint32_t next = 0;
    for (auto [offset, member] : order) {
        std::uint32_t at = std::max((offset + 15u) & ~15u, next);
        glsl.set_member_decoration(blockType, member, spv::DecorationOffset, at);
        std::uint32_t size = std::uint32_t(glsl.get_declared_struct_member_size(type, member));
        next = at + ((size + 15u) & ~15u);
    }
}

} // namespace

// Relies on the vertex profiles standing together in the enum. Every other value, the unknown
// profile included, is compiled as a pixel shader.
bool isVertexProfile(CGprofile profile)
{
    return profile >= CG_PROFILE_VS_1_1 && profile <= CG_PROFILE_VS_3_0;
}

// glslang's setup is for the whole process: it has to be done before the first compile, and
// stopCompiler may follow only after the last.
void startCompiler() { glslang::InitializeProcess(); }

void stopCompiler() { glslang::FinalizeProcess(); }

// Turns the source into SPIR-V, then rewrites names, offsets and locations through reflection, and
// only then asks for the GLSL, since that text is made from the changed decorations. The listing
// is built along the way. Each error returns early with a message and without setting ok, so a
// caller must test ok before using the program.
Compiled compile(const std::string& source, CGprofile profile, const std::string& entry)
{
    Compiled out;
    const bool vertex = isVertexProfile(profile);
    std::vector<unsigned> spirv;
    if (!toSpirv(source, vertex, entry, &spirv, &out.messages))
        return out;

    try {
        spirv_cross::CompilerGLSL glsl(std::move(spirv));
        // A snapshot: decorations changed further down do not move entries between these lists.
        spirv_cross::ShaderResources res = glsl.get_shader_resources();
        Listing listing;
        const char* const stagePrefix = vertex ? "vs" : "ps";
        const unsigned registers = vertex ? 256 : 224;

        // With at most one block, the offsets in it can be read directly as register numbers, and
        // two blocks can never claim the same register.
        if (res.uniform_buffers.size() > 1 || !res.storage_buffers.empty() || !res.storage_images.empty()) {
            out.messages += "error: only global uniforms, samplers and textures are supported\n";
            return out;
        }
        for (const spirv_cross::Resource& block : res.uniform_buffers) {
            // Has to come before the offsets are read below, so that the listing and the GLSL
            // block agree on where each constant lies.
            alignToRegisters(glsl, block.base_type_id);
            glsl.set_name(block.base_type_id, vertex ? "VSConstants" : "PSConstants");
            glsl.set_name(block.id, std::string(stagePrefix) + "_constants");
            // Binding and set qualifiers are not part of GLSL 3.30, so they are removed and the
            // block is found by its name instead.
            glsl.unset_decoration(block.id, spv::DecorationBinding);
            glsl.unset_decoration(block.id, spv::DecorationDescriptorSet);
            std::set<unsigned> active;
            for (const spirv_cross::BufferRange& r : glsl.get_active_buffer_ranges(block.id))
                active.insert(r.index);
            const spirv_cross::SPIRType& type = glsl.get_type(block.base_type_id);
            for (std::uint32_t i = 0; i < type.member_types.size(); ++i) {
                const spirv_cross::SPIRType& member = glsl.get_type(type.member_types[i]);
                const std::string name = shownName(glsl.get_member_name(block.base_type_id, i));
                // A register is 16 bytes, so offset 48 is c[3].
                const unsigned first = glsl.type_struct_member_offset(type, i) / 16;
                const std::size_t size = glsl.get_declared_struct_member_size(type, i);
                const unsigned elements = member.array.empty() ? 1 : member.array[0];
                const unsigned stride = member.array.empty() ? unsigned((size + 15) / 16 * 16)
                                                             : glsl.type_struct_member_array_stride(type, i);
                // Registers taken by one element: a float4x4 has 64 bytes and takes 4, and a lone
                // float still takes a whole one. An array uses its stride instead of its size, so
                // an array of 3 float4x4 starting at c[2] is listed at c[2], c[6] and c[10].
                const unsigned perElement = (std::max(stride, 16u) + 15) / 16;
                if (first + elements * perElement > registers) {
                    out.messages += "error: '" + name + "' lies beyond the last constant register\n";
                    return out;
                }
                // Structures are let through here so that they get the more fitting message of the
                // next check.
                if (member.basetype != spirv_cross::SPIRType::Float &&
                    member.basetype != spirv_cross::SPIRType::Struct) {
                    // Constant registers are uploaded as floats; an int would read their bits.
                    out.messages += "error: '" + name + "': constants must be float, half or their vectors and "
                                    "matrices\n";
                    return out;
                }
                if (member.array.size() > 1 || member.basetype == spirv_cross::SPIRType::Struct) {
                    out.messages += "error: '" + name + "': structures and arrays of arrays are not supported\n";
                    return out;
                }
                std::string type_ = typeName(member);
                for (unsigned e = 0; e < elements; ++e) {
                    std::string resource = "c[" + std::to_string(first + e * perElement) + "]";
                    if (perElement > 1)
                        resource += ", " + std::to_string(perElement);
                    // A member counts as referenced as a whole: if any part of an array is read,
                    // all its elements are marked.
                    listing.add(type_, member.array.empty() ? name : name + "[" + std::to_string(e) + "]", "",
                                resource, listing.number, active.count(i) != 0);
                }
                ++listing.number;
            }
        }

        std::set<spirv_cross::ID> activeVars;
        {
            auto used = glsl.get_active_interface_variables();
            activeVars.insert(used.begin(), used.end());
        }
        if (!res.separate_images.empty() || !res.separate_samplers.empty()) {
            out.messages += "error: textures and samplers must be declared together (sampler2D, samplerCUBE)\n";
            return out;
        }
        // Fails on a unit past 15 and on one already taken, as insert reports false for a
        // duplicate.
        std::set<unsigned> units;
        for (const spirv_cross::Resource& sampler : res.sampled_images) {
            unsigned unit = glsl.get_decoration(sampler.id, spv::DecorationBinding);
            if (unit >= 16 || !units.insert(unit).second) {
                out.messages += "error: sampler '" + sampler.name + "' has no free unit\n";
                return out;
            }
            const std::string name = shownName(glsl.get_name(sampler.id));
            // The unit is carried in the GLSL name, "s3" for a pixel shader and "vs3" for a vertex
            // shader, because the binding is removed below. The name for the listing therefore has
            // to be read before this line.
            glsl.set_name(sampler.id, std::string(vertex ? "vs" : "s") + std::to_string(unit));
            glsl.unset_decoration(sampler.id, spv::DecorationBinding);
            glsl.unset_decoration(sampler.id, spv::DecorationDescriptorSet);
            listing.add(typeName(glsl.get_type(sampler.type_id)), name, "", "texunit " + std::to_string(unit),
                        listing.number++, activeVars.count(sampler.id) != 0);
        }

        for (const spirv_cross::Resource& input : res.stage_inputs) {
            const std::string semantic = semanticOf(glsl, input.id);
            const Semantic s = splitSemantic(semantic);
            const std::string name = glsl.get_name(input.id);
            if (vertex) {
                // The location comes from the device layer's own table, so vertex declarations and
                // shaders agree on it. An unknown usage of -1 is raised to 0 only to make the cast
                // valid; the next test still rejects it.
                int location = d3d9::attributeLocation(BYTE(std::max(usageOf(s), 0)), BYTE(s.index));
                if (usageOf(s) < 0 || location < 0) {
                    out.messages += "error: vertex input '" + name + "' has no usable semantic\n";
                    return out;
                }
                glsl.set_decoration(input.id, spv::DecorationLocation, unsigned(location));
                listing.add(typeName(glsl.get_type(input.type_id)), name, "$vin." + s.name + std::to_string(s.index),
                            inputResource(s), listing.number++, true);
            } else {
                // Stages meet by name in GLSL 3.30: name every varying after its semantic.
                glsl.set_name(input.id, "ms_" + s.name + std::to_string(s.index));
                // With the location gone, only the name links the stages: a vertex output
                // TEXCOORD0 and a pixel input TEXCOORD0 both become ms_TEXCOORD0. Both sides must
                // build the name in the same way.
                glsl.unset_decoration(input.id, spv::DecorationLocation);
            }
        }

        std::string colourOutput;
        for (const spirv_cross::Resource& output : res.stage_outputs) {
            const Semantic s = splitSemantic(semanticOf(glsl, output.id));
            const std::string name = glsl.get_name(output.id);
            std::string var = "ms_" + s.name + std::to_string(s.index);
            if (vertex && s.name == "POSITION" && s.index == 0) {
                // The DX9 front end keeps POSITION a plain output; it is the clip position.
                glsl.set_decoration(output.id, spv::DecorationBuiltIn, spv::BuiltInPosition);
                // A built-in must not carry a location as well, so the one given by the automatic
                // mapping is taken off.
                glsl.unset_decoration(output.id, spv::DecorationLocation);
                var = "gl_Position";
            } else if (vertex) {
                glsl.set_name(output.id, var);
                glsl.unset_decoration(output.id, spv::DecorationLocation);
            } else {
                var = "ms_colour";
                // TARGET is accepted next to COLOR because splitSemantic has cut SV_Target down to
                // it. A second colour output, or an index other than 0, ends the compilation.
                if (!colourOutput.empty() || (s.name != "COLOR" && s.name != "TARGET") || s.index != 0) {
                    out.messages += "error: a pixel shader writes one colour, COLOR0\n";
                    return out;
                }
                colourOutput = var;
                glsl.set_name(output.id, var);
                glsl.set_decoration(output.id, spv::DecorationLocation, 0);
            }
            listing.add(typeName(glsl.get_type(output.type_id)), outputName(entry, name),
                        "$vout." + s.name + std::to_string(s.index), s.name + std::to_string(s.index), -1, true);
        }
        bool writesDepth = false;
        for (const spirv_cross::BuiltInResource& b : res.builtin_outputs) {
            // Reached when the source uses the system semantic, which the front end has already
            // made a built-in. A plain POSITION was handled in the loop above, and the list was
            // taken before that change, so it is not listed twice.
            if (b.builtin == spv::BuiltInPosition)
                listing.add("float4", entry + ".position", "$vout.POSITION", "HPOS", -1, true);
            if (b.builtin == spv::BuiltInFragDepth) {
                listing.add("float", entry + ".depth", "$vout.DEPTH", "DEPTH", -1, true);
                writesDepth = true;
            }
        }
        if (!vertex && colourOutput.empty()) {
            out.messages += "error: a pixel shader must write COLOR0\n";
            return out;
        }

        spirv_cross::CompilerGLSL::Options options;
        options.version = 330;
        options.es = false;
        // Keeps the generated text to plain 3.30, without the extension that would allow binding
        // qualifiers.
        options.enable_420pack_extension = false;
        options.vulkan_semantics = false;
        glsl.set_common_options(options);
        const std::string text = glsl.compile();

        std::ostringstream program;
        // The order of the text matters: comment and listing lines first, then the profile name,
        // then the directives, and last the GLSL with its line count in front.
        program << "// " << cgGetProfileString(profile) << " program of entry \"" << entry
                << "\" in GLSL 3.30 for the Direct3D 9 stand-in\n";
        program << listing.text.str();
        program << cgGetProfileString(profile) << '\n';
        if (!vertex)
            program << "glsl_output " << colourOutput << '\n';
        if (writesDepth)
            program << "glsl_depth oDepth.z, " << "gl_FragDepth\n";
        // Counts lines, not line breaks: "a\nb" has one break but counts as 2, and the missing
        // final break is added below so the count holds. Empty text counts as 0.
        program << "glsl " << std::count(text.begin(), text.end(), '\n') + (text.empty() || text.back() == '\n' ? 0 : 1)
                << '\n'
                << text;
        if (!text.empty() && text.back() != '\n')
            program << '\n';
        out.program = program.str();
        out.ok = true;
    } catch (const std::exception& e) {
        // SPIRV-Cross reports what it cannot translate by throwing, and std::stoul throws on a
        // semantic index too large to hold. Both end up as ordinary compile errors, with ok still
        // unset.
        out.messages += std::string("error: ") + e.what() + "\n";
    }
    return out;
}

} // namespace cg
