// Rebuilding the program tree and the information text from the model.
#pragma once

#include "container/program_text.h"
#include "model/project_model.h"
#include "tree/tree_node.h"

namespace ramulet {

// The fixed node texts.
namespace nodetext {
inline constexpr ProgramText kRoot{u8"程序数据"};
inline constexpr ProgramText kGlobals{u8"全局变量"};
inline constexpr ProgramText kDataTypes{u8"自定义数据类型"};
inline constexpr ProgramText kDllCommands{u8"Dll命令"};
inline constexpr ProgramText kWindows{u8"窗口"};
inline constexpr ProgramText kConstants{u8"常量表..."};
inline constexpr ProgramText kResourceTable{u8"资源表"};
inline constexpr ProgramText kSounds{u8"声音..."};
inline constexpr ProgramText kPictures{u8"图片或图片组..."};
inline constexpr ProgramText kModules{u8"模块引用表"};
inline constexpr ProgramText kExternalFiles{u8"外部文件记录表"};

// Every text above.
inline constexpr const ProgramText* kAll[] = {
    &kRoot,          &kGlobals, &kDataTypes, &kDllCommands, &kWindows,       &kConstants,
    &kResourceTable, &kSounds,  &kPictures,  &kModules,     &kExternalFiles,
};
}  // namespace nodetext

// Image indexes of the tree box's image list.
enum TreeImage : int {
    kImageRoot = 0,
    kImageAssembly = 1,
    kImageAssemblyWithBase = 2,  // also the data types
    kImageGlobal = 3,
    kImageDllGroup = 4,
    kImageWindow = 5,
    kImageConstant = 6,
    kImageResourceTable = 7,
    kImageModuleTable = 8,
    kImageModule = 9,  // also the external files
    kImageSub = 11,
    kImageDllCommand = 12,
    kImageSound = 13,
    kImagePicture = 14,
    kImageCount = 15,
};

struct ProgramTreeContent {
    TreeNode root;  // "程序数据" with every node below it
    Text infoText;  // the edit box text, GBK, lines ended by "\r\n"
};

// What a refresh does to the model and shows: sets flagged items apart, then describes the
// tree. Two refreshes in a row give the same content.
ProgramTreeContent refreshProgramTree(ProjectModel& model);

// The content alone, from a model whose flagged items are already set apart.
ProgramTreeContent buildProgramTree(const ProjectModel& model);

// The file part of a module path: after a leading "$", or after the last "\" (stepping over
// double-byte characters), or the whole path.
Text modulePathFilePart(const Text& path);

}  // namespace ramulet
