// A text of the program's own: a message, a node name, a label. It is written once, readably, as
// a UTF-8 literal where it is defined; the GBK bytes that the rest of the program works with are
// made from it by the GBK conversion on first use and kept from then on.
//
// Texts are constant objects (`inline constexpr ProgramText kName{u8"..."}`), so they exist
// before any code runs and can be used from anywhere, static initialisers included.
#pragma once

#include <cstddef>
#include <string_view>

#include "container/bytes.h"

namespace ramulet {

class ProgramText {
  public:
    // Only from a literal: the text must live as long as the program.
    template <size_t N>
    consteval ProgramText(const char8_t (&utf8)[N]) : utf8_(utf8, N - 1) {}

    std::u8string_view utf8() const { return utf8_; }
    // The GBK bytes, exact. A text GBK cannot hold would come out with "?" for the characters
    // it lacks; the tests make sure no text of the program does.
    const Text& gbk() const;
    operator const Text&() const { return gbk(); }

    friend bool operator==(const ProgramText& a, const Text& b) { return a.gbk() == b; }

  private:
    std::u8string_view utf8_;
};

inline Text operator+(const ProgramText& a, const Text& b) {
    return a.gbk() + b;
}
inline Text operator+(const Text& a, const ProgramText& b) {
    return a + b.gbk();
}

}  // namespace ramulet
