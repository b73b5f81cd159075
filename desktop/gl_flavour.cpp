#include "desktop/gl_flavour.h"

namespace desk {

const GlFlavour& gl_flavour() {
  static const GlFlavour desktop{3, 3, false, "#version 330 core\n", "OpenGL 3.3 core"};
  return desktop;
}

}  // namespace desk
