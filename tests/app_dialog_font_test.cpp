// Every text the program's dialogs show can be read: the font each control of a dialog really
// uses has a glyph for every character of its text (GetGlyphIndicesW marks the missing ones),
// and for Chinese text that font is a Chinese face of its own, so that the dialogs do not rely
// on the fonts a system links behind its dialog font.
// Captions and menus are drawn by the system with its own fonts; those fonts, or the fonts
// linked behind them, must have the glyphs of the program's captions and menu entries.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs.h"
#include "app/message_box.h"
#include "app/open_dialog.h"
#include "app/password_dialog.h"
#include "app/ui_texts.h"
#include "app_test_support.h"

namespace ramulet::apptest {
namespace {

std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// The characters of `text` that `font` has no glyph for; control characters do not count.
std::wstring missingGlyphs(HFONT font, const std::wstring& text) {
    std::wstring shown;
    for (wchar_t unit : text)
        if (unit >= 0x20)
            shown.push_back(unit);
    if (shown.empty())
        return {};
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(
        dc, font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    std::vector<WORD> glyphs(shown.size());
    GetGlyphIndicesW(dc, shown.c_str(), static_cast<int>(shown.size()), glyphs.data(),
                     GGI_MARK_NONEXISTING_GLYPHS);
    SelectObject(dc, old);
    DeleteDC(dc);
    std::wstring missing;
    for (size_t i = 0; i < shown.size(); ++i)
        if (glyphs[i] == 0xFFFF)
            missing.push_back(shown[i]);
    return missing;
}

int CALLBACK noteChineseCoverage(const LOGFONTW*, const TEXTMETRICW* metrics, DWORD type,
                                 LPARAM covers) {
    // Bit 59 of the Unicode subsets a TrueType font declares: CJK Unified Ideographs.
    const auto& signature = reinterpret_cast<const NEWTEXTMETRICEXW*>(metrics)->ntmFontSig;
    if ((type & TRUETYPE_FONTTYPE) != 0 && (signature.fsUsb[1] & (1u << (59 - 32))) != 0)
        *reinterpret_cast<bool*>(covers) = true;
    return 1;
}

// Whether an installed font of this face has Chinese glyphs of its own, whatever fonts the
// system links behind it.
bool faceHasChinese(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    bool covers = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &noteChineseCoverage, reinterpret_cast<LPARAM>(&covers),
                        0);
    ReleaseDC(nullptr, screen);
    return covers;
}

std::wstring faceOf(HFONT font) {
    LOGFONTW description{};
    GetObjectW(font != nullptr ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT),
               sizeof description, &description);
    return description.lfFaceName;
}

// The texts a control shows: its own, the entries of a combo box, the items of a list view.
std::vector<std::wstring> textsOf(HWND control) {
    std::vector<std::wstring> texts{textOf(control)};
    const std::wstring kind = classOf(control);
    if (_wcsicmp(kind.c_str(), L"ComboBox") == 0) {
        const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            std::wstring entry(
                static_cast<size_t>(SendMessageW(control, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
            SendMessageW(control, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
            entry.resize(wcslen(entry.c_str()));
            texts.push_back(entry);
        }
    } else if (kind == WC_LISTVIEWW) {
        const auto count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t name[MAX_PATH] = {};
            LVITEMW item{};
            item.pszText = name;
            item.cchTextMax = MAX_PATH;
            SendMessageW(control, LVM_GETITEMTEXTW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item));
            texts.push_back(name);
        }
    }
    return texts;
}

BOOL CALLBACK noteControl(HWND control, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(control);
    return TRUE;
}

struct Finding {
    std::vector<std::wstring> shown;    // every text with characters beyond ASCII
    std::vector<std::wstring> missing;  // "face: text -> missing characters"
};

bool hasChinese(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0x2E80; });
}

