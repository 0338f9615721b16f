/*
 * Asks for one line of text in a modal dialog built from an in-memory template: a prompt, an edit
 * box, and OK and Cancel buttons. askText passes a PromptState through lParam. promptProc stores
 * it, fills the edit with the request's initial text and focuses it, and on OK copies the edit's
 * text into the state before ending. askText then returns that answer, or nothing when the box
 * ends any other way. passwordRequest supplies the password title and prompt with an empty initial
 * text.
 */
#include "app/password_dialog.h"

#include "app/dialog_template.h"
#include "app/ui_texts.h"

namespace ramulet::app {

namespace {

struct PromptState {
    const TextPromptRequest* request;  // not owned
    std::wstring answer;
};

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra unit leaves room for the terminating NUL. The string is then cut to the count
    // actually copied, so a failed read gives an empty text.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

INT_PTR CALLBACK promptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: {
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            const auto* state = reinterpret_cast<PromptState*>(lParam);
            SetDlgItemTextW(dialog, kPromptEditId, state->request->initialText.c_str());
            SetFocus(GetDlgItem(dialog, kPromptEditId));
            return FALSE;  // the focus is set
        }
        case WM_COMMAND:
            // The edit's text is read while the dialog still exists. Once it ends, askText has
            // only state.answer.
            if (LOWORD(wParam) == IDOK) {
                auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dialog, DWLP_USER));
                state->answer = windowText(GetDlgItem(dialog, kPromptEditId));
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

std::optional<std::wstring> askText(HWND owner, const TextPromptRequest& request) {
    // Dialog units: about 4 per character across and 8 per line down.
    DialogTemplate layout(request.title, 200, 70);
    layout.addItem(DialogItemClass::kStatic, kPromptTextId, SS_LEFT, 8, 8, 184, 10, request.prompt);
    layout.addItem(DialogItemClass::kEdit, kPromptEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                   8, 22, 184, 13, L"");
    layout.addItem(DialogItemClass::kButton, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 46, 50, 15,
                   ui::kOk);
    layout.addItem(DialogItemClass::kButton, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 142, 46, 50, 15,
                   ui::kCancel);

    PromptState state{&request, {}};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), layout.get(), owner,
                                                   &promptProc, reinterpret_cast<LPARAM>(&state));
    // Cancel, Escape, the close box and a failure to create the dialog (−1) all give nullopt.
    if (result != IDOK)
        return std::nullopt;
    return state.answer;
}

TextPromptRequest passwordRequest() {
    return {ui::kPasswordTitle, ui::kPasswordPrompt, L""};
}

}  // namespace ramulet::app
