// Which GL the window draws with: on the desktop a 3.3 core context and GLSL 3.30; in the
// browser (web/gl_flavour_web.cpp) an OpenGL ES 3.0 context, which is WebGL2, and GLSL ES
// 3.00. The shaders are written so that only their version line differs.
#pragma once

namespace desk {

struct GlFlavour {
  int major = 3, minor = 3;
  bool es = false;
  const char* version_line = "";  // the first line of every shader
  const char* name = "";          // for messages: "OpenGL 3.3 core"
};

const GlFlavour& gl_flavour();

}  // namespace desk
