// The font of the window's controls: a Chinese user-interface font where one is installed,
// else the system's message font.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/win32_owners.h"

namespace ramulet::app {

// At the given DPI; null only when GDI cannot make any font.
UniqueFont makeUiFont(int dpi);

// The first Chinese user-interface face installed, in order of preference; nullopt when none is.
std::optional<std::wstring> chineseUiFace();

// The face the window's dialogs are made with: the Chinese face when there is one, else the
// dialog face of the system.
std::wstring dialogFace();

// A font like `base` (same height, weight and style) in the Chinese face; null when no
// Chinese face is installed or `base` cannot be read.
UniqueFont chineseFontLike(HFONT base);

// The system DPI of the screen (96 at 100 %).
int screenDpi();

// A length in 96-DPI pixels at the given DPI.
inline int scaled(int pixels, int dpi) {
    return MulDiv(pixels, dpi, 96);
}

}  // namespace ramulet::app
