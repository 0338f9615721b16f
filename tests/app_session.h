// A session with the real ramulet.exe as the tests drive it: what the window should show and
// save (the same steps made on the core), and answering its boxes and dialogs with real input.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/layout.h"
#include "app_test_support.h"
#include "tree/open_project.h"
#include "tree/tree_builder.h"

namespace ramulet::apptest {

// The same session on the core, beside the program: what the window should show and save.
struct Expected {
    SectionContainer container;
    ProjectModel model = ProjectModel::initial();
    ProgramTreeContent content;

    explicit Expected(const std::filesystem::path& file);
    std::vector<std::wstring> topLevelTexts() const;
    // The bytes a save of the present order writes.
    Bytes savedBytes();
};

// The status bar's text for a message.
std::wstring tip(const std::wstring& text);
HWND control(HWND main, layout::ControlId id);
// The sample project written into the folder as sample.e.
std::filesystem::path writeSample(const TempFolder& temp);

// Answers the message box of the process that shows `text` with the button; false when no
// such box came.
bool answerBox(const AppProcess& app, const std::wstring& text, int button);
// Closes the window as its close box does.
void askToClose(HWND main);
// Answers the save dialog by typing the file name and pressing its Save button. Confirms the
// question whether to replace an existing file when it comes.
bool answerSaveDialog(const AppProcess& app, const std::filesystem::path& target);
bool cancelSaveDialog(const AppProcess& app);

}  // namespace ramulet::apptest
