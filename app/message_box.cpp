/*
 * Builds modal boxes from an in-memory dialog template instead of the system's MessageBox.
 * showMessageBox and showChoiceBox fill a BoxState with the buttons, the default id and what
 * cancelling means, and showBox turns it into a template whose controls all start at 1×1. The
 * state's address travels as the dialog's lParam. boxProc keeps it in DWLP_USER, and on
 * WM_INITDIALOG layOut measures the text and labels in the dialog's font, places every control,
 * centres the window and beeps. Clicks end the dialog with a button id, and IDCANCEL is translated
 * to the state's cancelId.
 */
#include "app/message_box.h"

#include <algorithm>
#include <vector>

#include "app/dialog_template.h"
#include "app/ui_font.h"
#include "app/ui_texts.h"

namespace ramulet::app {

namespace {

// Pixels at 96 DPI.
constexpr int kMargin = 12;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
// Added on each side of a button's label when the label is wider than the standard button.
constexpr int kButtonPadding = 10;
// Text wider than this is wrapped at this width instead of widening the box.
constexpr int kMaxTextWidth = 480;

struct BoxButton {
    int id;
    std::wstring text;
};

// Buttons are listed left to right. kOk, and any value not named here, gives the single OK button.
std::vector<BoxButton> buttonsOf(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kOkCancel:
            return {{IDOK, ui::kOk}, {IDCANCEL, ui::kCancel}};
        case MessageButtons::kYesNo:
            return {{IDYES, ui::kYes}, {IDNO, ui::kNo}};
        case MessageButtons::kOk:
            break;
    }
    return {{IDOK, ui::kOk}};
}

// What Escape and the close box (which send IDCANCEL) mean.
int cancelMeaning(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::kOk:
            return IDOK;
        case MessageButtons::kYesNo:
            return IDNO;
        case MessageButtons::kOkCancel:
            break;
    }
    return IDCANCEL;
}

// The kError case and anything unlisted both fall to the error icon. soundOf below makes the same
// choice for the sound.
LPCWSTR iconOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kQuestion:
            return IDI_QUESTION;
        case MessageIcon::kWarning:
            return IDI_WARNING;
        case MessageIcon::kInformation:
            return IDI_INFORMATION;
        case MessageIcon::kError:
            break;
    }
    return IDI_ERROR;
}

UINT soundOf(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kQuestion:
            return MB_ICONQUESTION;
        case MessageIcon::kWarning:
            return MB_ICONWARNING;
        case MessageIcon::kInformation:
            return MB_ICONINFORMATION;
        case MessageIcon::kError:
            break;
    }
    return MB_ICONERROR;
}

// The text's extent in the dialog's font: its own lines, or wrapped when one is too wide.
SIZE measureText(HWND dialog, const std::wstring& text, int maxWidth, bool& wrapped) {
    const HDC dc = GetDC(dialog);
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    constexpr UINT kFlags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT;
    // The first pass has no word break, so DT_CALCRECT widens the rectangle to the longest line.
    // Only when that exceeds maxWidth is a second, breaking pass made at maxWidth to get the
    // wrapped height.
    RECT rect{0, 0, maxWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kFlags);
    wrapped = rect.right > maxWidth;
    if (wrapped) {
        rect = RECT{0, 0, maxWidth, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  kFlags | DT_WORDBREAK | DT_EDITCONTROL);
    }
    // The old font is put back before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    // A single word longer than maxWidth can still leave rect.right beyond it, so the width is
    // capped.
    return {std::min<LONG>(rect.right, maxWidth), rect.bottom};
}

// Centred over the owner when it is shown, else on the screen; kept inside the work area.
POINT placeFor(HWND owner, SIZE frame) {
    RECT area{};
    // An owner that is missing, hidden or minimized is not centred over. The box then goes to the
    // middle of the primary monitor's work area.
    const bool overOwner = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
    if (overOwner)
        GetWindowRect(owner, &area);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR screen = overOwner ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                      : MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    GetMonitorInfoW(screen, &monitor);
    if (!overOwner)
        area = monitor.rcWork;
    // For example, an owner spanning x 100 to 900 and a frame 400 wide gives x = 100 + (800 − 400)
    // / 2 = 300.
    POINT place{area.left + (area.right - area.left - frame.cx) / 2,
                area.top + (area.bottom - area.top - frame.cy) / 2};
    const RECT& work = monitor.rcWork;
    // The inner min pulls a frame that overhangs the right or bottom edge back in. The outer max
    // applies last, so a frame larger than the work area lines up with its left or top edge.
    place.x = std::max(work.left, std::min(place.x, work.right - frame.cx));
    place.y = std::max(work.top, std::min(place.y, work.bottom - frame.cy));
    return place;
}

