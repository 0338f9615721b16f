// The program's message boxes: modal, with a text, an icon and OK, OK and Cancel, or Yes and
// No, like the system's, but made with the program's dialog face so that their Chinese texts
// show on every system (the system's boxes use its dialog font, which under Wine with an
// English setup has no Chinese glyphs).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ramulet::app {

enum class MessageButtons { kOk, kOkCancel, kYesNo };
enum class MessageIcon { kError, kQuestion, kWarning, kInformation };

// A button of a box that asks more than yes or no: its identifier and its text.
struct MessageChoice {
    int id = IDOK;
    std::wstring text;
};

struct MessageRequest {
    std::wstring text;
    std::wstring title;
    MessageButtons buttons = MessageButtons::kOk;
    MessageIcon icon = MessageIcon::kError;
};

// Shows the box centred over `owner` and returns the button chosen: IDOK, IDCANCEL, IDYES or
// IDNO. Escape and the close box count as Cancel, or as OK or No when there is no Cancel.
int showMessageBox(HWND owner, const MessageRequest& request);

// The same box with buttons of its own instead of the request's, left to right, each as wide as
// its text needs, `defaultId` the default one. Returns the id chosen; Escape and the close box
// count as the choice with IDCANCEL, or as the last one when there is none.
int showChoiceBox(HWND owner, const MessageRequest& request,
                  const std::vector<MessageChoice>& choices, int defaultId);

// Control identifiers inside the box, for tests.
inline constexpr int kMessageTextId = 0xFFFF;
inline constexpr int kMessageIconId = 0x0014;

}  // namespace ramulet::app
