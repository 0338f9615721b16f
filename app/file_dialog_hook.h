// What the program adds to the system's file dialogs: every control of the dialog gets the
// program's Chinese face (file names, the filter texts such as "易源码文件(*.e)"), and a save
// dialog asks with the program's own question box before it lets a file be replaced.
#pragma once

#include <windows.h>

#include <string>

#include <commdlg.h>

#include "app/win32_owners.h"

namespace ramulet::app {

struct FileDialogExtras {
    bool askBeforeReplacing = false;
    std::wstring
        protectedFile;  // replacing this file takes its password away: the question says so
    UniqueFont font;    // made when the dialog is up, alike its own font but in the Chinese face
};

// Hooks the dialog described by `dialog` to `extras`, which must outlive the dialog.
void attachFileDialogExtras(OPENFILENAMEW& dialog, FileDialogExtras& extras);

}  // namespace ramulet::app