Finding inspect(HWND dialog) {
    Finding finding;
    std::vector<HWND> controls;
    EnumChildWindows(dialog, &noteControl, reinterpret_cast<LPARAM>(&controls));
    for (HWND control : controls) {
        if (!IsWindowVisible(control))
            continue;
        const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
        for (const std::wstring& text : textsOf(control)) {
            if (std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; }))
                continue;
            finding.shown.push_back(text);
            const std::wstring missing = missingGlyphs(font, text);
            if (!missing.empty())
                finding.missing.push_back(faceOf(font) + L": " + text + L" -> " + missing);
            // Readable through the program's own choice of face, not only through fonts the
            // system happens to link behind its dialog font.
            else if (hasChinese(text) && !faceHasChinese(faceOf(font)))
                finding.missing.push_back(faceOf(font) + L": " + text + L" -> only through links");
        }
    }
    return finding;
}

BOOL CALLBACK noteDialog(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(window) && classOf(window) == L"#32770")
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

HWND shownDialog(const std::wstring& title) {
    std::vector<HWND> dialogs;
    EnumWindows(&noteDialog, reinterpret_cast<LPARAM>(&dialogs));
    for (HWND dialog : dialogs)
        if (textOf(dialog) == title)
            return dialog;
    return nullptr;
}

