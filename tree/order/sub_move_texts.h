// Status texts of the sub moves and the sub sort.
#pragma once

#include "container/program_text.h"

namespace ramulet::submovetext {

inline constexpr ProgramText kSubNotListed{
    u8"该子程序不在所属程序集的子程序顺序表中，暂不支持移动。"};
inline constexpr ProgramText kTargetNotListed{
    u8"目标子程序不在所属程序集的子程序顺序表中，暂不支持移动。"};
inline constexpr ProgramText kSubIdShared{u8"子程序标识重复，无法确定其位置，暂不支持移动。"};
inline constexpr ProgramText kSortNotListed{
    u8"有子程序不在该程序集的子程序顺序表中，暂不支持排序。"};
inline constexpr ProgramText kSortIdShared{u8"子程序标识重复，无法确定其位置，暂不支持排序。"};
// Used as the start of the report for a sort of one assembly's subs by name length; the assembly's
// kind and name follow it.
inline constexpr ProgramText kSubsSorted{u8"子程序已按名称长度排序："};
// Appended to a sort's report when the sort was not refused and changed nothing, except for the
// top-level sort by length.
inline constexpr ProgramText kSortUnchanged{u8"，顺序没有变化。"};
inline constexpr ProgramText kFirstSub{u8"已是第一个子程序，不能再上移。"};
inline constexpr ProgramText kLastSub{u8"已是最后一个子程序，不能再下移。"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kSubNotListed, &kTargetNotListed, &kSubIdShared, &kSortNotListed, &kSortIdShared,
    &kSubsSorted,   &kSortUnchanged,   &kFirstSub,    &kLastSub,
};

}  // namespace ramulet::submovetext
