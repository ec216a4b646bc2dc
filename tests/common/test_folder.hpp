/*
 * Supplies the file tests' fixtures: TempFolder makes a uniquely named folder under the system
 * temporary directory and deletes it with its contents when destroyed, WriteBytes and ReadBytes
 * move whole files in binary mode, and FaultyFiles passes every FileAccess call to RealFiles while
 * injecting faults. A test sets FaultyFiles' public fields before running the code under test. The
 * read and write limits and failClose are taken when a file is opened or created, so changing them
 * later only affects later opens. freeSpace and cannotCreateFolder are read on every call.
 */
#pragma once
// Helpers of the file tests: a fresh temporary folder per test, whole-file reads and writes, a
// file system whose disk fills up, whose reads fail or whose free space is chosen.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "common/converter.hpp"

namespace testfiles {

class TempFolder {
  public:
    // The steady-clock count plus a process-wide atomic counter keeps names distinct even when two
    // folders are made in the same clock tick. create_directories without an error_code throws if
    // the folder cannot be made.
    TempFolder() {
        static std::atomic<unsigned> counter{0};
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() /
                ("gw-files-" + std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    // The error_code overload swallows a failing removal instead of throwing from a destructor.
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    // Copies would both delete the same folder, so copying is disabled.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// trunc replaces any earlier content and binary keeps "\r\n" exactly as given. The fatal assertion
// returns only from this helper, so the calling test carries on after a failed write.
inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A missing or unreadable file yields an empty string, because the failed stream produces no
// characters.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The real file system with faults put in on demand.
class FaultyFiles final : public common::FileAccess {
  public:
    // When unset, writes pass straight through; when set to N, at most N bytes in total reach the
    // file across all writes to one sink.
    std::optional<std::uintmax_t> writableBytes;  // the disk is full after this many bytes
    bool failClose = false;
    // If both this and endAfterBytes are set, this one wins and endAfterBytes is ignored.
    std::optional<std::uintmax_t> readableBytes;  // reading fails after this many bytes
    std::optional<std::uintmax_t> endAfterBytes;  // the source ends early, cut by someone else
    std::optional<std::uintmax_t> freeSpace;      // reported free space
    bool cannotCreateFolder = false;

    // The real file is opened first, so bad paths fail with genuine errors. For example,
    // readableBytes=10 gives ten bytes and then -1, while endAfterBytes=10 gives ten bytes and
    // then 0, a clean early end.
    std::unique_ptr<common::ByteSource> OpenSource(const std::filesystem::path& path,
                                                   std::error_code& error) const override {
        auto real = common::RealFiles().OpenSource(path, error);
        if (!real || (!readableBytes && !endAfterBytes)) return real;
        return std::make_unique<FailingSource>(
            std::move(real), readableBytes ? *readableBytes : *endAfterBytes, !readableBytes);
    }
    // Every created sink is wrapped, even when no write limit or close failure is set.
    std::unique_ptr<common::ByteSink> CreateNew(const std::filesystem::path& path,
                                                std::error_code& error) const override {
        auto real = common::RealFiles().CreateNew(path, error);
        if (!real) return real;
        return std::make_unique<FailingSink>(std::move(real), writableBytes, failClose);
    }
    bool RenameNew(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::error_code& error) const override {
        return common::RealFiles().RenameNew(from, to, error);
    }
    bool Exists(const std::filesystem::path& path) const override {
        return common::RealFiles().Exists(path);
    }
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path) const override {
        return common::RealFiles().FileSize(path);
    }
    std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path& folder) const override {
        // A set value replaces the real query entirely.
        if (freeSpace) return freeSpace;
        return common::RealFiles().FreeSpace(folder);
    }
    bool Remove(const std::filesystem::path& path) const override {
        return common::RealFiles().Remove(path);
    }
    bool CreateFolder(const std::filesystem::path& path, std::error_code& error) const override {
        // Fails before touching the disk, so nothing is created.
        if (cannotCreateFolder) {
            error = std::make_error_code(std::errc::permission_denied);
            return false;
        }
        return common::RealFiles().CreateFolder(path, error);
    }
    bool RemoveEmptyFolder(const std::filesystem::path& path) const override {
        return common::RealFiles().RemoveEmptyFolder(path);
    }

  private:
    class FailingSource final : public common::ByteSource {
      public:
        FailingSource(std::unique_ptr<common::ByteSource> real, std::uintmax_t readable,
                      bool endsQuietly)
            : real_(std::move(real)), left_(readable), endsQuietly_(endsQuietly) {}
        // For example, with left_=5 and size=8, at most 5 bytes are read. Once left_ reaches 0,
        // every later call fails or ends without calling the real source. Counts of zero or less
        // pass through without reducing left_.
        std::ptrdiff_t Read(char* buffer, std::size_t size) override {
            if (left_ == 0) return endsQuietly_ ? 0 : -1;
            const std::ptrdiff_t count = real_->Read(
                buffer, static_cast<std::size_t>(std::min<std::uintmax_t>(size, left_)));
            if (count > 0) left_ -= static_cast<std::uintmax_t>(count);
            return count;
        }
        // Always reports io_error, whatever the real source failed with.
        std::error_code Error() const override { return std::make_error_code(std::errc::io_error); }

      private:
        std::unique_ptr<common::ByteSource> real_;
        std::uintmax_t left_;
        bool endsQuietly_;
    };

    class FailingSink final : public common::ByteSink {
      public:
        FailingSink(std::unique_ptr<common::ByteSink> real, std::optional<std::uintmax_t> writable,
                    bool failClose)
            : real_(std::move(real)), left_(writable), failClose_(failClose) {}
        // For example, with left_=4 and a 10-byte write, 4 bytes reach the file, left_ becomes 0
        // and the call returns false. Later writes pass zero bytes on and fail.
        bool Write(const char* data, std::size_t size) override {
            if (!left_) return real_->Write(data, size);
            // What still fits reaches the file, as on a disk that fills up.
            const std::size_t fits =
                static_cast<std::size_t>(std::min<std::uintmax_t>(size, *left_));
            const bool written = real_->Write(data, fits);
            *left_ -= fits;
            return written && fits == size;
        }
        // The real Close runs first, so the file is still closed when failClose turns the result
        // into a failure.
        bool Close() override { return real_->Close() && !failClose_; }
        std::error_code Error() const override {
            return std::make_error_code(std::errc::no_space_on_device);
        }

      private:
        std::unique_ptr<common::ByteSink> real_;
        std::optional<std::uintmax_t> left_;
        bool failClose_;
    };
};

}  // namespace testfiles
