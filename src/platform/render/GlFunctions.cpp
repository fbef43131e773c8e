/*
 * Looks up each listed entry point under its gl name and stores it in the member of the same name,
 * stopping at the first required one that comes back null.
 */
#include "platform/render/GlFunctions.h"

bool GlFunctions::Load(void* (*loader)(const char* name), std::string& missing) {
#define PLINKWELL_GL_LOAD(name, upper)                               \
    name = reinterpret_cast<PFNGL##upper##PROC>(loader("gl" #name)); \
    if (name == nullptr) {                                           \
        missing = "gl" #name;                                        \
        return false;                                                \
    }
    PLINKWELL_GL_FUNCTIONS(PLINKWELL_GL_LOAD)
#undef PLINKWELL_GL_LOAD
    GetProgramBinary = reinterpret_cast<PFNGLGETPROGRAMBINARYPROC>(loader("glGetProgramBinary"));
    // A null is accepted for the optional three, so callers have to test them before calling.
    ProgramBinary = reinterpret_cast<PFNGLPROGRAMBINARYPROC>(loader("glProgramBinary"));
    ProgramParameteri = reinterpret_cast<PFNGLPROGRAMPARAMETERIPROC>(loader("glProgramParameteri"));
    return true;
}
