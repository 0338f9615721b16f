// Item kinds: the top byte of an ObjectId, and their display names.
#pragma once

#include <cstdint>
#include <vector>

#include "container/bytes.h"
#include "container/program_text.h"
#include "tree/tree_node.h"

namespace ramulet {

enum ObjectKind : int {
    kKindSub = 4,
    kKindGlobal = 5,
    kKindAssembly = 9,
    kKindDllCommand = 10,
    kKindWindowAssembly = 25,
    kKindClass = 73,
};

constexpr int kindOf(TreeNodeTag tag) {
    return static_cast<int>((tag >> 24) & 0xFF);
}

// The kinds that can be moved: assemblies, window assemblies and classes.
constexpr bool isProgramItemKind(int kind) {
    return kind == kKindAssembly || kind == kKindWindowAssembly || kind == kKindClass;
}

struct KindName {
    int kind;
    ProgramText name;
};

// The kinds that have a display name.
inline constexpr KindName kKindNames[] = {
    {4, u8"子程序或方法"},
    {5, u8"全局变量"},
    {9, u8"程序集"},
    {10, u8"Dll命令"},
    {21, u8"程序集变量或类成员"},
    {22, u8"控件资源"},
    {24, u8"常量资源"},
    {25, u8"窗口程序集"},
    {37, u8"变量或参数"},
    {40, u8"图片资源"},
    {53, u8"数据类型成员"},
    {56, u8"声音资源"},
    {65, u8"自定义数据类型"},
    {69, u8"DLL命令参数"},
    {73, u8"类"},
    {82, u8"窗口资源"},
};
inline constexpr ProgramText kUnknownKind{u8"未知"};

// GBK display name; kUnknownKind for a code without a name.
Text kindName(int kind);

// The move report around the kinds and texts: [kind]“text”  > >  [kind]“text”, with the
// full-width quotation marks “ (A1 B0) and ” (A1 B1).
namespace reporttext {
inline constexpr ProgramText kOpen{u8"]“"};
inline constexpr ProgramText kBetween{u8"”  > >  ["};
inline constexpr ProgramText kClose{u8"”"};
// A block of several items: "移动" count "项：" and the first names joined by kJoin, ended by
// kMore before kBetween when more items moved than the report names.
inline constexpr ProgramText kBlockStart{u8"移动"};
inline constexpr ProgramText kBlockCount{u8"项："};
inline constexpr ProgramText kJoin{u8"”、“"};
inline constexpr ProgramText kMore{u8"”等"};
// A block refused for one of its items: that item, then why.
inline constexpr ProgramText kMemberRefused{u8"”不能移动："};
inline constexpr const ProgramText* kAll[] = {&kOpen,       &kBetween, &kClose, &kBlockStart,
                                              &kBlockCount, &kJoin,    &kMore,  &kMemberRefused};
}  // namespace reporttext

// The status text after a move (without the "Tip：" prefix): the new item's kind and text,
// then the target's, in full-width quotation marks.
Text moveReportText(TreeNodeTag newTag, const Text& newText, TreeNodeTag targetTag,
                    const Text& targetText);

// The report of a block of several items moved next to the target: how many, the kind of the
// first, the first names (up to three), then the target as above.
Text blockReportText(TreeNodeTag firstTag, const std::vector<Text>& names, TreeNodeTag targetTag,
                     const Text& targetText);

// The refusal of a block for one of its items: [kind]“text”不能移动： and why.
Text memberRefusalText(TreeNodeTag tag, const Text& text, const Text& why);

}  // namespace ramulet
