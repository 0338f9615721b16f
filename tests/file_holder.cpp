// A small program that holds a file open as an editor, a virus scanner or a backup program
// does: for reading, letting others read and write it but not delete or rename it. It signals
// the named event given after the file once the file is held, then holds it until it is ended.
//
//   file_holder.exe <file> <event name>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (held == nullptr)
        return 1;
    SetEvent(held);
    CloseHandle(held);
    Sleep(INFINITE);
    CloseHandle(file);
    return 0;
}
