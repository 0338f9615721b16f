// What the window tells the user of a damaged file: the one message box at the open (and at a
// reload), the same words at the top of the information text, and the status tip.
#pragma once

#include <vector>

#include "container/program_text.h"
#include "model/section_damage.h"

namespace ramulet {

namespace damagetext {

inline constexpr ProgramText kHeading{u8"此文件已损坏，以下各节有问题："};
inline constexpr ProgramText kSectionBefore{u8"节“"};
inline constexpr ProgramText kSectionAfter{u8"”："};
inline constexpr ProgramText kCutOff{
    u8"已截断（文件在此节中途结束）。其中的顺序不能调整，保存时此节按原样写出。"};
inline constexpr ProgramText kNotUnderstood{
    u8"内容无法完整读出。其中的顺序不能调整，保存时此节按原样写出。"};
inline constexpr ProgramText kChecksumWrong{
    u8"校验和不正确。此节照常读出和调整，保存时写入正确的校验和。"};
inline constexpr ProgramText kBackupNote{
    u8"保存并替换此文件时，会先把它原来的字节保存为备份文件。"};
inline constexpr ProgramText kTip{u8"此文件已损坏，详见信息文本。"};

}  // namespace damagetext

// The text of the message box and of the top of the information text: each damaged section by
// its name and what is wrong with it, what a save does, and that a save replacing the file keeps
// its bytes in the backup first. Lines end with "\r\n". Empty for a sound file.
Text damageReport(const std::vector<DamagedSection>& damaged);

}  // namespace ramulet
