// The real file system behind FileAccess on Windows handles: wide names throughout (Cyrillic
// folders and files work whatever the system's code page), unbuffered reads and writes (the line
// reader and writer buffer a MiB at a time), sources that must be files on a disk, targets created
// exclusively under their hidden temporary name, flushed to the disk before they are named, and
// renamed without replacing anything. Failures carry the reason as Windows states it.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <atomic>
#include <string>
#include <system_error>

#include "common/cli_convert.hpp"
#include "common/file_access.hpp"

namespace common {
namespace {

// UTF-8 of `count` wide characters; an unpaired surrogate (a name no program can type) becomes
// U+FFFD rather than failing.
std::string Utf8Of(const wchar_t* text, int count) {
    if (count <= 0) return {};
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, count, utf8.data(), size, nullptr, nullptr);
    return utf8;
}

// The messages of Windows error codes in the language of the system, as its own programs show
// them, and their portable meaning for the checks of the run (a taken name, a full disk).
class WindowsErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "windows"; }
    std::string message(int value) const override {
        wchar_t* text = nullptr;
        const DWORD count = ::FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, static_cast<DWORD>(value), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::string message = count > 0 ? Utf8Of(text, static_cast<int>(count)) : std::string();
        if (text != nullptr) ::LocalFree(text);
        // Windows ends its messages with ".\r\n"; a cause stands inside brackets.
        while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                    message.back() == ' ' || message.back() == '.'))
            message.pop_back();
        return message.empty() ? "ошибка Windows " + std::to_string(value) : message;
    }
    std::error_condition default_error_condition(int value) const noexcept override {
        switch (value) {
            case ERROR_FILE_EXISTS:
            case ERROR_ALREADY_EXISTS:
                return std::errc::file_exists;
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND:
            case ERROR_INVALID_DRIVE:
                return std::errc::no_such_file_or_directory;
            case ERROR_ACCESS_DENIED:
            case ERROR_WRITE_PROTECT:
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
                return std::errc::permission_denied;
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                return std::errc::no_space_on_device;
            case ERROR_DIR_NOT_EMPTY:
                return std::errc::directory_not_empty;
            // A closed reader: ERROR_NO_DATA on Windows, ERROR_PIPE_NOT_CONNECTED under wine.
            case ERROR_BROKEN_PIPE:
            case ERROR_NO_DATA:
            case ERROR_PIPE_NOT_CONNECTED:
                return std::errc::broken_pipe;
            case ERROR_OPERATION_ABORTED:
                return std::errc::interrupted;
            default:
                return {value, *this};
        }
    }
};

std::error_code WindowsError(DWORD value) {
    static const WindowsErrorCategory category;
    return {static_cast<int>(value), category};
}

std::error_code LastError() {
    return WindowsError(::GetLastError());
}

std::wstring Wide(const std::filesystem::path& path) {
    return path.native();
}

// Reads a handle. A read that Ctrl-C interrupts (the console cancels it) fails once `stop` is set.
class HandleSource final : public ByteSource {
  public:
    HandleSource(HANDLE handle, bool owned, const std::atomic<bool>* stop = nullptr)
        : handle_(handle), owned_(owned), stop_(stop) {}
    ~HandleSource() override {
        if (owned_) ::CloseHandle(handle_);
    }
    HandleSource(const HandleSource&) = delete;
    HandleSource& operator=(const HandleSource&) = delete;

    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
            error_ = WindowsError(ERROR_INVALID_HANDLE);
            return -1;
        }
        for (;;) {
            // One call reads at most 1 GiB, well inside a DWORD.
            const DWORD wanted = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
            DWORD count = 0;
            if (::ReadFile(handle_, buffer, wanted, &count, nullptr)) {
                if (count == 0 && stop_ != nullptr && stop_->load()) break;
                return static_cast<std::ptrdiff_t>(count);
            }
            const DWORD reason = ::GetLastError();
            // A pipe whose writer is gone has simply ended.
            if (reason == ERROR_BROKEN_PIPE || reason == ERROR_HANDLE_EOF) return 0;
            if (reason == ERROR_OPERATION_ABORTED && (stop_ == nullptr || !stop_->load())) continue;
            error_ = WindowsError(reason);
            return -1;
        }
        error_ = WindowsError(ERROR_OPERATION_ABORTED);
        return -1;
    }
    std::error_code Error() const override { return error_; }

  private:
    HANDLE handle_;
    bool owned_;
    const std::atomic<bool>* stop_;
    std::error_code error_;
};

