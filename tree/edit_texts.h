// Status texts of undo, redo, the sort and keyboard moves, GBK.
#pragma once

#include "container/bytes.h"

namespace ramulet::edittext {

extern const Text kUndonePrefix;     // 已撤销：
extern const Text kRedonePrefix;     // 已重做：
extern const Text kNothingToUndo;    // 没有可以撤销的操作。
extern const Text kNothingToRedo;    // 没有可以重做的操作。
extern const Text kHistoryLost;      // 撤销记录与程序树不再一致，已清空。
extern const Text kSortReport;       // 自动排序（文本长度排序）
extern const Text kSorted;           // 已按文本长度自动排序。
extern const Text kSortUnchanged;    // 已按文本长度自动排序，顺序没有变化。
extern const Text kFirstItem;        // 已是第一个程序集，不能再上移。
extern const Text kLastItem;         // 已是最后一个程序集，不能再下移。
extern const Text kNothingSelected;  // 请先选中要移动的程序集。

}  // namespace ramulet::edittext
