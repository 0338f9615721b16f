// Status texts of undo, redo, the sort and keyboard moves.
#pragma once

#include "container/program_text.h"

namespace ramulet::edittext {

// Each text is held as UTF-8 in a ProgramText; code that shows it takes the GBK form through
// gbk(), as item_kinds.cpp does with its report texts. kAll below is meant to list every constant
// here, so a new text needs an entry there as well.
inline constexpr ProgramText kUndonePrefix{u8"已撤销："};
inline constexpr ProgramText kRedonePrefix{u8"已重做："};
inline constexpr ProgramText kNothingToUndo{u8"没有可以撤销的操作。"};
inline constexpr ProgramText kNothingToRedo{u8"没有可以重做的操作。"};
inline constexpr ProgramText kHistoryLost{u8"撤销记录与程序树不再一致，已清空。"};
inline constexpr ProgramText kSortReport{u8"自动排序（名称长度排序）"};
inline constexpr ProgramText kSorted{u8"已按名称长度自动排序。"};
inline constexpr ProgramText kSortUnchanged{u8"已按名称长度自动排序，顺序没有变化。"};
inline constexpr ProgramText kFirstItem{u8"已是第一个程序集，不能再上移。"};
inline constexpr ProgramText kLastItem{u8"已是最后一个程序集，不能再下移。"};
inline constexpr ProgramText kNothingSelected{u8"请先选中要移动的项目。"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kUndonePrefix, &kRedonePrefix, &kNothingToUndo,   &kNothingToRedo,
    &kHistoryLost,  &kSortReport,   &kSorted,          &kSortUnchanged,
    &kFirstItem,    &kLastItem,     &kNothingSelected,
};

}  // namespace ramulet::edittext