// Shows a modal dialog on this thread; a second thread waits for it, looks at it once its
// controls are filled, and closes it with Cancel.
Finding whileShown(const std::function<void()>& show, const std::wstring& title,
                   const std::wstring& mustShow) {
    Finding finding;
    std::atomic<bool> seen{false};
    std::thread inspector([&] {
        HWND dialog = nullptr;
        seen = waitUntil([&] {
            dialog = shownDialog(title);
            if (dialog == nullptr)
                return false;
            finding = inspect(dialog);
            // File dialogs fill their lists after they are shown.
            for (const std::wstring& text : finding.shown)
                if (text.find(mustShow) != std::wstring::npos)
                    return true;
            return false;
        });
        if (dialog != nullptr)
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    show();
    inspector.join();
    EXPECT_TRUE(seen) << "no dialog \"" << std::string(title.begin(), title.end())
                      << "\" showing the expected text";
    return finding;
}

std::string narrow(const std::vector<std::wstring>& texts) {
    std::string out;
    for (const std::wstring& text : texts) {
        const int size =
            WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, utf8.data(), size, nullptr, nullptr);
        utf8.resize(strlen(utf8.c_str()));
        out += utf8 + "\n";
    }
    return out;
}

TEST(app_dialog_font_test, message_boxes_show_their_chinese_texts) {
    const Finding error =
        whileShown([] { app::showErrorBox(nullptr, L"文件路径错误或文件不存在"); },
                   ui::kMessageTitle, L"文件路径错误或文件不存在");
    EXPECT_TRUE(error.missing.empty()) << narrow(error.missing);
    const Finding question =
        whileShown([] { app::askSaveBeforeClosing(nullptr, L"示例项目.e", false); },
                   ui::kMessageTitle, ui::kCloseQuestionBefore);
    EXPECT_TRUE(question.missing.empty()) << narrow(question.missing);
    const Finding replace = whileShown(
        [] {
            app::showMessageBox(nullptr, {std::wstring(L"C:\\项目\\示例.e") + ui::kReplaceQuestion,
                                          ui::kMessageTitle, app::MessageButtons::kYesNo,
                                          app::MessageIcon::kWarning});
        },
        ui::kMessageTitle, ui::kReplaceQuestion);
    EXPECT_TRUE(replace.missing.empty()) << narrow(replace.missing);
}

TEST(app_dialog_font_test, the_password_prompt_shows_its_chinese_texts) {
    const Finding prompt = whileShown([] { app::askText(nullptr, app::passwordRequest()); },
                                      ui::kPasswordTitle, ui::kPasswordPrompt);
    EXPECT_TRUE(prompt.missing.empty()) << narrow(prompt.missing);
}

TEST(app_dialog_font_test, file_dialogs_show_their_filters_and_chinese_file_names) {
    TempFolder temp;
    writeBytes(temp.file(L"示例项目.e"), Bytes{1});
    app::SaveFileRequest save = app::saveRequestBeside((temp.path() / L"示例项目.e").wstring());
    const Finding saving = whileShown([&] { app::askSaveFileName(nullptr, save); },
                                      ui::kSaveDialogTitle, L"易源码文件(*.e)");
    EXPECT_TRUE(saving.missing.empty()) << narrow(saving.missing);

    const app::OpenFileRequest open =
        app::sourceFileOpenRequest((temp.path() / L"示例项目.e").wstring());
    const Finding opening = whileShown([&] { app::askOpenFileName(nullptr, open); },
                                       ui::kOpenDialogTitle, L"易模块文件(*.ec)");
    EXPECT_TRUE(opening.missing.empty()) << narrow(opening.missing);
    // The file list, too, once it is filled.
    const Finding listed =
        whileShown([&] { app::askOpenFileName(nullptr, open); }, ui::kOpenDialogTitle, L"示例项目");
    EXPECT_TRUE(listed.missing.empty()) << narrow(listed.missing);
}

// The faces Windows draws a font's missing characters from: its SystemLink entries.
std::vector<std::wstring> linkedFaces(const std::wstring& face) {
    std::vector<std::wstring> faces;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                      L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink", 0,
                      KEY_READ, &key) != ERROR_SUCCESS)
        return faces;
    DWORD size = 0;
    if (RegQueryValueExW(key, face.c_str(), nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS) {
        std::wstring entries(size / sizeof(wchar_t) + 1, L'\0');
        RegQueryValueExW(key, face.c_str(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(entries.data()), &size);
        // "file,face" or "file" entries, each NUL-ended.
        for (const wchar_t* entry = entries.c_str(); *entry != L'\0'; entry += wcslen(entry) + 1) {
            const std::wstring line = entry;
            const size_t comma = line.find(L',');
            if (comma != std::wstring::npos)
                faces.push_back(line.substr(comma + 1));
        }
    }
    RegCloseKey(key);
    return faces;
}

TEST(app_dialog_font_test, captions_and_menus_are_drawn_with_glyphs_for_the_programs_texts) {
    const std::wstring texts = std::wstring(ui::kCaption) + ui::kMessageTitle +
                               ui::kSaveDialogTitle + ui::kOpenDialogTitle + ui::kPasswordTitle +
                               ui::kMenuMoveUp + ui::kMenuMoveDown + ui::kMenuUndo + ui::kMenuRedo +
                               ui::kMenuSave + ui::kMenuOpen + ui::kMenuMoveFirst +
                               ui::kMenuMoveLast + ui::kMenuSortByName + ui::kMenuSortByNameLength;
    std::wstring chinese;
    for (wchar_t unit : texts)
        if (unit >= 0x2E80)  // the CJK blocks and the full-width forms
            chinese.push_back(unit);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    for (const LOGFONTW& system :
         {metrics.lfCaptionFont, metrics.lfSmCaptionFont, metrics.lfMenuFont}) {
        SCOPED_TRACE(narrow({system.lfFaceName}));
        // A character is readable when the face has it or one of the faces linked behind it.
        std::wstring unreadable = chinese;
        std::vector<std::wstring> faces{system.lfFaceName};
        const std::vector<std::wstring> linked = linkedFaces(system.lfFaceName);
        faces.insert(faces.end(), linked.begin(), linked.end());
        for (const std::wstring& face : faces) {
            LOGFONTW description = system;
            wcsncpy(description.lfFaceName, face.c_str(), LF_FACESIZE - 1);
            const HFONT font = CreateFontIndirectW(&description);
            unreadable = missingGlyphs(font, unreadable);
            DeleteObject(font);
        }
        EXPECT_TRUE(unreadable.empty()) << narrow({unreadable});
    }
}

}  // namespace
}  // namespace ramulet::apptest
