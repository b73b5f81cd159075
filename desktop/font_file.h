// Where the UI font lives. Kept apart from font.h so code outside desktop/ (the render
// benchmark) can find it without seeing GL.
#pragma once

#include <string>

namespace desk {

// Where the Debian package fonts-dejavu-core puts DejaVuSans.ttf (or $BRINDLE_UI_FONT when
// set); empty when it is not there.
std::string find_ui_font();
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

}  // namespace desk
