/*
 * Builds the window caption: the program's caption alone for an empty path, or else the separator,
 * the file's bare name, then the modified and gone marks in that order.
 */
#include "app/caption.h"

#include <filesystem>

#include "app/ui_texts.h"

namespace ramulet::app {

std::wstring windowCaption(const std::wstring& filePath, bool modified, bool gone) {
    std::wstring caption = ui::kCaption;
    if (filePath.empty())
        return caption;
    caption += ui::kCaptionFileSeparator;
    caption += std::filesystem::path(filePath).filename().wstring();
    if (modified)
        caption += ui::kModifiedMark;
    if (gone)
        caption += ui::kGoneMark;
    return caption;
}

}  // namespace ramulet::app
