// The texts of the information box (the system and user information sections shown as lines of
// "label：value"), and the marker that joins a description and its remark inside the file.
#pragma once

#include <cstdint>

#include "container/program_text.h"

namespace ramulet::infotext {

// Inside the user information section the description and the remark are one text, joined by
// this marker; its bytes are the file's.
inline constexpr ProgramText kRemarkMarker{u8"\r\n@备注:\r\n"};

inline constexpr ProgramText kUnknown{u8"未知"};
inline constexpr ProgramText kTrue{u8"真"};
inline constexpr ProgramText kFalse{u8"假"};

// System information labels, in the order of their lines.
inline constexpr ProgramText kFormatVersion{u8"格式版本："};
inline constexpr ProgramText kUnknownOne{u8"未知一："};
inline constexpr ProgramText kLanguage{u8"项目语言："};
inline constexpr ProgramText kProjectVersion{u8"项目版本："};
inline constexpr ProgramText kFileType{u8"文件类型："};
inline constexpr ProgramText kUnknownTwo{u8"未知二："};
inline constexpr ProgramText kProgramType{u8"程序类型："};

// User information labels, in the order of their lines.
inline constexpr ProgramText kProgramName{u8"程序名称："};
inline constexpr ProgramText kDescription{u8"程序描述："};
inline constexpr ProgramText kRemark{u8"程序备注："};
inline constexpr ProgramText kAuthor{u8"作者："};
inline constexpr ProgramText kPostalCode{u8"邮政编码："};
inline constexpr ProgramText kAddress{u8"联系地址："};
inline constexpr ProgramText kPhone{u8"电话："};
inline constexpr ProgramText kFax{u8"传真："};
inline constexpr ProgramText kEmail{u8"电子信箱："};
inline constexpr ProgramText kHomepage{u8"主页地址："};
inline constexpr ProgramText kLegalNotice{u8"版权声明："};
inline constexpr ProgramText kProgramVersion{u8"程序版本："};
inline constexpr ProgramText kWriteVersionInfo{u8"编译写入版本信息："};
inline constexpr ProgramText kPluginName{u8"编译插件名："};
inline constexpr ProgramText kPublicClassMethods{u8"编译Dll时允许公开类方法："};

// Names of the coded values; every other code shows as kUnknown.
struct CodeName {
    int32_t code;
    ProgramText name;
};
inline constexpr CodeName kLanguages[] = {
    {1, u8"中文(GBK)"},
    {2, u8"英文"},
    {3, u8"中文(BIG5)"},
    {4, u8"日文(JSIS)"},
};
inline constexpr CodeName kFileTypes[] = {
    {1, u8"源代码"},
    {2, u8"模块"},
};
inline constexpr CodeName kProgramTypes[] = {
    {0, u8"Windows窗口程序"},      {1, u8"Windows控制台程序"},   {2, u8"Windows动态链接库"},
    {1000, u8"Windows易语言模块"}, {10000, u8"Linux控制台程序"}, {11000, u8"Linux易语言模块"},
};

// Every text above but the coded names.
inline constexpr const ProgramText* kAll[] = {
    &kRemarkMarker,
    &kUnknown,
    &kTrue,
    &kFalse,
    &kFormatVersion,
    &kUnknownOne,
    &kLanguage,
    &kProjectVersion,
    &kFileType,
    &kUnknownTwo,
    &kProgramType,
    &kProgramName,
    &kDescription,
    &kRemark,
    &kAuthor,
    &kPostalCode,
    &kAddress,
    &kPhone,
    &kFax,
    &kEmail,
    &kHomepage,
    &kLegalNotice,
    &kProgramVersion,
    &kWriteVersionInfo,
    &kPluginName,
    &kPublicClassMethods,
};

}  // namespace ramulet::infotext
