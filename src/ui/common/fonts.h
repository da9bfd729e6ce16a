#pragma once
// The screens name the fonts "MS Sans Serif", "MS Serif" and "Courier New";
// on this system they are served by their nearest free equivalents.

namespace tallimar::ui {
void installFontSubstitutes();
}
