// The texts the window program shows, as UTF-16. Texts that come from the core (file messages,
// move reports, node texts) are GBK and are converted with code page 936 where they are shown.
#pragma once

#include "ramulet_version.h"

namespace ramulet::ui {

// The caption: the program name, the edition tag in parentheses (its number is the project's
// major and minor version), then the little figure.
inline constexpr wchar_t kCaption[] =
    L"Ramulet - 可视化拖动排序(重制版 " RAMULET_EDITION_TEXT L")╭(°A° `)╮";

inline constexpr wchar_t kRefreshCaption[] = L"刷新程序树\r\n\r\n(用来监测移动是否有问题)";
inline constexpr wchar_t kSortCaption[] = L"自动排序\r\n\r\n(文本长度排序)";

// Every status message is shown behind this prefix (the colon is the full-width one).
inline constexpr wchar_t kTipPrefix[] = L"Tip：";
// The start-up tip, followed by where to report problems.
inline constexpr wchar_t kStartupTip[] = L"树形框初始化完成，请拖入文件。";
inline constexpr wchar_t kContactNote[] = L"问题反馈：ramulet@users.noreply.example";

inline constexpr wchar_t kMessageTitle[] = L"信息：";
// Closing with something unsaved asks this around the file's name, with 保存 (the default),
// 不保存 and 取消; for a file deleted or renamed away, the second question says so.
inline constexpr wchar_t kCloseQuestionBefore[] = L"关闭前是否保存对“";
inline constexpr wchar_t kCloseQuestionAfter[] = L"”的更改？";
inline constexpr wchar_t kCloseGoneQuestionBefore[] = L"“";
inline constexpr wchar_t kCloseGoneQuestionAfter[] = L"”已被删除或移走，关闭前是否保存？";
inline constexpr wchar_t kSave[] = L"保存";
inline constexpr wchar_t kDontSave[] = L"不保存";

inline constexpr wchar_t kSaveDialogTitle[] = L"请选择要操作的易源码文件：";
// The filter pair "易源码文件(*.e)|*.e" as the dialog takes it: NUL-separated, NUL-NUL ended
// (the literal adds the final NUL).
inline constexpr wchar_t kSaveDialogFilter[] = L"易源码文件(*.e)\0*.e\0";
inline constexpr wchar_t kSaveDialogExtension[] = L"e";

inline constexpr wchar_t kPasswordTitle[] = L"请提供文件密码";
inline constexpr wchar_t kPasswordPrompt[] = L"请提供源文件密码";
inline constexpr wchar_t kOk[] = L"确定";
inline constexpr wchar_t kCancel[] = L"取消";
inline constexpr wchar_t kYes[] = L"是(&Y)";
inline constexpr wchar_t kNo[] = L"否(&N)";

// The save dialog asks this before it replaces a file: the file, then the question.
inline constexpr wchar_t kReplaceQuestion[] = L"已存在。\r\n要替换它吗？";
// Added to the question when the file replaced is the protected file that was opened.
inline constexpr wchar_t kLosesProtection[] =
    L"\r\n此文件有密码保护；保存的文件不加密码，替换后它不再受密码保护。";

// The open dialog: source files, module files, all files.
inline constexpr wchar_t kOpenDialogTitle[] = L"请选择要打开的易源码文件：";
inline constexpr wchar_t kOpenDialogFilter[] =
    L"易源码文件(*.e)\0*.e\0易模块文件(*.ec)\0*.ec\0所有文件(*.*)\0*.*\0";

// The tip after a load: the file, then how many program items the tree shows.
inline constexpr wchar_t kLoadedTip[] = L"已载入“";
inline constexpr wchar_t kLoadedCount[] = L"”：";
inline constexpr wchar_t kLoadedItems[] = L" 个程序集、窗口程序集和类。";
// The tip after Ctrl+S wrote the file.
inline constexpr wchar_t kSavedTip[] = L"已保存：";

// Order files: the dialogs, what an export and an arrangement say, and where an order file that
// cannot be used is wrong (a line number; the fault's text comes from the table of texts the
// command line shares, tree/cli_texts.h).
inline constexpr wchar_t kOrderFileSuffix[] = L".order.txt";
inline constexpr wchar_t kExportOrderTitle[] = L"导出顺序文件";
inline constexpr wchar_t kArrangeByOrderTitle[] = L"选择顺序文件";
inline constexpr wchar_t kOrderFileFilter[] =
    L"顺序文件(*.order.txt)\0*.order.txt\0文本文件(*.txt)\0*.txt\0所有文件(*.*)\0*.*\0";
inline constexpr wchar_t kOrderFileExtension[] = L"txt";
inline constexpr wchar_t kExportedOrderTip[] = L"已导出顺序文件：";
inline constexpr wchar_t kArrangedBefore[] = L"已按顺序文件排列，移动了 ";
inline constexpr wchar_t kArrangedAfter[] = L" 项。";
inline constexpr wchar_t kArrangedUnchanged[] = L"项目已是顺序文件里的顺序，没有变化。";
inline constexpr wchar_t kArrangedMissingBefore[] = L"顺序文件里有 ";
inline constexpr wchar_t kArrangedMissingAfter[] = L" 项在项目里找不到：";
inline constexpr wchar_t kArrangedMissingMore[] = L" 等";
inline constexpr wchar_t kArrangedItemSeparator[] = L"、";
inline constexpr wchar_t kArrangeRefusedBefore[] = L"不能按顺序文件排列 ";
inline constexpr wchar_t kArrangeRefusedAfter[] = L"：";
inline constexpr wchar_t kOrderFileUnreadable[] = L"无法读取顺序文件：";
inline constexpr wchar_t kOrderFileNotWritten[] = L"无法写出顺序文件：";
inline constexpr wchar_t kOrderFileFaulty[] = L"顺序文件有错误，没有做任何调整：";
inline constexpr wchar_t kOrderFileLineBefore[] = L"第 ";
inline constexpr wchar_t kOrderFileLineAfter[] = L" 行：";

// The caption shows the loaded file's name after the figure; this mark follows it while the
// order differs from the one last loaded or saved.
inline constexpr wchar_t kCaptionFileSeparator[] = L" - ";
inline constexpr wchar_t kModifiedMark[] = L"*";

// The tree's context menu: each entry with its shortcut.
inline constexpr wchar_t kMenuMoveUp[] = L"上移\tAlt+↑";
inline constexpr wchar_t kMenuMoveDown[] = L"下移\tAlt+↓";
inline constexpr wchar_t kMenuMoveFirst[] = L"移到最前\tAlt+Home";
inline constexpr wchar_t kMenuMoveLast[] = L"移到最后\tAlt+End";
inline constexpr wchar_t kMenuUndo[] = L"撤销\tCtrl+Z";
inline constexpr wchar_t kMenuRedo[] = L"重做\tCtrl+Y";
inline constexpr wchar_t kMenuSave[] = L"保存…\tCtrl+S";
inline constexpr wchar_t kMenuOpen[] = L"打开…\tCtrl+O";
inline constexpr wchar_t kMenuFind[] = L"查找…\tCtrl+F";
inline constexpr wchar_t kMenuExpandAll[] = L"全部展开";
inline constexpr wchar_t kMenuCollapseAll[] = L"全部折叠";
// On the root, a program item or a group node: the list under it sorted.
inline constexpr wchar_t kMenuSortByName[] = L"按名称排序";
inline constexpr wchar_t kMenuSortByNameLength[] = L"按名称长度排序";
// On the root: the order of every list written to an order file, or the project put into the
// order of one (main_window_order.cpp).
inline constexpr wchar_t kMenuExportOrder[] = L"导出顺序文件…";
inline constexpr wchar_t kMenuArrangeByOrder[] = L"按顺序文件排列…";
// The guide and the about box (help.cpp).
inline constexpr wchar_t kMenuGuide[] = L"使用说明\tF1";
inline constexpr wchar_t kMenuAbout[] = L"关于 Ramulet";
// Every entry the context menu can show; the guides describe each.
inline constexpr const wchar_t* kMenuEntries[] = {
    kMenuMoveUp,
    kMenuMoveDown,
    kMenuMoveFirst,
    kMenuMoveLast,
    kMenuUndo,
    kMenuRedo,
    kMenuSave,
    kMenuOpen,
    kMenuFind,
    kMenuExpandAll,
    kMenuCollapseAll,
    kMenuSortByName,
    kMenuSortByNameLength,
    kMenuExportOrder,
    kMenuArrangeByOrder,
    kMenuGuide,
    kMenuAbout,
};

// The user's guide beside the program, and what is said when it cannot be shown: the first
// line, the file, then the advice or the system's reason.
inline constexpr wchar_t kGuideFileName[] = L"使用说明.txt";
inline constexpr wchar_t kGuideMissing[] = L"找不到使用说明：";
inline constexpr wchar_t kGuideMissingAdvice[] =
    L"它应当与 ramulet.exe 在同一个文件夹里；请重新解压下载的压缩包。";
inline constexpr wchar_t kGuideNotOpened[] = L"无法打开使用说明：";
// The about box: the version and the build's bitness, then where the guide is.
inline constexpr wchar_t kAboutTitle[] = L"关于 Ramulet";
inline constexpr wchar_t kAboutVersion[] = L"Ramulet 版本";
inline constexpr wchar_t kAbout64Bit[] = L"64 位";
inline constexpr wchar_t kAbout32Bit[] = L"32 位";
inline constexpr wchar_t kAboutGuide[] = L"使用说明：";

// A failed write: the first line, then the file, then the system's reason.
inline constexpr wchar_t kSaveFailed[] = L"保存文件失败，文件未被改动：";
inline constexpr wchar_t kSaveRetry[] = L"请换一个位置再试，或在关闭窗口时选择“不保存”。";
// A save first keeps the file it replaces beside it; when that backup cannot be written, the
// file is not replaced: this line and the backup's name come before the system's reason.
inline constexpr wchar_t kBackupFailed[] = L"无法写入备份文件：";
inline constexpr wchar_t kErrorCode[] = L"错误代码";
// A file that another program holds open cannot be replaced: the first line, the file, then
// what to do. Retry is the default answer.
inline constexpr wchar_t kFileInUse[] = L"另一个程序正打开着这个文件，暂时无法替换它：";
inline constexpr wchar_t kFileInUseAdvice[] =
    L"文件未被改动。请在那个程序里关闭该文件后选择“重试”，或选择“另存为”保存到别处。";
inline constexpr wchar_t kRetry[] = L"重试";
inline constexpr wchar_t kSaveAs[] = L"另存为";

// The loaded file was changed on disk by another program since it was read: the first line,
// the file, then what each answer does. Cancel, which writes nothing, is the default answer.
inline constexpr wchar_t kChangedOnDisk[] = L"这个文件在载入后已被另一个程序改动：";
inline constexpr wchar_t kChangedOnDiskChoices[] =
    L"“重新载入并保留我的调整”：载入文件现在的内容，再按原意重做您尚未保存的调整"
    L"（以及您在这里保存过、文件却没有保留下来的调整），"
    L"每一步都能重做时才保存；否则不保存，窗口显示重做的结果，并列出未能重做的调整。\r\n"
    L"“覆盖”：在载入时读到的内容上保存您的调整，另一个程序所做的改动将会丢失。\r\n"
    L"“取消”：不写入任何内容。";
inline constexpr wchar_t kReloadAndKeep[] = L"重新载入并保留我的调整";
inline constexpr wchar_t kOverwrite[] = L"覆盖";
// The same change noticed while the window is open, with unsaved steps: the first line, the
// file, then what each answer does. Reloading is the default answer.
inline constexpr wchar_t kChangedWhileEditing[] =
    L"这个文件已被另一个程序改动，而您的调整尚未保存：";
inline constexpr wchar_t kChangedWhileEditingChoices[] =
    L"“重新载入并保留我的调整”：载入文件现在的内容，再按原意重做您尚未保存的调整"
    L"（以及您在这里保存过、文件却没有保留下来的调整），结果显示为尚未保存。\r\n"
    L"“保留我的版本”：窗口保持现状；保存时会再次询问。";
inline constexpr wchar_t kKeepMine[] = L"保留我的版本";
// Steps that could not be made again on the reloaded file: the first line, then one a line.
inline constexpr wchar_t kStepsLeftOut[] =
    L"文件已重新载入，以下调整未能重做，窗口显示的结果尚未保存：";
inline constexpr wchar_t kReplayedTip[] = L"文件已被另一个程序改动，已重新载入并重做您的调整：";
inline constexpr wchar_t kReplayedPartlyTip[] = L"文件已重新载入，部分调整未能重做，尚未保存：";

// Another program saved the file without the changes of order saved here: most likely the
// language's IDE, which holds the project as it was when it opened it and writes that copy back.
// The first line around how many steps the file lost, the file, the likely cause, then what
// each answer does. Making the steps again is the default answer; Esc keeps the file as it is.
inline constexpr wchar_t kOrderLostBefore[] = L"这个文件已被另一个程序保存，其中没有您的 ";
inline constexpr wchar_t kOrderLostAfter[] = L" 项顺序调整：";
inline constexpr wchar_t kOrderLostCause[] =
    L"最可能是易语言：它还打开着这个项目，保存时写回的仍是它在您调整之前载入的内容。";
inline constexpr wchar_t kOrderLostChoices[] =
    L"“重新应用我的调整”：在文件现在的内容上按原意重做这些调整，结果显示为尚未保存，"
    L"按一次 Ctrl+Z 即可全部撤销；现在还不会写入文件。\r\n"
    L"“保持现状”：保留文件现在的内容；文件以后再这样被改动时会再次询问。";
inline constexpr wchar_t kMakeAgain[] = L"重新应用我的调整";
inline constexpr wchar_t kKeepAsItIs[] = L"保持现状";
// The status bar until the question is asked, and after each answer; each followed by the
// file's name.
inline constexpr wchar_t kOrderLostTip[] =
    L"文件已被另一个程序保存，其中没有您的顺序调整，回到本窗口时会询问：";
inline constexpr wchar_t kMadeAgainTip[] = L"已重新应用您的顺序调整，尚未保存：";
inline constexpr wchar_t kKeptFileOrderTip[] = L"已保持文件现在的内容：";
// Undo and redo of the steps made again, which are one entry: the count between the two parts.
inline constexpr wchar_t kMadeAgainEntryBefore[] = L"重新应用的 ";
inline constexpr wchar_t kMadeAgainEntryAfter[] = L" 项顺序调整";

// Another program changed or removed the loaded file while the window shows it: what the status
// bar says, each followed by the file's name.
inline constexpr wchar_t kReloadedTip[] = L"文件已被另一个程序改动，已重新载入：";
inline constexpr wchar_t kChangedWhileEditingTip[] =
    L"文件已被另一个程序改动；您保留了自己的版本，保存时会询问如何处理：";
inline constexpr wchar_t kUnreadableTip[] =
    L"文件已被另一个程序改动，但暂时无法读取，仍显示之前的内容，稍后再看：";
inline constexpr wchar_t kNotLoadedTip[] =
    L"文件已被另一个程序改动，但未能载入，仍显示之前的内容：";
inline constexpr wchar_t kNeedPasswordTip[] =
    L"文件已被另一个程序改动，需要密码才能重新载入，回到本窗口时会询问：";
inline constexpr wchar_t kNotReplayableTip[] =
    L"文件已被另一个程序改动，但您的调整已无法按步骤重做，窗口保持现状：";
inline constexpr wchar_t kGoneTip[] = L"文件已被删除或移走，按 Ctrl+S 选择保存位置：";
// After the file's name in the caption while the file is no longer there.
inline constexpr wchar_t kGoneMark[] = L"（已删除或移走）";

// A failed drop while a file is loaded keeps that file; the tip says which one is still shown.
inline constexpr wchar_t kKeptLoadedFile[] = L"未能打开拖入的文件，仍显示：";

// The find box: its grey hint while empty, and what a search says. A found node's text follows
// the found texts; the searched text, in quotes, follows kFindNothing.
inline constexpr wchar_t kFindHint[] = L"查找（Enter、F3 下一个，Shift+F3 上一个，Esc 返回）";
inline constexpr wchar_t kFound[] = L"找到：";
inline constexpr wchar_t kFoundFromTop[] = L"已到末尾，从头继续，找到：";
inline constexpr wchar_t kFoundFromBottom[] = L"已到开头，从末尾继续，找到：";
inline constexpr wchar_t kFindNothing[] = L"没有找到";
// Ctrl+Enter in the find box: "已选中同一列表中含“TEXT”的 N 项。"
inline constexpr wchar_t kSelectedFoundBefore[] = L"已选中同一列表中含“";
inline constexpr wchar_t kSelectedFoundMiddle[] = L"”的 ";
inline constexpr wchar_t kSelectedFoundAfter[] = L" 项。";

}  // namespace ramulet::ui
