// Where the UI font lives. Kept apart from font.h so code outside desktop/ (the render
// benchmark) can find it without seeing GL.
#pragma once

#include <string>

namespace desk {

// Where the Debian package fonts-dejavu-core puts DejaVuSans.ttf (or $BRINDLE_UI_FONT when
// set); empty when it is not there.
std::string find_ui_font();
inline constexpr const char* kFontPackage = "fonts-dejavu-core";

// The canvases' two faces, from Debian's font packages: the body face (fonts-inter) and the
// display face for titles and buttons (fonts-bebas-neue). Empty when the package is not
// installed; the window then sets those texts in the UI font.
std::string find_body_font();
std::string find_display_font();

}  // namespace desk
