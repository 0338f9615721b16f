// Texts of order files: the headings of the lists that are no group of the tree, the sort lines,
// the first line a written order file starts with, and the reports of an arrangement.
#pragma once

#include "container/program_text.h"

namespace ramulet::orderfiletext {

inline constexpr ProgramText kItems{u8"程序集"};
inline constexpr ProgramText kSubs{u8"子程序"};
inline constexpr ProgramText kByName{u8"按名称排序"};
inline constexpr ProgramText kByLength{u8"按名称长度排序"};
inline constexpr ProgramText kFirstLine{
    u8"; Ramulet 顺序文件：每个 [标题] 下每行一项，按此顺序排列；以 ; 开头的行是注释。"};
// The report of an arrangement, as a sort's report: the heading, then "已按顺序文件排列" ("全局变量
// 已按顺序文件排列"), and for a list of one item's children the colon and that item, as the move
// report names it ("子程序已按顺序文件排列：[类]“类_文件读写”").
inline constexpr ProgramText kArranged{u8"已按顺序文件排列"};
inline constexpr ProgramText kColon{u8"："};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kItems, &kSubs, &kByName, &kByLength, &kFirstLine, &kArranged, &kColon,
};

}  // namespace ramulet::orderfiletext
