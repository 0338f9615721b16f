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

// One conversion descriptor, closed on every way out.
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
        // A descriptor keeps shift state between calls, and a conversion refused halfway leaves
        // it wherever it stopped: every conversion starts from the initial state.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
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

// One descriptor per direction and thread, opened at the first conversion and closed when the
// thread ends. Opening one costs more than converting a name (iconv looks its modules up each
// time), and a load converts thousands of names; a descriptor cannot be shared between threads,
// since a conversion changes its state.
Converter& toUtf16() {
    thread_local Converter converter(kUtf16, kGbk);
    return converter;
}

Converter& toGbk() {
    thread_local Converter converter(kGbk, kUtf16);
    return converter;
}

}  // namespace

std::optional<std::u16string> decode(std::string_view gbk) {
    // Every GBK character is one or two bytes and one UTF-16 unit.
    std::u16string text(gbk.size(), u'\0');
    const std::optional<size_t> written = toUtf16().convert(
        gbk, {reinterpret_cast<char*>(text.data()), text.size() * sizeof(char16_t)});
    if (!written)
        return std::nullopt;
    text.resize(*written / sizeof(char16_t));
    return text;
}

std::optional<Text> encode(std::u16string_view text) {
    // At most two bytes for each unit.
    Text gbk(text.size() * 2, '\0');
    const std::optional<size_t> written = toGbk().convert(
        {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)}, gbk);
    if (!written) {
        wipe(gbk);
        return std::nullopt;
    }
    gbk.resize(*written);
    return gbk;
}

}  // namespace ramulet::gbk_platform
