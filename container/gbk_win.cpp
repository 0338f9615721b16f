// GBK through code page 936, whatever the system's own code page is.
#include <windows.h>

#include <climits>

#include "container/gbk_platform.h"
#include "container/secure_wipe.h"

namespace ramulet::gbk_platform {

namespace {

constexpr UINT kGbkCodePage = 936;

class WipeWideOnExit {
  public:
    explicit WipeWideOnExit(std::wstring& text) : text_(text) {}
    ~WipeWideOnExit() { wipeBytes(text_.data(), text_.size() * sizeof(wchar_t)); }
    WipeWideOnExit(const WipeWideOnExit&) = delete;
    WipeWideOnExit& operator=(const WipeWideOnExit&) = delete;

  private:
    std::wstring& text_;
};

}  // namespace

std::optional<std::u16string> decode(std::string_view gbk) {
    if (gbk.empty())
        return std::u16string();
    if (gbk.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    const int length = static_cast<int>(gbk.size());
    const int units =
        MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, nullptr, 0);
    if (units <= 0)
        return std::nullopt;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk.data(), length, wide.data(),
                            units) != units)
        return std::nullopt;
    return std::u16string(wide.begin(), wide.end());
}

std::optional<Text> encode(std::u16string_view text) {
    if (text.empty())
        return Text();
    if (text.size() > static_cast<size_t>(INT_MAX))
        return std::nullopt;
    // A copy as wchar_t, which may hold a password: wiped on every way out.
    std::wstring wide(text.begin(), text.end());
    const WipeWideOnExit wipeWide(wide);
    const int length = static_cast<int>(wide.size());
    // WC_NO_BEST_FIT_CHARS: a character without its own GBK form takes the default character
    // and is then refused, instead of becoming a look-alike ("ä" would otherwise be "a").
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length,
                                          nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault)
        return std::nullopt;
    Text gbk(static_cast<size_t>(bytes), '\0');
    usedDefault = FALSE;
    if (WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), length, gbk.data(),
                            bytes, nullptr, &usedDefault) != bytes ||
        usedDefault) {
        wipe(gbk);
        return std::nullopt;
    }
    return gbk;
}

}  // namespace ramulet::gbk_platform
