#include "desktop/gl_flavour.h"

namespace desk {

const GlFlavour& gl_flavour() {
  static const GlFlavour webgl2{3, 0, true, "#version 300 es\n", "OpenGL ES 3.0 (WebGL2)"};
  return webgl2;
}

}  // namespace desk
