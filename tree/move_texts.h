// Status texts of the move rules.
#pragma once

#include "container/program_text.h"

namespace ramulet::movetext {

// Each text is a ProgramText built from a UTF-8 literal. kAll lists all seven by address, so a
// text added here needs an entry there too.
inline constexpr ProgramText kRootFixed{u8"根节点不能移动"};
inline constexpr ProgramText kNotProgramItem{u8"非程序集的项目移动并没有意义。"};
inline constexpr ProgramText kNoSubMove{u8"暂不支持移动子程序"};
inline constexpr ProgramText kNoMove{u8"暂不支持移动"};
inline constexpr ProgramText kCrossLevel{u8"暂不支持节点跨越式移动。"};
inline constexpr ProgramText kNoSiblings{u8"移动出错了，获取不到同级节点？"};
inline constexpr ProgramText kMoveFailed{u8"啊哦~，移动出错了？"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kRootFixed, &kNotProgramItem, &kNoSubMove, &kNoMove, &kCrossLevel, &kNoSiblings, &kMoveFailed,
};

}  // namespace ramulet::movetext
