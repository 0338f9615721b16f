#include "tree/order/order_file.h"

#include <charconv>
#include <cstdio>
#include <span>
#include <unordered_map>

#include "container/unicode.h"
#include "tree/order/list_kinds.h"
#include "tree/order/list_source.h"
#include "tree/order/name_escapes.h"
#include "tree/order/order_file_lists.h"
#include "tree/order/order_file_texts.h"

namespace ramulet {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
// U+3000, the full-width space of Chinese input; a space like any other.
constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";
// 【 and ［: the brackets a Chinese input method types for [.
constexpr std::string_view kFullWidthOpen = "\xE3\x80\x90";
constexpr std::string_view kWideOpen = "\xEF\xBC\xBB";
constexpr std::string_view kFullWidthClose = "\xE3\x80\x91";
constexpr std::string_view kWideClose = "\xEF\xBC\xBD";

std::string utf8Of(const ProgramText& text) {
    return std::string(text.utf8().begin(), text.utf8().end());
}

std::string idText(ObjectId id) {
    char text[16];
    std::snprintf(text, sizeof text, "#0x%08x", static_cast<unsigned>(id));
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text, bool tabsToo) {
    const auto blank = [&](char c) { return tabsToo ? isBlank(c) : c == ' '; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view trimmedEnd(std::string_view text) {
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A name of the language holds no space, and a comment is a line of its own: a line whose name
// holds a space, a full-width space or a tab is a mistake (most often a comment after the name),
// never a name. Spaces and tabs in names are written as escapes.
bool canBeName(std::string_view written) {
    return written.find_first_of(" \t") == std::string_view::npos &&
           written.find(kFullWidthSpace) == std::string_view::npos;
}

// "#0x" and one to eight hexadecimal digits.
std::optional<ObjectId> parseId(std::string_view text) {
    if (text.size() < 4 || text.size() > 11 || text.substr(0, 3) != "#0x")
        return std::nullopt;
    ObjectId id = 0;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data() + 3, end, id, 16);
    if (ec != std::errc() || stop != end)
        return std::nullopt;
    return id;
}

// A name as a line writes it: escaped, every space in it (a full-width one too) as its bytes, so
// that the reader never takes a name for a name and a comment, and what a line would take for
// something else at its start escaped as well.
std::string lineName(const Text& name) {
    const std::string escaped = escapedName(name);
    std::string out;
    out.reserve(escaped.size());
    for (size_t i = 0; i < escaped.size();) {
        const std::string_view rest = std::string_view(escaped).substr(i);
        if (rest.front() == ' ') {
            out += "\\x20";
            ++i;
        } else if (rest.starts_with(kFullWidthSpace)) {
            out += "\\xa1\\xa1";  // its GBK bytes
            i += kFullWidthSpace.size();
        } else if (i == 0 && (rest.starts_with(kFullWidthOpen) || rest.starts_with(kWideOpen))) {
            // Its GBK bytes: a line starting with it would be taken for a mistyped heading.
            out += rest.starts_with(kFullWidthOpen) ? "\\xa1\\xbe" : "\\xa3\\xdb";
            i += kFullWidthOpen.size();
        } else if (rest == kFullWidthClose || rest == kWideClose) {
            out += rest == kFullWidthClose ? "\\xa1\\xbf" : "\\xa3\\xdd";
            i += kFullWidthClose.size();
        } else if (i == 0 && (rest.front() == ';' || rest.front() == '[' || rest.front() == '@')) {
            out += rest.front() == ';' ? "\\x3b" : rest.front() == '[' ? "\\x5b" : "\\x40";
            ++i;
        } else {
            out.push_back(rest.front());
            ++i;
        }
    }
    return out;
}

// Which names need their id: those that repeat, and the empty one.
template <class Names>
std::vector<bool> idsNeeded(const Names& names) {
    std::unordered_map<std::string_view, size_t> count;
    for (const Text& name : names)
        ++count[name];
    std::vector<bool> needed;
    needed.reserve(names.size());
    for (const Text& name : names)
        needed.push_back(name.empty() || count[name] > 1);
    return needed;
}

// A line without its id: the text before the last tab, and the id after it when there is one.
struct SplitLine {
    std::string_view body;
    std::optional<ObjectId> id;
    bool badId = false;
};

SplitLine splitId(std::string_view line) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos)
        return {trimmed(line, false), std::nullopt, false};
    const std::optional<ObjectId> id = parseId(trimmed(line.substr(tab + 1), false));
    return {trimmed(line.substr(0, tab), false), id, !id.has_value()};
}

OrderFileItem itemOf(std::string_view written, std::optional<ObjectId> id, size_t line) {
    return {std::string(written), unescapedName(written), id, line};
}

class Reader {
  public:
    std::variant<OrderFile, OrderFileError> read(std::string_view text) {
        if (text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        size_t number = 0;
        while (!text.empty()) {
            ++number;
            // CR LF, LF and CR alone each end a line: every editor's line ends read alike.
            const size_t end = text.find_first_of("\r\n");
            const std::string_view line = text.substr(0, end);
            size_t next = end == std::string_view::npos ? text.size() : end + 1;
            if (end != std::string_view::npos && text[end] == '\r' && next < text.size() &&
                text[next] == '\n')
                ++next;
            text.remove_prefix(next);
            if (const std::optional<OrderFileError> error = readLine(line, number))
                return *error;
        }
        return std::move(file_);
    }

  private:
    std::optional<OrderFileError> readLine(std::string_view line, size_t number) {
        const auto fail = [&](OrderFileError::Kind kind) {
            return OrderFileError{kind, number, std::string(line), 0};
        };
        if (!utf8ToUtf16(line))
            return fail(OrderFileError::Kind::kNotUtf8);
        const std::string_view content = trimmed(line, true);
        if (content.empty() || content.front() == ';')
            return std::nullopt;
        if (content.starts_with(kFullWidthOpen) || content.starts_with(kWideOpen) ||
            content.ends_with(kFullWidthClose) || content.ends_with(kWideClose))
            return fail(OrderFileError::Kind::kFullWidthBrackets);
        if (content.front() == '[')
            return readHeading(line, number);
        if (file_.sections.empty())
            return fail(OrderFileError::Kind::kNoHeading);
        OrderFileSection& section = file_.sections.back();
        if (content.front() == '@') {
            std::optional<SortKey> key;
            if (content.substr(1) == utf8Of(orderfiletext::kByName))
                key = SortKey::kName;
            else if (content.substr(1) == utf8Of(orderfiletext::kByLength))
                key = SortKey::kNameLength;
            if (!key)
                return fail(OrderFileError::Kind::kUnknownSort);
            if (section.sort || !section.items.empty())
                return fail(OrderFileError::Kind::kSortNotAlone);
            section.sort = key;
            return std::nullopt;
        }
        // Only the end is trimmed of tabs: a line that starts with one is an item without a name.
        const SplitLine split = splitId(trimmedEnd(line));
        if (split.badId)
            return fail(OrderFileError::Kind::kBadId);
        if (!canBeName(split.body))
            return fail(OrderFileError::Kind::kNotAName);
        if (section.sort)
            return fail(OrderFileError::Kind::kSortNotAlone);
        section.items.push_back(itemOf(split.body, split.id, number));
        return std::nullopt;
    }

    std::optional<OrderFileError> readHeading(std::string_view line, size_t number) {
        const auto fail = [&](OrderFileError::Kind kind) {
            return OrderFileError{kind, number, std::string(line), 0};
        };
        const SplitLine split = splitId(trimmed(line, true));
        if (split.badId)
            return fail(OrderFileError::Kind::kBadId);
        const std::string_view body = split.body;
        if (body.size() < 2 || body.back() != ']')
            return fail(OrderFileError::Kind::kUnknownHeading);
        // Only the start is trimmed first: "[子程序 ]" names the item without a name.
        std::string_view inside = body.substr(1, body.size() - 2);
        while (!inside.empty() && inside.front() == ' ')
            inside.remove_prefix(1);
        const std::span<const OrderFileListKind> kinds = orderFileListKinds();
        for (size_t k = 0; k < kinds.size(); ++k) {
            const std::string heading = utf8Of(kinds[k].heading);
            OrderFileSection section;
            section.kind = k;
            section.heading = std::string(body);
            section.line = number;
            if (!kinds[k].namesOwner && trimmed(inside, false) == heading) {
                if (split.id)
                    return fail(OrderFileError::Kind::kBadId);
            } else if (kinds[k].namesOwner && inside.starts_with(heading + " ")) {
                if (!canBeName(trimmed(inside.substr(heading.size() + 1), false)))
                    return fail(OrderFileError::Kind::kNotAName);
                section.owner =
                    itemOf(trimmed(inside.substr(heading.size() + 1), false), split.id, number);
            } else {
                continue;
            }
            file_.sections.push_back(std::move(section));
            return std::nullopt;
        }
        return fail(OrderFileError::Kind::kUnknownHeading);
    }

    OrderFile file_;
};

}  // namespace

std::string OrderFileItem::shown() const {
    return id ? written + " " + idText(*id) : written;
}

std::variant<OrderFile, OrderFileError> parseOrderFile(std::string_view text) {
    return Reader().read(text);
}

std::vector<std::string> orderFileLines(const OrderList& list) {
    const std::vector<bool> withId = idsNeeded(list.names);
    std::vector<std::string> lines;
    lines.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        std::string line = lineName(list.names[i]);
        if (withId[i])
            line += "\t" + idText(list.ids[i]);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string writeOrderFile(const ProjectModel& model) {
    std::string out(kByteOrderMark);
    out += utf8Of(orderfiletext::kFirstLine);
    out += kLineEnd;
    for (const OrderFileListKind& kind : orderFileListKinds()) {
        const std::vector<FileList> lists = kind.listsIn(model);
        std::vector<Text> owners;
        owners.reserve(lists.size());
        for (const FileList& list : lists)
            owners.push_back(list.ownerName);
        const std::vector<bool> ownerIds = idsNeeded(owners);
        for (size_t l = 0; l < lists.size(); ++l) {
            const std::optional<OrderList> list = orderList(model, lists[l].scope);
            if (!list || list->size() == 0)
                continue;
            out += kLineEnd;
            out += "[" + utf8Of(kind.heading);
            if (kind.namesOwner)
                out += " " + lineName(lists[l].ownerName);
            out += "]";
            if (kind.namesOwner && ownerIds[l])
                out += "\t" + idText(lists[l].ownerId);
            out += kLineEnd;
            for (const std::string& line : orderFileLines(*list)) {
                out += line;
                out += kLineEnd;
            }
        }
    }
    return out;
}

}  // namespace ramulet
