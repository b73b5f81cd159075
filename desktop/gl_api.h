// The OpenGL functions the renderer uses, loaded at start-up through SDL_GL_GetProcAddress.
// Only calls that OpenGL ES 3.0 also has are listed, so the renderer can move to phones.
// Types and constants come from the Khronos core header; no prototypes are declared, so a
// function missing from this list fails to compile instead of linking to a stale symbol.
#pragma once

#include <GL/glcorearb.h>

#include <string>

// X(type, name): the pointer desk::gl::name is loaded from "gl" #name.
#define DESK_GL_FUNCTIONS(X)                                    \
  X(PFNGLENABLEPROC, Enable)                                    \
  X(PFNGLDISABLEPROC, Disable)                                  \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)              \
  X(PFNGLDEPTHMASKPROC, DepthMask)                              \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                              \
  X(PFNGLCULLFACEPROC, CullFace)                                \
  X(PFNGLFRONTFACEPROC, FrontFace)                              \
  X(PFNGLVIEWPORTPROC, Viewport)                                \
  X(PFNGLSCISSORPROC, Scissor)                                  \
  X(PFNGLCLEARCOLORPROC, ClearColor)                            \
  X(PFNGLCLEARPROC, Clear)                                      \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                          \
  X(PFNGLREADPIXELSPROC, ReadPixels)                            \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                            \
  X(PFNGLFINISHPROC, Finish)                                    \
  X(PFNGLGENTEXTURESPROC, GenTextures)                          \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                    \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                          \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                      \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                            \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                      \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                    \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                            \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                      \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                            \
  X(PFNGLBUFFERDATAPROC, BufferData)                            \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                  \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)            \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                  \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)          \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)          \
  X(PFNGLDRAWARRAYSPROC, DrawArrays)                            \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)          \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)      \
  X(PFNGLCREATESHADERPROC, CreateShader)                        \
  X(PFNGLDELETESHADERPROC, DeleteShader)                        \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                        \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                      \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                          \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                      \
  X(PFNGLATTACHSHADERPROC, AttachShader)                        \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                          \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                        \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)              \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                            \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)            \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                              \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                              \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)               \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                          \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                  \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)            \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                  \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)

namespace desk::gl {

#define DESK_GL_DECLARE(type, name) extern type name;
DESK_GL_FUNCTIONS(DESK_GL_DECLARE)
#undef DESK_GL_DECLARE

// Loads every function of the list from the current context; an error text naming the first
// one missing otherwise.
std::string load(void* (*get_proc)(const char*));

}  // namespace desk::gl
