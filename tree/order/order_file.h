// Order files: the order of a project's lists as plain text, kept beside the project under
// version control, so that a diff shows what moved, a person can edit it by hand, and a check
// or a tool can put a project back into it (order_file_arrangement.h).
//
// UTF-8, lines ended by CR LF (LF or CR alone is read too), a byte order mark at the start
// allowed; written with both. For example:
//
//   ; a comment: its first character other than spaces and tabs is ";"
//   [程序集]
//   窗口程序集_启动窗口
//   类_文件读写
//
//   [子程序 类_文件读写]
//   读入文件
//   关闭
//   \t#0x04000012
//
//   [Dll命令]
//   @按名称排序
//
// A heading names a list (order_file_lists.h): the program items, the subs of the program item it
// names, the global variables, data types and DLL commands, the windows, constants, pictures and
// sounds. Under it, one item per line, by its
// name as `ramulet-cli show` prints it (name_escapes.h), in the order wanted; or one sort line,
// @按名称排序 or @按名称长度排序, which sorts the list as the engine does. Blank lines are
// allowed anywhere. Spaces at either end of a line are no part of it; a name holds no space, so
// a line with a space inside its name (a comment after it, say) is refused, and a name writes
// every space as \x20 (a full-width one as \xa1\xa1), and a ";", "[" or "@" at its start as
// \x3b, \x5b or \x40. A comment is a line of its own. A line that starts or ends with a
// full-width bracket (【】, ［］) is a heading typed by a Chinese input method, and refused.
//
// An item whose name repeats in its list, or is empty, carries its id after a tab: "#0x" and
// up to eight hexadecimal digits (shown above for a sub without a name); so does a heading whose
// item's name repeats among the program items or is empty. A line names the first item of its
// list with that name (and that id) that no line before it named.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "container/bytes.h"
#include "model/project_model.h"
#include "tree/order/order_list.h"
#include "tree/order/order_scope.h"

namespace ramulet {

// An item as a line names it.
struct OrderFileItem {
    std::string written;       // the name as the line writes it (UTF-8, escapes kept)
    std::optional<Text> name;  // its GBK bytes; none when GBK has no such name
    std::optional<ObjectId> id;
    size_t line = 0;  // from 1

    // The name as written, with " #0x…" after it when the line gives an id.
    std::string shown() const;
};

// A heading and what follows it.
struct OrderFileSection {
    size_t kind = 0;      // its place in orderFileListKinds()
    std::string heading;  // as written, without an id: "[子程序 类_文件读写]"
    OrderFileItem owner;  // for a kind that names its owner: the item the heading names
    size_t line = 0;      // the heading's
    std::optional<SortKey> sort;
    std::vector<OrderFileItem> items;
};

struct OrderFile {
    std::vector<OrderFileSection> sections;
};

// Why an order file cannot be used; `line` is where (from 1), `text` that line as written.
struct OrderFileError {
    enum class Kind {
        kNotUtf8,            // the line is not UTF-8 text
        kNoHeading,          // an item or a sort before the first heading
        kUnknownHeading,     // a heading that names no kind of list
        kBadId,              // after a tab, no id; or an id on a heading that names no item
        kUnknownSort,        // a line starting with "@" that is no sort
        kSortNotAlone,       // a list given as a sort and as items, or as two sorts
        kNoSuchOwner,        // a heading naming an item the project does not have
        kListAgain,          // a list named twice; `earlierLine` is the first heading
        kNotAName,           // a line whose name holds a space: no name does (a comment after it?)
        kFullWidthBrackets,  // a heading typed with 【】 or ［］
    };
    Kind kind = Kind::kNotUtf8;
    size_t line = 0;
    std::string text;
    size_t earlierLine = 0;
};

// The sections of an order file, or why it cannot be read. Headings that name items are not
// looked up in any project here.
std::variant<OrderFile, OrderFileError> parseOrderFile(std::string_view text);

// The order file of every non-empty list of the project, in the order of orderFileListKinds().
std::string writeOrderFile(const ProjectModel& model);

// The line of each item of `list` as an order file writes it, in the list's order (with a tab and
// the id where the name repeats or is empty).
std::vector<std::string> orderFileLines(const OrderList& list);

}  // namespace ramulet
