#pragma once

// The toolkit's result codes and the two paths that end the process.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

enum class Error : int {
    None = 0,
    NoSkinDescription = 1,
    NoSkinData = 2,
    OutOfMemory = 3,
    GraphicsMode = 4,
    FileNotFound = 5,
    WrongIndex = 6,
    FontLibrary = 7,
};

// The fixed message of a result code; codes outside 0..7 share one message.
const char* ErrorMessage(int code);
inline const char* ErrorMessage(Error code)
{
    return ErrorMessage(static_cast<int>(code));
}

// Shows the code's message and ends the process with status 1.
[[noreturn]] void ReportError(int code);
[[noreturn]] inline void ReportError(Error code)
{
    ReportError(static_cast<int>(code));
}

// Leaves graphics mode, shows the text and ends the process with status 1.
// The text always reaches standard error; Allegro's message box is shown as
// well unless the environment variable TESSARY_NO_MESSAGE_BOX is set (on X
// the box waits for a click, which nobody gives in a headless run).
[[noreturn]] void ShowFatalMessage(const char* text);

// Ends the process when an allocation the toolkit cannot do without failed.
[[noreturn]] void OnOutOfMemory();

// Returns p, or ends the process through OnOutOfMemory when p is null.
template <class T>
T* Checked(T* p)
{
    if (!p) OnOutOfMemory();
    return p;
}

// A new T made from args, owned by the caller; ends the process through
// OnOutOfMemory when there is no memory for it.
template <class T, class... Args>
std::unique_ptr<T> NewChecked(Args&&... args)
{
    std::unique_ptr<T> made(new (std::nothrow) T(std::forward<Args>(args)...));
    if (!made) OnOutOfMemory();
    return made;
}

// An array of count value-initialised Ts, the same way.
template <class T>
std::unique_ptr<T[]> NewCheckedArray(std::size_t count)
{
    std::unique_ptr<T[]> made(new (std::nothrow) T[count]());
    if (!made) OnOutOfMemory();
    return made;
}
