// Status texts of the order engine: the sorts by name and by name length of every list, the
// ends of the lists for keyboard moves, the lists that keep their order, and the resource lists'
// own refusals.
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
inline constexpr ProgramText kStartupWindowFirst{
    u8"第一个窗口是启动窗口，必须保持在第一位，不能移动，也不能把其他窗口移到它前面。"};
// A list of a damaged section; the text names the section between the two parts.
inline constexpr ProgramText kSectionDamaged{
    u8"该节已损坏，其中的顺序不能调整；保存时该节按原样保留。"};
inline constexpr ProgramText kSectionDamagedBefore{u8"节“"};
inline constexpr ProgramText kSectionDamagedAfter{
    u8"”已损坏，其中的顺序不能调整；保存时该节按原样保留。"};
inline constexpr ProgramText kLastWindow{u8"已是最后一个窗口，不能再下移。"};
inline constexpr ProgramText kFirstConstant{u8"已是第一个常量，不能再上移。"};
inline constexpr ProgramText kLastConstant{u8"已是最后一个常量，不能再下移。"};
inline constexpr ProgramText kFirstPicture{u8"已是第一个图片，不能再上移。"};
inline constexpr ProgramText kLastPicture{u8"已是最后一个图片，不能再下移。"};
inline constexpr ProgramText kFirstSound{u8"已是第一个声音，不能再上移。"};
inline constexpr ProgramText kLastSound{u8"已是最后一个声音，不能再下移。"};
// The lists' names in the sorts' reports.
inline constexpr ProgramText kConstantsName{u8"常量"};
inline constexpr ProgramText kPicturesName{u8"图片"};
inline constexpr ProgramText kSoundsName{u8"声音"};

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
    &kStartupWindowFirst,
    &kSectionDamaged,
    &kSectionDamagedBefore,
    &kSectionDamagedAfter,
    &kLastWindow,
    &kFirstConstant,
    &kLastConstant,
    &kFirstPicture,
    &kLastPicture,
    &kFirstSound,
    &kLastSound,
    &kConstantsName,
    &kPicturesName,
    &kSoundsName,
};

}  // namespace ramulet::ordertext