// Lives on the stack of showBox's caller for the whole modal loop. boxProc reaches it through
// DWLP_USER.
struct BoxState {
    HWND owner;
    const MessageRequest* request;  // not owned
    std::vector<BoxButton> buttons;
    // This button gets BS_DEFPUSHBUTTON, DM_SETDEFID and the initial focus.
    int defaultId;
    int cancelId;  // what Escape and the close box mean
};

void layOut(HWND dialog, const BoxState& state) {
    const MessageRequest& request = *state.request;
    // px turns the 96-DPI constants above into pixels at the screen's DPI.
    const int dpi = screenDpi();
    const auto px = [dpi](int pixels) { return scaled(pixels, dpi); };

    const HICON icon = LoadIconW(nullptr, iconOf(request.icon));
    SendDlgItemMessageW(dialog, kMessageIconId, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
    const SIZE iconSize{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};

    bool wrapped = false;
    const SIZE text = measureText(dialog, request.text, px(kMaxTextWidth), wrapped);
    const HWND textControl = GetDlgItem(dialog, kMessageTextId);
    // A wrapped text's static gets SS_EDITCONTROL, so it breaks lines as the measuring pass with
    // DT_EDITCONTROL did and the measured height fits.
    if (wrapped)
        SetWindowLongW(textControl, GWL_STYLE,
                       GetWindowLongW(textControl, GWL_STYLE) | SS_EDITCONTROL);

    const std::vector<BoxButton>& buttons = state.buttons;
    // A button is as wide as the system's, or as its text needs.
    std::vector<int> widths;
    int buttonsWidth = 0;
    for (const BoxButton& button : buttons) {
        bool unused = false;
        const SIZE label = measureText(dialog, button.text, px(kMaxTextWidth), unused);
        // At 96 DPI, a label 80 pixels wide needs 80 + 2 × 10 = 100, which beats 75, so that
        // button is 100 wide.
        widths.push_back(std::max<int>(px(kButtonWidth), label.cx + 2 * px(kButtonPadding)));
        // The gap is added only between buttons. Widths 75 and 100 give 75 + 8 + 100 = 183.
        buttonsWidth += widths.back() + (buttonsWidth == 0 ? 0 : px(kButtonGap));
    }
    // The content row is as tall as the taller of the icon and the text. The text is centred
    // vertically within it.
    const int contentHeight = std::max<int>(iconSize.cy, text.cy);
    const int clientWidth =
        px(kMargin) * 2 +
        std::max<int>(iconSize.cx + px(kIconGap) + static_cast<int>(text.cx), buttonsWidth);
    // Three margins: above the content, between it and the buttons, and below the buttons.
    const int clientHeight = px(kMargin) * 3 + contentHeight + px(kButtonHeight);

    SetWindowPos(GetDlgItem(dialog, kMessageIconId), nullptr, px(kMargin), px(kMargin), iconSize.cx,
                 iconSize.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(textControl, nullptr, px(kMargin) + iconSize.cx + px(kIconGap),
                 px(kMargin) + (contentHeight - text.cy) / 2, text.cx, text.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Buttons are aligned to the right edge. x steps from the left of the group by each width plus
    // the gap.
    int x = clientWidth - px(kMargin) - buttonsWidth;
    const int y = clientHeight - px(kMargin) - px(kButtonHeight);
    for (size_t i = 0; i < buttons.size(); ++i) {
        SetWindowPos(GetDlgItem(dialog, buttons[i].id), nullptr, x, y, widths[i], px(kButtonHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        x += widths[i] + px(kButtonGap);
    }

    RECT frame{0, 0, clientWidth, clientHeight};
    // The client size becomes the window size under the dialog's actual styles, with no menu,
    // before it is centred.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongW(dialog, GWL_EXSTYLE)));
    const SIZE frameSize{frame.right - frame.left, frame.bottom - frame.top};
    const POINT place = placeFor(state.owner, frameSize);
    SetWindowPos(dialog, nullptr, place.x, place.y, frameSize.cx, frameSize.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);

    // The first button is the default one, as in the system's boxes, unless another is named.
    SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(state.defaultId), 0);
    SetFocus(GetDlgItem(dialog, state.defaultId));
    // Beeps with the sound that matches the icon, as the system's boxes do.
    MessageBeep(soundOf(request.icon));
}

INT_PTR CALLBACK boxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // Stored first, so WM_COMMAND can find the state. Messages that arrive before this
            // read null, and the check below covers them.
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            layOut(dialog, *reinterpret_cast<const BoxState*>(lParam));
            return FALSE;  // the focus is set
        case WM_COMMAND: {
            const auto* state =
                reinterpret_cast<const BoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const int id = LOWORD(wParam);
            // Only button clicks count. Notifications from other controls are left to the default
            // handling.
            if (state == nullptr || HIWORD(wParam) != BN_CLICKED)
                return FALSE;
            // Escape and the close box arrive as IDCANCEL whether or not a Cancel button exists.
            // They end the box with cancelId, which is IDOK for a lone OK and IDNO for Yes/No.
            if (id == IDCANCEL) {
                EndDialog(dialog, state->cancelId);
                return TRUE;
            }
            // Any other id ends the box only if it belongs to one of this box's buttons.
            for (const BoxButton& button : state->buttons) {
                if (button.id == id) {
                    EndDialog(dialog, id);
                    return TRUE;
                }
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

int showBox(HWND owner, BoxState& state) {
    const MessageRequest& request = *state.request;
    // Places and sizes are worked out in pixels once the dialog has its font.
    DialogTemplate layout(request.title, 100, 50);
    // Each control starts at 0,0 with size 1×1. layOut moves and sizes them all in pixels during
    // WM_INITDIALOG.
    layout.addItem(DialogItemClass::kStatic, kMessageIconId, SS_ICON, 0, 0, 1, 1, L"");
    layout.addItem(DialogItemClass::kStatic, kMessageTextId, SS_LEFT | SS_NOPREFIX, 0, 0, 1, 1,
                   request.text);
    for (const BoxButton& button : state.buttons) {
        layout.addItem(
            DialogItemClass::kButton, button.id,
            (button.id == state.defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0, 0, 1,
            1, button.text);
    }
    const INT_PTR chosen = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner,
                                                   &boxProc, reinterpret_cast<LPARAM>(&state));
    // DialogBoxIndirectParamW returns −1 when the dialog cannot be made, and 0 for an invalid
    // owner. Both of these count as cancelling.
    return chosen > 0 ? static_cast<int>(chosen) : state.cancelId;
}

}  // namespace

int showMessageBox(HWND owner, const MessageRequest& request) {
    // The first button is the default one, as in the system's boxes.
    std::vector<BoxButton> buttons = buttonsOf(request.buttons);
    const int defaultId = buttons.front().id;
    // For example, kYesNo gives buttons Yes then No: IDYES is the default, and cancelling means
    // IDNO.
    BoxState state{owner, &request, std::move(buttons), defaultId, cancelMeaning(request.buttons)};
    return showBox(owner, state);
}

int showChoiceBox(HWND owner, const MessageRequest& request,
                  const std::vector<MessageChoice>& choices, int defaultId) {
    std::vector<BoxButton> buttons;
    // Cancelling means the last choice unless some choice is IDCANCEL. For example, choices IDYES,
    // IDNO and 7 give 7. With no choices, a lone OK is shown and cancelling gives IDCANCEL.
    int cancelId = choices.empty() ? IDCANCEL : choices.back().id;
    for (const MessageChoice& choice : choices) {
        buttons.push_back({choice.id, choice.text});
        if (choice.id == IDCANCEL)
            cancelId = IDCANCEL;
    }
    if (buttons.empty())
        buttons = buttonsOf(MessageButtons::kOk);
    BoxState state{owner, &request, std::move(buttons), defaultId, cancelId};
    return showBox(owner, state);
}

}  // namespace ramulet::app
