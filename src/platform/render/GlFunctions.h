// The OpenGL entry points the renderer uses, loaded through a GetProcAddress-style function and
// typed by the Khronos core profile header. Only names GLES 3.0 also has are listed.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// One list drives both the members and their loading, so the two cannot drift apart: it is
// expanded once for the struct's fields and once in Load. The first argument is the name without
// its gl prefix, the second the same name in capitals, as the Khronos header spells it in its
// pointer types. X(Clear, CLEAR) becomes a field Clear of type PFNGLCLEARPROC, filled from
// "glClear". A line added here makes that function required, since Load fails when the loader
// returns null for it; functions a platform may lack are therefore declared by hand in the struct.
#define PLINKWELL_GL_FUNCTIONS(X)                                     \
    X(GetString, GETSTRING)                                           \
    X(GetIntegerv, GETINTEGERV)                                       \
    X(GetError, GETERROR)                                             \
    X(Viewport, VIEWPORT)                                             \
    X(Scissor, SCISSOR)                                               \
    X(Enable, ENABLE)                                                 \
    X(Disable, DISABLE)                                               \
    X(BlendFunc, BLENDFUNC)                                           \
    X(BlendFuncSeparate, BLENDFUNCSEPARATE)                           \
    X(DepthMask, DEPTHMASK)                                           \
    X(DepthFunc, DEPTHFUNC)                                           \
    X(CullFace, CULLFACE)                                             \
    X(FrontFace, FRONTFACE)                                           \
    X(ColorMask, COLORMASK)                                           \
    X(ClearColor, CLEARCOLOR)                                         \
    X(Clear, CLEAR)                                                   \
    X(PolygonOffset, POLYGONOFFSET)                                   \
    X(CreateShader, CREATESHADER)                                     \
    X(ShaderSource, SHADERSOURCE)                                     \
    X(CompileShader, COMPILESHADER)                                   \
    X(GetShaderiv, GETSHADERIV)                                       \
    X(GetShaderInfoLog, GETSHADERINFOLOG)                             \
    X(DeleteShader, DELETESHADER)                                     \
    X(CreateProgram, CREATEPROGRAM)                                   \
    X(AttachShader, ATTACHSHADER)                                     \
    X(BindAttribLocation, BINDATTRIBLOCATION)                         \
    X(LinkProgram, LINKPROGRAM)                                       \
    X(GetProgramiv, GETPROGRAMIV)                                     \
    X(GetProgramInfoLog, GETPROGRAMINFOLOG)                           \
    X(DeleteProgram, DELETEPROGRAM)                                   \
    X(UseProgram, USEPROGRAM)                                         \
    X(GetUniformLocation, GETUNIFORMLOCATION)                         \
    X(Uniform1i, UNIFORM1I)                                           \
    X(Uniform1f, UNIFORM1F)                                           \
    X(Uniform2f, UNIFORM2F)                                           \
    X(Uniform3f, UNIFORM3F)                                           \
    X(Uniform4f, UNIFORM4F)                                           \
    X(Uniform4fv, UNIFORM4FV)                                         \
    X(UniformMatrix4fv, UNIFORMMATRIX4FV)                             \
    X(GenVertexArrays, GENVERTEXARRAYS)                               \
    X(BindVertexArray, BINDVERTEXARRAY)                               \
    X(DeleteVertexArrays, DELETEVERTEXARRAYS)                         \
    X(GenBuffers, GENBUFFERS)                                         \
    X(BindBuffer, BINDBUFFER)                                         \
    X(BufferData, BUFFERDATA)                                         \
    X(DeleteBuffers, DELETEBUFFERS)                                   \
    X(EnableVertexAttribArray, ENABLEVERTEXATTRIBARRAY)               \
    X(DisableVertexAttribArray, DISABLEVERTEXATTRIBARRAY)             \
    X(VertexAttribPointer, VERTEXATTRIBPOINTER)                       \
    X(VertexAttrib4f, VERTEXATTRIB4F)                                 \
    X(VertexAttrib2f, VERTEXATTRIB2F)                                 \
    X(DrawElements, DRAWELEMENTS)                                     \
    X(DrawElementsInstanced, DRAWELEMENTSINSTANCED)                   \
    X(VertexAttribDivisor, VERTEXATTRIBDIVISOR)                       \
    X(DrawArrays, DRAWARRAYS)                                         \
    X(GenTextures, GENTEXTURES)                                       \
    X(BindTexture, BINDTEXTURE)                                       \
    X(TexImage2D, TEXIMAGE2D)                                         \
    X(TexParameteri, TEXPARAMETERI)                                   \
    X(DeleteTextures, DELETETEXTURES)                                 \
    X(ActiveTexture, ACTIVETEXTURE)                                   \
    X(PixelStorei, PIXELSTOREI)                                       \
    X(GenFramebuffers, GENFRAMEBUFFERS)                               \
    X(BindFramebuffer, BINDFRAMEBUFFER)                               \
    X(FramebufferTexture2D, FRAMEBUFFERTEXTURE2D)                     \
    X(FramebufferRenderbuffer, FRAMEBUFFERRENDERBUFFER)               \
    X(CheckFramebufferStatus, CHECKFRAMEBUFFERSTATUS)                 \
    X(DeleteFramebuffers, DELETEFRAMEBUFFERS)                         \
    X(GenRenderbuffers, GENRENDERBUFFERS)                             \
    X(BindRenderbuffer, BINDRENDERBUFFER)                             \
    X(RenderbufferStorage, RENDERBUFFERSTORAGE)                       \
    X(RenderbufferStorageMultisample, RENDERBUFFERSTORAGEMULTISAMPLE) \
    X(DeleteRenderbuffers, DELETERENDERBUFFERS)                       \
    X(BlitFramebuffer, BLITFRAMEBUFFER)                               \
    X(ReadPixels, READPIXELS)                                         \
    X(ReadBuffer, READBUFFER)

// A table of function pointers, null until Load fills them in the order of the list. When Load
// fails, the entries before the missing one are already set, the missing one is null and the later
// ones, with the optional three, are untouched, so the table is complete only after Load has
// returned true. It owns nothing: a copy is just a second set of the same pointers.
struct GlFunctions {
// For (Uniform1i, UNIFORM1I) this yields the member PFNGLUNIFORM1IPROC Uniform1i = nullptr. The
// semicolon is part of the macro because the list puts nothing between its entries.
#define PLINKWELL_GL_MEMBER(name, upper) PFNGL##upper##PROC name = nullptr;
    // The list macro must stay defined after this use, as Load expands it again with a macro of
    // its own; only the helper is undefined.
    PLINKWELL_GL_FUNCTIONS(PLINKWELL_GL_MEMBER)
#undef PLINKWELL_GL_MEMBER
    // Optional (WebGL has no program binaries): null where the driver lacks them.
    PFNGLGETPROGRAMBINARYPROC GetProgramBinary = nullptr;
    // A driver may refuse a binary it made earlier, for instance after an update, so the program's
    // link status has to be checked after this call just as after a normal link, with compiling
    // from source as the way back.
    PFNGLPROGRAMBINARYPROC ProgramBinary = nullptr;
    // The hint that a program's binary will be fetched, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, takes
    // effect at the next link, so it has to be set before linking.
    PFNGLPROGRAMPARAMETERIPROC ProgramParameteri = nullptr;

    // Fills every entry; on a missing required one returns false and names it.
    bool Load(void* (*loader)(const char* name), std::string& missing);
};
