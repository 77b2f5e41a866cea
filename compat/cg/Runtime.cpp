// The Cg runtime: contexts, programs, error state and the Direct3D 9 binding's device.
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <string>

#include "cg/Cg.h"
#include "cg/CgD3D9.h"
#include "cg/Compiler_c.h"

// Hands out contexts and programs as raw pointers and keeps the live ones in process-wide sets, so
// a handle is checked by looking up its value before it is dereferenced. cgCreateProgram checks
// its arguments, compiles source or accepts object code, then registers the program with both its
// context and the runtime. One mutex guards the sets, the error and the device, the other the
// compiler; they are not held together, so a long compile does not block queries. Failures leave a
// code for cgGetError, and compiler messages stay with the context.
struct _CGcontext {
    std::string listing;
    bool hasListing = false;
    // Owned here: cgDestroyContext deletes what is still in the set. The same pointers sit in
    // RuntimeState::programs, so both sets must change together.
    std::set<CGprogram> programs;
};

struct _CGprogram {
    CGcontext context = nullptr;
    CGprofile profile = CG_PROFILE_UNKNOWN;
    std::string source;
    std::string entry;
    std::string compiled;
};

namespace {

// The runtime's own process-wide state, as the real runtime keeps it.
struct RuntimeState {
    std::mutex lock;
    std::mutex compileLock; // the compiler runs one program at a time
    std::set<CGcontext> contexts;
    std::set<CGprogram> programs;
    // One slot for all contexts and threads: a later failure overwrites an unread one, and a
    // successful call leaves it alone.
    CGerror error = CG_NO_ERROR;
    IDirect3DDevice9* device = nullptr;
};

RuntimeState& runtime()
{
    static RuntimeState state;
    return state;
}

void fail(RuntimeState& rt, CGerror error) { rt.error = error; }

const char* const kProfiles[] = {"unknown", "vs_1_1", "vs_2_0", "vs_2_x", "vs_3_0", "ps_1_1",
                                 "ps_1_2",  "ps_1_3", "ps_2_0", "ps_2_x", "ps_3_0"};
// Profiles index the table directly, so its eleven names need CG_PROFILE_PS_3_0 to be 10. Only the
// count is checked; a new name must also go in at its enum position.
static_assert(std::size(kProfiles) == std::size_t(CG_PROFILE_PS_3_0) + 1);

} // namespace

CGcontext cgCreateContext()
{
    RuntimeState& rt = runtime();
    {
        std::lock_guard<std::mutex> compiling(rt.compileLock);
        cg::startCompiler();
    }
    std::lock_guard<std::mutex> hold(rt.lock);
    CGcontext context = new _CGcontext;
    rt.contexts.insert(context);
    return context;
}

void cgDestroyContext(CGcontext context)
{
    RuntimeState& rt = runtime();
    {
        std::lock_guard<std::mutex> hold(rt.lock);
        // Erasing tests the handle without reading through it. Null or an already destroyed
        // context ends here, before stopCompiler, which keeps the compiler's start count balanced.
        if (rt.contexts.erase(context) == 0)
            return fail(rt, CG_INVALID_CONTEXT_HANDLE_ERROR);
        for (CGprogram p : context->programs) {
            rt.programs.erase(p);
            delete p;
        }
        delete context;
    }
    // Not while another context's program compiles.
    std::lock_guard<std::mutex> compiling(rt.compileLock);
    cg::stopCompiler();
}

CGbool cgIsContext(CGcontext context)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    return rt.contexts.count(context) != 0 ? CG_TRUE : CG_FALSE;
}

CGprogram cgCreateProgram(CGcontext context, CGenum type, const char* text, CGprofile profile, const char* entry,
                          const char**)
{
    RuntimeState& rt = runtime();
    {
        std::lock_guard<std::mutex> hold(rt.lock);
        if (rt.contexts.count(context) == 0) {
            fail(rt, CG_INVALID_CONTEXT_HANDLE_ERROR);
            return nullptr;
        }
        if (profile <= CG_PROFILE_UNKNOWN || profile > CG_PROFILE_PS_3_0) {
            fail(rt, CG_INVALID_PROFILE_ERROR);
            return nullptr;
        }
        if (text == nullptr || (type != CG_SOURCE && type != CG_OBJECT)) {
            // A bad type wins over a null text: with both wrong the caller gets
            // CG_INVALID_ENUMERANT_ERROR.
            fail(rt, type != CG_SOURCE && type != CG_OBJECT ? CG_INVALID_ENUMERANT_ERROR : CG_INVALID_PARAMETER_ERROR);
            return nullptr;
        }
    }
    const std::string entryName = entry != nullptr ? entry : "main";
    std::string compiled;
    std::string messages;
    bool ok = false;
    if (type == CG_SOURCE) {
        std::lock_guard<std::mutex> compiling(rt.compileLock);
        cg::Compiled c = cg::compile(text, profile, entryName);
        ok = c.ok;
        compiled = std::move(c.program);
        messages = std::move(c.messages);
    } else {
        // Object code is a program this runtime compiled before: its version
        // statement must name the profile.
        compiled = text;
        // The version must fill a whole line. For CG_PROFILE_PS_3_0 the search is for
        // "\nps_3_0\n"; the newline put before the text lets it match on the first line too, while
        // a version that ends the text without a newline does not match.
        const std::string version = std::string("\n") + kProfiles[profile] + "\n";
        ok = ("\n" + compiled).find(version) != std::string::npos;
        if (!ok)
            messages = std::string("error: the object code is not a ") + kProfiles[profile] + " program\n";
    }

    std::lock_guard<std::mutex> hold(rt.lock);
    // The lock was free during the compile, so another thread may have destroyed the context
    // meanwhile. Without this second check the lines below would write to a deleted object.
    if (rt.contexts.count(context) == 0) {
        fail(rt, CG_INVALID_CONTEXT_HANDLE_ERROR);
        return nullptr;
    }
    // Set on failure as well as success, so the messages can be read when no program is returned.
    // A call refused by the first checks leaves the former listing in place.
    context->listing = messages;
    context->hasListing = !messages.empty();
    if (!ok) {
        fail(rt, type == CG_OBJECT ? CG_INVALID_OBJECT_ERROR : CG_COMPILER_ERROR);
        return nullptr;
    }
    CGprogram program = new _CGprogram;
    program->context = context;
    program->profile = profile;
    program->source = text;
    program->entry = entryName;
    program->compiled = std::move(compiled);
    context->programs.insert(program);
    rt.programs.insert(program);
    return program;
}

