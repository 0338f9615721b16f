// A dialog template built in memory, for the program's own modal dialogs. Its font is the
// program's dialog face (a Chinese face where one is installed), so that every text the
// dialogs show has its glyphs, also on systems whose own dialog font has none.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace ramulet::app {

// The predefined control classes an item may use.
enum class DialogItemClass : WORD { kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082 };

class DialogTemplate {
  public:
    // Width and height in dialog units; the dialog is centred on the screen until it places
    // itself.
    DialogTemplate(const std::wstring& title, short width, short height);

    // Places and sizes in dialog units; WS_CHILD and WS_VISIBLE are added to the style.
    void addItem(DialogItemClass itemClass, int id, DWORD style, short x, short y, short cx,
                 short cy, const std::wstring& text);

    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

  private:
    template <class T>
    void append(const T& value);
    void appendText(const std::wstring& text);

    // The layout is a sequence of WORDs: the template header, then each item aligned to a
    // DWORD; texts are NUL-ended UTF-16.
    std::vector<WORD> words_;
};

}  // namespace ramulet::app
