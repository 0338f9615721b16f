// The window's help: the user's guide 使用说明.txt, which the download keeps beside the program,
// opened with the system's program for text files (F1 and the context menu's 使用说明), and the
// about box (关于 Ramulet) with the version, the build's bitness and where the guide is.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

namespace ramulet::app {

// 使用说明.txt in the folder of the running program.
std::filesystem::path guidePath();

// Opens the guide as a double click in Explorer would. When it is missing or cannot be opened,
// a message box names the file and the reason.
void openGuide(HWND owner);

// The about box's text for the guide at `guide`.
std::wstring aboutText(const std::filesystem::path& guide);
void showAbout(HWND owner);

}  // namespace ramulet::app
