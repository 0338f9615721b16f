// The one owner of Win32 handles, for every layer of the program (Windows only): a move-only
// std::unique_ptr whose type names the one function that may release the handle. The window
// program and the tree box name their own handle kinds on top of it.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace ramulet {

template <auto Close>
struct Closer {
    template <class H>
    void operator()(H handle) const noexcept {
        Close(handle);
    }
};

// Owns a handle of type Handle and releases it with Close.
template <class Handle, auto Close>
using Owned = std::unique_ptr<std::remove_pointer_t<Handle>, Closer<Close>>;

// A kernel handle (file, event, process, thread); never INVALID_HANDLE_VALUE.
using UniqueHandle = Owned<HANDLE, &CloseHandle>;

}  // namespace ramulet
