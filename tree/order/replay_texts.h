// Texts that say why a step could not be made again on a reloaded file.
#pragma once

#include "container/program_text.h"

namespace ramulet::replaytext {

inline constexpr ProgramText kOpen{u8"（"};
inline constexpr ProgramText kClose{u8"）"};
inline constexpr ProgramText kListGone{u8"所在的列表已不存在"};
inline constexpr ProgramText kItemGone{u8"涉及的项目已不存在"};
inline constexpr ProgramText kIdNotUnique{u8"项目标识在列表中不再唯一"};
inline constexpr ProgramText kItemsChanged{u8"列表中的项目已有变化"};
inline constexpr ProgramText kRefusedNow{u8"现在不能再做："};
inline constexpr ProgramText kNothingToDo{u8"顺序已是如此，无需再做"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kOpen,        &kClose,        &kListGone,   &kItemGone,
    &kIdNotUnique, &kItemsChanged, &kRefusedNow, &kNothingToDo,
};

}  // namespace ramulet::replaytext
