// The failures of reading a source file, plain or protected, each with its kind and its message:
// what the window shows in its error box and the command line prints when a file cannot be
// opened. Callers decide by the kind; the text is only ever shown.
#pragma once

#include <cstdint>
#include <variant>

#include "container/program_text.h"

namespace ramulet {

// Reading the file from disk.
enum class FileReadError : uint8_t {
    kNoSuchFile,  // the path names no file, or a folder
    kFileLocked,  // it cannot be opened for reading with writing by others denied
    kBadMagic,    // the first 8 bytes (of the deciphered file too) are not "CNWTEPRG"
    kBadLength,   // the count of bytes to read after the magic comes out as 0
};

// Cutting the plain file's bytes into sections.
enum class ContainerError : uint8_t {
    kNoData,           // no bytes at all
    kBadMagic,         // no "CNWTEPRG" at the start
    kBadSectionMagic,  // a section does not begin with 19 73 11 15, or the file ends inside one
};

// The protected file around a plain one.
enum class ProtectedFileError : uint8_t {
    kModuleFile,      // version 01 00 02 00: a protected module file, refused before any password
    kUnknownVersion,  // any other version, or the file ends inside it
    kNoPassword,      // the prompt was cancelled, or the password has a character GBK lacks
    kFileLocked,      // it cannot be opened again through the deciphering stream
    kWrongPassword,   // the stored check text is not the password's
};

namespace messages {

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

}  // namespace messages

// The message of each kind: the one place where a kind is turned into its text.
constexpr const ProgramText& messageText(FileReadError kind) {
    switch (kind) {
        case FileReadError::kNoSuchFile:
            return messages::kNoSuchFile;
        case FileReadError::kFileLocked:
            return messages::kFileLocked;
        case FileReadError::kBadMagic:
            return messages::kBadFileMagic;
        case FileReadError::kBadLength:
            return messages::kBadLength;
    }
    return messages::kBadFileMagic;
}

constexpr const ProgramText& messageText(ContainerError kind) {
    switch (kind) {
        case ContainerError::kNoData:
            return messages::kNoData;
        case ContainerError::kBadMagic:
            return messages::kBadContainerMagic;
        case ContainerError::kBadSectionMagic:
            return messages::kBadSectionMagic;
    }
    return messages::kBadSectionMagic;
}

constexpr const ProgramText& messageText(ProtectedFileError kind) {
    switch (kind) {
        case ProtectedFileError::kModuleFile:
            return messages::kModuleFileRefused;
        case ProtectedFileError::kUnknownVersion:
            return messages::kUnknownVersion;
        case ProtectedFileError::kNoPassword:
            return messages::kNoPassword;
        case ProtectedFileError::kFileLocked:
            return messages::kProtectedFileLocked;
        case ProtectedFileError::kWrongPassword:
            return messages::kWrongPassword;
    }
    return messages::kWrongPassword;
}

// Why a file could not be read: of the plain file, or of the protected one around it.
struct ReadFailure {
    std::variant<FileReadError, ProtectedFileError> kind;
    // The system's error number (errno, or the C runtime's on Windows) when the file could not
    // be opened; 0 otherwise.
    int systemCode = 0;

    const ProgramText& text() const {
        return std::visit([](auto k) -> const ProgramText& { return messageText(k); }, kind);
    }
};

// Why the plain file's bytes could not be cut into sections.
struct ContainerFailure {
    ContainerError kind = ContainerError::kNoData;
    // Where in the plain file the section that broke it begins (kBadSectionMagic); 0 otherwise.
    int64_t offset = 0;

    const ProgramText& text() const { return messageText(kind); }
};

}  // namespace ramulet
