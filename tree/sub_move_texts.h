// Status texts of the sub moves and the sub sort, GBK.
#pragma once

#include "container/bytes.h"

namespace ramulet::submovetext {

extern const Text kSubNotListed;  // 该子程序不在所属程序集的子程序顺序表中，暂不支持移动。
extern const Text kTargetNotListed;  // 目标子程序不在所属程序集的子程序顺序表中，暂不支持移动。
extern const Text kSubIdShared;  // 子程序标识重复，无法确定其位置，暂不支持移动。
extern const Text kSortNotListed;  // 有子程序不在该程序集的子程序顺序表中，暂不支持排序。
extern const Text kSortIdShared;  // 子程序标识重复，无法确定其位置，暂不支持排序。
extern const Text kSubsSorted;  // 子程序已按名称长度排序：

}  // namespace ramulet::submovetext
