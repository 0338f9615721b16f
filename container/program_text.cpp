#include "container/program_text.h"

#include <map>
#include <mutex>
#include <utility>

#include "container/gbk.h"
#include "container/unicode.h"

namespace ramulet {

namespace {

Text toGbk(std::u8string_view utf8) {
    const std::string_view bytes(reinterpret_cast<const char*>(utf8.data()), utf8.size());
    if (std::optional<Text> exact = utf8ToGbkExact(bytes))
        return std::move(*exact);
    return utf16ToGbk(utf8ToUtf16(bytes).value_or(std::u16string()));
}

}  // namespace

const Text& ProgramText::gbk() const {
    // Made once per text, on first use, and kept for the program's life. A node-based map, so
    // that references handed out stay valid when other texts are added.
    static std::mutex lock;
    static std::map<std::pair<const char8_t*, size_t>, Text> made;
    const std::lock_guard<std::mutex> guard(lock);
    const auto [entry, isNew] = made.try_emplace({utf8_.data(), utf8_.size()});
    if (isNew)
        entry->second = toGbk(utf8_);
    return entry->second;
}

}  // namespace ramulet
