// GBK through iconv. CP936 is the name under which iconv keeps Windows' table for GBK, the
// single byte 0x80 (the euro sign) included.
#include <iconv.h>

#include <bit>
#include <optional>
#include <span>

#include "container/gbk_platform.h"
#include "container/secure_wipe.h"

namespace ramulet::gbk_platform {

namespace {

constexpr const char* kGbk = "CP936";
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One conversion descriptor, closed on every way out. A descriptor keeps state between calls,
// so each conversion opens its own.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of `in` into `out`, which must be large enough; the bytes written, or
    // nullopt when a character does not convert.
    std::optional<size_t> convert(std::string_view in, std::span<char> out) {
        if (!valid())
            return std::nullopt;
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = out.data();
        size_t dstLeft = out.size();
        // Without //TRANSLIT or //IGNORE, iconv stops at the first character it cannot convert
        // exactly; any count of inexact conversions is refused all the same.
        const size_t inexact = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
        if (inexact != 0 || srcLeft != 0)
            return std::nullopt;
        // A text that ends inside a character is refused too.
        if (iconv(handle_, nullptr, nullptr, &dst, &dstLeft) != 0)
            return std::nullopt;
        return out.size() - dstLeft;
    }

  private:
    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t handle_;
};

}  // namespace

std::optional<std::u16string> decode(std::string_view gbk) {
    // Every GBK character is one or two bytes and one UTF-16 unit.
    std::u16string text(gbk.size(), u'\0');
    const std::optional<size_t> written =
        Converter(kUtf16, kGbk)
            .convert(gbk, {reinterpret_cast<char*>(text.data()), text.size() * sizeof(char16_t)});
    if (!written)
        return std::nullopt;
    text.resize(*written / sizeof(char16_t));
    return text;
}

std::optional<Text> encode(std::u16string_view text) {
    // At most two bytes for each unit.
    Text gbk(text.size() * 2, '\0');
    const std::optional<size_t> written =
        Converter(kGbk, kUtf16)
            .convert({reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)},
                     gbk);
    if (!written) {
        wipe(gbk);
        return std::nullopt;
    }
    gbk.resize(*written);
    return gbk;
}

}  // namespace ramulet::gbk_platform