void cgDestroyProgram(CGprogram program)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    if (rt.programs.erase(program) == 0)
        return fail(rt, CG_INVALID_PROGRAM_HANDLE_ERROR);
    // Without this the context would delete the program a second time when it is destroyed itself.
    program->context->programs.erase(program);
    delete program;
}

CGbool cgIsProgram(CGprogram program)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    return rt.programs.count(program) != 0 ? CG_TRUE : CG_FALSE;
}

// The source, entry and compiled strings belong to the program and die with it or its context, so
// callers copy what they keep. Failures give an empty string, not null.
const char* cgGetProgramString(CGprogram program, CGenum which)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    if (rt.programs.count(program) == 0) {
        fail(rt, CG_INVALID_PROGRAM_HANDLE_ERROR);
        return "";
    }
    switch (which) {
    case CG_COMPILED_PROGRAM: return program->compiled.c_str();
    case CG_PROGRAM_SOURCE: return program->source.c_str();
    case CG_PROGRAM_ENTRY: return program->entry.c_str();
    case CG_PROGRAM_PROFILE: return kProfiles[program->profile];
    default: fail(rt, CG_INVALID_ENUMERANT_ERROR); return "";
    }
}

CGprofile cgGetProgramProfile(CGprogram program)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    if (rt.programs.count(program) == 0) {
        fail(rt, CG_INVALID_PROGRAM_HANDLE_ERROR);
        return CG_PROFILE_UNKNOWN;
    }
    return program->profile;
}

CGerror cgGetError()
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    CGerror e = rt.error;
    rt.error = CG_NO_ERROR;
    return e;
}

const char* cgGetErrorString(CGerror error)
{
    switch (error) {
    case CG_NO_ERROR: return "CG ERROR : No error has occurred.";
    case CG_COMPILER_ERROR: return "CG ERROR : The compile returned an error.";
    case CG_INVALID_PARAMETER_ERROR: return "CG ERROR : Invalid parameter.";
    case CG_INVALID_PROFILE_ERROR: return "CG ERROR : The profile is not supported.";
    case CG_INVALID_CONTEXT_HANDLE_ERROR: return "CG ERROR : Invalid context handle.";
    case CG_INVALID_PROGRAM_HANDLE_ERROR: return "CG ERROR : Invalid program handle.";
    case CG_INVALID_ENUMERANT_ERROR: return "CG ERROR : Invalid enumerant parameter.";
    case CG_INVALID_OBJECT_ERROR: return "CG ERROR : The object code is not valid for the profile.";
    }
    return "CG ERROR : Unknown error.";
}

// Null stands for a bad handle, no compile yet or a last one without messages. Any other result
// holds only until the context's listing is replaced by cgCreateProgram or the context is
// destroyed.
const char* cgGetLastListing(CGcontext context)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    if (rt.contexts.count(context) == 0) {
        fail(rt, CG_INVALID_CONTEXT_HANDLE_ERROR);
        return nullptr;
    }
    return context->hasListing ? context->listing.c_str() : nullptr;
}

const char* cgGetProfileString(CGprofile profile)
{
    if (profile <= CG_PROFILE_UNKNOWN || profile > CG_PROFILE_PS_3_0)
        return "";
    return kProfiles[profile];
}

// The match is exact and case-sensitive; null or an unlisted name gives CG_PROFILE_UNKNOWN.
CGprofile cgGetProfile(const char* name)
{
    if (name != nullptr)
        for (int p = CG_PROFILE_VS_1_1; p <= CG_PROFILE_PS_3_0; ++p)
            if (std::strcmp(name, kProfiles[p]) == 0)
                return CGprofile(p);
    return CG_PROFILE_UNKNOWN;
}

HRESULT cgD3D9SetDevice(IDirect3DDevice9* device)
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    // No AddRef is taken, so the runtime does not keep the device alive; null clears it.
    rt.device = device;
    return D3D_OK;
}

IDirect3DDevice9* cgD3D9GetDevice()
{
    RuntimeState& rt = runtime();
    std::lock_guard<std::mutex> hold(rt.lock);
    return rt.device;
}
