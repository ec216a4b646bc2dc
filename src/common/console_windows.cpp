// The console of Windows: arguments from the wide command line turned into UTF-8, and the console
// window switched to UTF-8 output while a tool runs (cmd.exe and PowerShell then show the Russian
// messages as text whatever the console's own code page is).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <atomic>

#include "common/console.hpp"

namespace common {
namespace {

std::string Utf8Of(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

bool IsConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != 0;
}

std::atomic<unsigned> earlierOutputPage{0};

}  // namespace

std::vector<std::string> ToolArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        // Not expected; the narrow arguments are better than none.
        return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                        : std::vector<std::string>();
    }
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(Utf8Of(wide[i]));
    ::LocalFree(wide);
    return args;
}

bool StandardErrorIsTerminal() {
    // Not _isatty: it also says yes for NUL.
    return IsConsole(STD_ERROR_HANDLE);
}

ConsoleText::ConsoleText() {
    if (!IsConsole(STD_OUTPUT_HANDLE) && !IsConsole(STD_ERROR_HANDLE)) return;
    earlierOutputPage.store(::GetConsoleOutputCP());
    ::SetConsoleOutputCP(CP_UTF8);
}

ConsoleText::~ConsoleText() {
    const unsigned earlier = earlierOutputPage.exchange(0);
    if (earlier != 0) ::SetConsoleOutputCP(earlier);
}

}  // namespace common
