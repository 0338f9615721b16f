// The messages of reading a source file, plain or protected: what the window shows in its error
// box and the command line prints when a file cannot be opened.
#pragma once

#include "container/program_text.h"

namespace ramulet::messages {

// Plain files.
inline constexpr ProgramText kNoSuchFile{u8"文件路径错误或文件不存在"};
inline constexpr ProgramText kFileLocked{u8"打开文件失败，请检查文件是否被占用"};
inline constexpr ProgramText kBadFileMagic{u8"分析文件失败，文件标志头不正确"};
inline constexpr ProgramText kBadLength{u8"读入文件失败，欲读入的数据文件长度有误"};
inline constexpr ProgramText kNoData{u8"载入文件数据失败"};
inline constexpr ProgramText kBadContainerMagic{u8"文件头部标志不正确"};
inline constexpr ProgramText kBadSectionMagic{u8"字段头部标志不正确"};

// Protected files.
inline constexpr ProgramText kModuleFileRefused{u8"打开文件失败，暂不支持加密的模块文件"};
inline constexpr ProgramText kUnknownVersion{u8"打开文件失败，未知的易加密版本"};
inline constexpr ProgramText kNoPassword{u8"打开文件失败，未提供可用密码！"};
inline constexpr ProgramText kProtectedFileLocked{u8"打开加密文件失败，请检查文件是否被占用"};
inline constexpr ProgramText kWrongPassword{u8"打开加密文件失败，您输入的文件密码不正确"};

// Every message above.
inline constexpr const ProgramText* kAll[] = {
    &kNoSuchFile,     &kFileLocked,        &kBadFileMagic,        &kBadLength,
    &kNoData,         &kBadContainerMagic, &kBadSectionMagic,     &kModuleFileRefused,
    &kUnknownVersion, &kNoPassword,        &kProtectedFileLocked, &kWrongPassword,
};

}  // namespace ramulet::messages
