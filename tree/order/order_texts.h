// Status texts of the order engine: the sorts by name and by name length of every list, the
// ends of the lists for keyboard moves, and the lists that keep their order.
#pragma once

#include "container/program_text.h"

namespace ramulet::ordertext {

inline constexpr ProgramText kSubsSortedByName{u8"子程序已按名称排序："};
inline constexpr ProgramText kSortedByName{u8"已按名称排序"};
inline constexpr ProgramText kSortedByLength{u8"已按名称长度排序"};
inline constexpr ProgramText kItems{u8"程序集"};
inline constexpr ProgramText kEnd{u8"。"};
inline constexpr ProgramText kFirstGlobal{u8"已是第一个全局变量，不能再上移。"};
inline constexpr ProgramText kLastGlobal{u8"已是最后一个全局变量，不能再下移。"};
inline constexpr ProgramText kFirstDataType{u8"已是第一个自定义数据类型，不能再上移。"};
inline constexpr ProgramText kLastDataType{u8"已是最后一个自定义数据类型，不能再下移。"};
inline constexpr ProgramText kFirstDllCommand{u8"已是第一个Dll命令，不能再上移。"};
inline constexpr ProgramText kLastDllCommand{u8"已是最后一个Dll命令，不能再下移。"};
inline constexpr ProgramText kNoSort{u8"该节点下没有可以排序的列表。"};
inline constexpr ProgramText kModulesKeepOrder{
    u8"模块引用表保持原有顺序（引用的先后可能决定同名时用哪个模块），不能移动或排序。"};
inline constexpr ProgramText kExternalFilesKeepOrder{
    u8"外部文件记录表保持原有顺序，不能移动或排序。"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kSubsSortedByName,
    &kSortedByName,
    &kSortedByLength,
    &kItems,
    &kEnd,
    &kFirstGlobal,
    &kLastGlobal,
    &kFirstDataType,
    &kLastDataType,
    &kFirstDllCommand,
    &kLastDllCommand,
    &kNoSort,
    &kModulesKeepOrder,
    &kExternalFilesKeepOrder,
};

}  // namespace ramulet::ordertext