// Writes a handle. A file created here is flushed and closed by Close; the standard output is
// only handed what was written. Once `stop` is set a write fails, so that a stopped command ends.
class HandleSink final : public ByteSink {
  public:
    HandleSink(HANDLE handle, bool ownedFile, const std::atomic<bool>* stop = nullptr)
        : handle_(handle), owned_(ownedFile), stop_(stop) {}
    ~HandleSink() override {
        if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    HandleSink(const HandleSink&) = delete;
    HandleSink& operator=(const HandleSink&) = delete;

    bool Write(const char* data, std::size_t size) override {
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE)
            return Fail(WindowsError(ERROR_INVALID_HANDLE));
        while (size > 0) {
            if (stop_ != nullptr && stop_->load())
                return Fail(WindowsError(ERROR_OPERATION_ABORTED));
            const DWORD wanted = static_cast<DWORD>(size < (1u << 30) ? size : (1u << 30));
            DWORD count = 0;
            if (!::WriteFile(handle_, data, wanted, &count, nullptr)) return Fail(LastError());
            if (count == 0) return Fail(WindowsError(ERROR_WRITE_FAULT));
            data += count;
            size -= count;
        }
        return true;
    }
    bool Close() override {
        if (!owned_) return true;
        if (handle_ == INVALID_HANDLE_VALUE) return Fail(WindowsError(ERROR_INVALID_HANDLE));
        // On the disk before the file gets its name, so that a power cut cannot leave a short
        // file under it.
        const bool flushed = ::FlushFileBuffers(handle_) != 0;
        const std::error_code flushError = flushed ? std::error_code() : LastError();
        const bool closed = ::CloseHandle(handle_) != 0;
        const std::error_code closeError = closed ? std::error_code() : LastError();
        handle_ = INVALID_HANDLE_VALUE;
        if (!flushed) return Fail(flushError);
        if (!closed) return Fail(closeError);
        return true;
    }
    std::error_code Error() const override { return error_; }

  private:
    bool Fail(std::error_code error) {
        error_ = error;
        return false;
    }

    HANDLE handle_;
    bool owned_;
    const std::atomic<bool>* stop_;
    std::error_code error_;
};

class RealFileAccess final : public FileAccess {
  public:
    std::unique_ptr<ByteSource> OpenSource(const std::filesystem::path& path,
                                           std::error_code& error) const override {
        // Others may read and even rename the source meanwhile; the run only reads it.
        const HANDLE handle = ::CreateFileW(
            Wide(path).c_str(), GENERIC_READ,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = IsFolder(path) ? std::make_error_code(std::errc::is_a_directory) : LastError();
            return nullptr;
        }
        // What the handle is, not what the name was a moment ago: a device or a pipe
        // (CON, NUL, \\.\pipe\...) would block the run or never end.
        if (::GetFileType(handle) != FILE_TYPE_DISK) {
            ::CloseHandle(handle);
            error = MakeError(FileError::NotRegularFile);
            return nullptr;
        }
        return std::make_unique<HandleSource>(handle, true);
    }
    std::unique_ptr<ByteSink> CreateNew(const std::filesystem::path& path,
                                        std::error_code& error) const override {
        // Hidden while it is unfinished; RenameNew shows it under its own name.
        const HANDLE handle = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = LastError();
            return nullptr;
        }
        return std::make_unique<HandleSink>(handle, true);
    }
    bool RenameNew(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::error_code& error) const override {
        // Without MOVEFILE_REPLACE_EXISTING a taken name fails the move and changes nothing.
        // The hidden mark goes first: the finished file is an ordinary one.
        const DWORD attributes = ::GetFileAttributesW(Wide(from).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0)
            ::SetFileAttributesW(Wide(from).c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN});
        if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
            return true;
        error = LastError();
        return false;
    }
    bool Exists(const std::filesystem::path& path) const override {
        // The attributes of the entry itself: a link whose target is gone still has its name.
        return ::GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) const override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        if (!::GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data))
            return std::nullopt;
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
        return (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }
    std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& folder) const override {
        ULARGE_INTEGER available{};
        const std::wstring name = folder.empty() ? std::wstring(L".") : Wide(folder);
        if (!::GetDiskFreeSpaceExW(name.c_str(), &available, nullptr, nullptr)) return std::nullopt;
        return available.QuadPart;
    }
    bool Remove(const std::filesystem::path& path) const override {
        return ::DeleteFileW(Wide(path).c_str()) != 0;
    }
    bool CreateFolder(const std::filesystem::path& path, std::error_code& error) const override {
        if (::CreateDirectoryW(Wide(path).c_str(), nullptr)) return true;
        error = LastError();
        return false;
    }
    bool RemoveEmptyFolder(const std::filesystem::path& path) const override {
        return ::RemoveDirectoryW(Wide(path).c_str()) != 0;
    }

  private:
    static bool IsFolder(const std::filesystem::path& path) {
        const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES &&
               (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
};

}  // namespace

std::string PathText(const std::filesystem::path& path) {
    const std::wstring& name = path.native();
    return Utf8Of(name.data(), static_cast<int>(name.size()));
}

std::filesystem::path PathFromText(std::string_view text) {
    if (text.empty()) return {};
    const int count = static_cast<int>(text.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), count, nullptr, 0);
    if (size <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), count, wide.data(), size);
    return std::filesystem::path(wide);
}

const FileAccess& RealFiles() {
    static const RealFileAccess files;
    return files;
}

std::unique_ptr<ByteSource> StandardInput(const std::atomic<bool>* stop) {
    return std::make_unique<HandleSource>(::GetStdHandle(STD_INPUT_HANDLE), false, stop);
}

std::unique_ptr<ByteSink> StandardOutput(const std::atomic<bool>* stop) {
    return std::make_unique<HandleSink>(::GetStdHandle(STD_OUTPUT_HANDLE), false, stop);
}

}  // namespace common
