/*
 * Finds a Chinese user-interface face by asking GDI, on the screen's device context, to enumerate
 * the families of each preferred name in turn, and builds fonts that carry that face. Each call to
 * chineseUiFace takes a fresh screen context and enumerates again; nothing is cached.
 */
#include "app/ui_font.h"

#include <cwchar>
#include <iterator>

namespace ramulet::app {

namespace {

// In order of preference: the faces of Chinese Windows, then common free ones.
constexpr const wchar_t* kChineseFaces[] = {
    L"Microsoft YaHei UI",  L"Microsoft YaHei",  L"SimSun",
    L"WenQuanYi Micro Hei", L"Noto Sans CJK SC", L"Noto Sans SC",
};

// Runs for each family that matches the enumerated name and sets the bool that faceInstalled
// passes through the LPARAM.
int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one match is enough
}

bool faceInstalled(HDC dc, const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // The zeroed LOGFONTW keeps the last character of the face name as its terminator.
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    bool found = false;
    // When no family matches, the callback never runs and found stays false.
    EnumFontFamiliesExW(dc, &wanted, &noteFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

int screenDpi() {
    const HDC screen = GetDC(nullptr);
    // Falls back to 96 when there is no screen context or GDI reports a non-positive value.
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

std::optional<std::wstring> chineseUiFace() {
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr)
        return std::nullopt;
    std::optional<std::wstring> found;
    for (const wchar_t* face : kChineseFaces) {
        if (faceInstalled(screen, face)) {
            found = face;
            break;
        }
    }
    ReleaseDC(nullptr, screen);
    return found;
}

std::wstring dialogFace() {
    return chineseUiFace().value_or(L"MS Shell Dlg");
}

UniqueFont makeUiFont(int dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    // When the call fails, the font stays zeroed apart from the fields set below.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font = metrics.lfMessageFont;
    // 9 points, whatever the message font's size is.
    font.lfHeight = -MulDiv(9, dpi, 72);
    // At 144 DPI the height above is -MulDiv(9, 144, 72) = -18; a negative height asks GDI for the
    // character height rather than the cell height.
    font.lfQuality = CLEARTYPE_QUALITY;
    if (const std::optional<std::wstring> face = chineseUiFace()) {
        wcsncpy(font.lfFaceName, face->c_str(), LF_FACESIZE - 1);
        // The terminator is written explicitly because the face name copied from the system
        // metrics may be longer than the new one.
        font.lfFaceName[LF_FACESIZE - 1] = L'\0';
        font.lfCharSet = DEFAULT_CHARSET;
    }
    return UniqueFont(CreateFontIndirectW(&font));
}

UniqueFont chineseFontLike(HFONT base) {
    const std::optional<std::wstring> face = chineseUiFace();
    LOGFONTW font{};
    // GetObjectW returns the number of bytes it wrote, so a smaller count means `base` is not a
    // readable font.
    if (!face || base == nullptr || GetObjectW(base, sizeof font, &font) != sizeof font)
        return nullptr;
    wcsncpy(font.lfFaceName, face->c_str(), LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = L'\0';
    font.lfCharSet = DEFAULT_CHARSET;
    return UniqueFont(CreateFontIndirectW(&font));
}

}  // namespace ramulet::app
