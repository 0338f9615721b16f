// The main window's caption: the program's own caption, then the loaded file's name, marked
// while its order differs from the one last loaded or saved.
#pragma once

#include <string>

namespace ramulet::app {

// The program's caption alone when no file is loaded (empty path). A file that is no longer
// there (deleted or renamed away by another program) is said to be so after its name.
std::wstring windowCaption(const std::wstring& filePath, bool modified, bool gone = false);

}  // namespace ramulet::app
