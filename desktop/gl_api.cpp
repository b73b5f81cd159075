#include "desktop/gl_api.h"

#include <cstring>

namespace desk::gl {

#define DESK_GL_DEFINE(type, name) type name = nullptr;
DESK_GL_FUNCTIONS(DESK_GL_DEFINE)
#undef DESK_GL_DEFINE

namespace {

// A data pointer to a function pointer without a cast the language leaves undefined.
template <class Fn>
bool assign(Fn& out, void* p) {
  static_assert(sizeof(Fn) == sizeof(void*));
  std::memcpy(&out, &p, sizeof(out));
  return p != nullptr;
}

}  // namespace

std::string load(void* (*get_proc)(const char*)) {
#define DESK_GL_LOAD(type, name) \
  if (!assign(name, get_proc("gl" #name))) return "OpenGL function gl" #name " is missing";
  DESK_GL_FUNCTIONS(DESK_GL_LOAD)
#undef DESK_GL_LOAD
  return {};
}

}  // namespace desk::gl
