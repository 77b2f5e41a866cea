// The Cg runtime calls the device layer makes: contexts, programs compiled from source or taken as object code.
#pragma once

// Programs are written in the part of Cg that DX9-style HLSL shares: global
// or `uniform` entry-parameter constants with optional register(cN) (float and
// half scalars, vectors, matrices and arrays of them), sampler2D/samplerCUBE
// with optional register(sN) and tex2D/texCUBE, mul, saturate, lerp, and
// semantics on the entry function. A pixel shader writes COLOR0 and may write
// DEPTH. The compiled program is text: the listing comments
// the Cg compiler writes ("//var type name : semantic : resource : number :
// referenced"), then the program for D3DXAssembleShader.

using CGbool = int;
constexpr CGbool CG_FALSE = 0;
constexpr CGbool CG_TRUE = 1;

using CGcontext = struct _CGcontext*;
using CGprogram = struct _CGprogram*;

enum CGenum : int {
    CG_UNKNOWN = 0,
    CG_SOURCE,            // program text to compile
    CG_OBJECT,            // a compiled program, taken as it is
    CG_COMPILED_PROGRAM,  // cgGetProgramString: the compiled program
    CG_PROGRAM_SOURCE,    // cgGetProgramString: the text it was made from
    CG_PROGRAM_ENTRY,     // cgGetProgramString: the entry function's name
    CG_PROGRAM_PROFILE,   // cgGetProgramString: the profile's name
};

enum CGprofile : int {
    CG_PROFILE_UNKNOWN = 0,
    CG_PROFILE_VS_1_1,
    CG_PROFILE_VS_2_0,
    CG_PROFILE_VS_2_X,
    CG_PROFILE_VS_3_0,
    CG_PROFILE_PS_1_1,
    CG_PROFILE_PS_1_2,
    CG_PROFILE_PS_1_3,
    CG_PROFILE_PS_2_0,
    CG_PROFILE_PS_2_X,
    CG_PROFILE_PS_3_0,
};

enum CGerror : int {
    CG_NO_ERROR = 0,
    CG_COMPILER_ERROR,
    CG_INVALID_PARAMETER_ERROR,
    CG_INVALID_PROFILE_ERROR,
    CG_INVALID_CONTEXT_HANDLE_ERROR,
    CG_INVALID_PROGRAM_HANDLE_ERROR,
    CG_INVALID_ENUMERANT_ERROR,
    CG_INVALID_OBJECT_ERROR,
};

CGcontext cgCreateContext();
void cgDestroyContext(CGcontext context);
CGbool cgIsContext(CGcontext context);

// Null (and the error CG_COMPILER_ERROR, with the compiler's messages in
// cgGetLastListing) when the program does not compile. args is ignored.
CGprogram cgCreateProgram(CGcontext context, CGenum type, const char* program, CGprofile profile, const char* entry,
                          const char** args);
void cgDestroyProgram(CGprogram program);
CGbool cgIsProgram(CGprogram program);
const char* cgGetProgramString(CGprogram program, CGenum which);
CGprofile cgGetProgramProfile(CGprogram program);

// The error of the last call that failed (cleared by reading it).
CGerror cgGetError();
const char* cgGetErrorString(CGerror error);
// The messages of the context's last compilation, or null when there were none.
const char* cgGetLastListing(CGcontext context);

const char* cgGetProfileString(CGprofile profile);
CGprofile cgGetProfile(const char* name);
