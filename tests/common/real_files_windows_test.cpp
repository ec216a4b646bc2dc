// The Windows file layer on real files (run under wine in CI): wide Cyrillic names, targets that
// never replace a taken name, hidden temporary files, sources that are not files, and reasons as
// Windows states them with the portable meaning the run checks.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/converter.hpp"
#include "common/file_access.hpp"
#include "test_folder.hpp"

namespace {

using testfiles::ReadBytes;
using testfiles::TempFolder;
using testfiles::WriteBytes;

// Line transform handed to ConvertFileLines: it copies each line unchanged and reports success, so
// any difference between source and target comes from the file layer, not the conversion.
bool CopyLine(std::string_view line, std::string& out) {
    out.assign(line);
    return true;
}

// Returns the raw Windows attribute bits for a wide path; the tests below only look at
// FILE_ATTRIBUTE_HIDDEN in the result.
DWORD Attributes(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

// UTF-8 text maps to exactly the same wide native name and back again; forward slashes survive the
// round trip untouched, and empty text gives an empty path.
TEST(WindowsPaths, UtfEightTextAndWideNamesAreTheSameName) {
    const std::string text = "Съёмка 2026\\пункты №1.txt";
    const std::filesystem::path path = common::PathFromText(text);
    EXPECT_EQ(path.native(), std::wstring(L"Съёмка 2026\\пункты №1.txt"));
    EXPECT_EQ(common::PathText(path), text);
    EXPECT_EQ(common::PathText(common::PathFromText("D:/a/b.txt")), "D:/a/b.txt");
    EXPECT_TRUE(common::PathFromText("").empty());
}

// The Cyrillic names go through PathFromText so the UTF-8 literals become wide names, and both the
// folder and the file name are non-ASCII.
TEST(WindowsFiles, ConvertsBetweenCyrillicFoldersAndNeverReplacesATakenName) {
    const TempFolder folder;
    const std::filesystem::path survey = folder.path() / common::PathFromText("Съёмка 2026");
    std::filesystem::create_directories(survey / "RECALC");
    const std::filesystem::path source = survey / common::PathFromText("пункты.txt");
    const std::filesystem::path target = survey / "RECALC" / common::PathFromText("пункты.txt");
    WriteBytes(source, "p1,55,37\r\np2,56,38\r\n");

    common::ConvertJob job;
    job.Source = source;
    job.Target = target;
    const common::ConvertResult created = common::ConvertFileLines(job, CopyLine);
    ASSERT_EQ(created.Outcome, common::ConvertOutcome::Created) << created.message << created.Cause;
    EXPECT_EQ(ReadBytes(target), "p1,55,37\r\np2,56,38\r\n");
    // The finished file is an ordinary one: the hidden mark of its temporary name is gone.
    EXPECT_EQ(Attributes(target) & FILE_ATTRIBUTE_HIDDEN, 0u);

    // A second run onto the same name: refused, the earlier result untouched.
    WriteBytes(source, "other\r\n");
    // The source now holds different bytes, so a second run that wrote anything would show up in
    // the target; the refusal's cause must name the target path.
    const common::ConvertResult taken = common::ConvertFileLines(job, CopyLine);
    EXPECT_EQ(taken.Outcome, common::ConvertOutcome::FileFailed);
    EXPECT_NE(taken.Cause.find(common::PathText(target)), std::string::npos) << taken.Cause;
    EXPECT_EQ(ReadBytes(target), "p1,55,37\r\np2,56,38\r\n");
    // Only the first run's target should remain in RECALC, so a temporary left behind by the
    // refused run would push the count above one.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(target.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left beside it
}

// Checks one at a time the primitives a conversion relies on: exclusive creation of a hidden file,
// a rename that refuses a taken name, and the same rename once the name is free.
TEST(WindowsFiles, TargetsAreCreatedHiddenAndExclusivelyAndRenamedWithoutReplacing) {
    const TempFolder folder;
    const common::FileAccess& files = common::RealFiles();
    const std::filesystem::path part = folder / ".a.txt.part-000000";
    const std::filesystem::path name = folder / "a.txt";
    std::error_code error;
    auto sink = files.CreateNew(part, error);
    ASSERT_TRUE(sink) << error.message();
    EXPECT_NE(Attributes(part) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(sink->Write("x\r\n", 3));
    ASSERT_TRUE(sink->Close()) << sink->Error().message();

    // The first sink is already closed, yet creating the same name again still fails with
    // file_exists, so creation is exclusive and not merely guarded while a handle is open.
    std::error_code again;
    EXPECT_FALSE(files.CreateNew(part, again));
    EXPECT_EQ(again, std::errc::file_exists) << again.message();

    // A refused RenameNew must leave both files: the taken name keeps "earlier" and the part file
    // still exists.
    WriteBytes(name, "earlier");
    std::error_code renamed;
    EXPECT_FALSE(files.RenameNew(part, name, renamed));
    EXPECT_EQ(renamed, std::errc::file_exists) << renamed.message();
    EXPECT_EQ(ReadBytes(name), "earlier");
    EXPECT_TRUE(files.Exists(part));

    // After the blocking file is removed, the same rename succeeds; the size of 3 matches the
    // three bytes written to the sink.
    ASSERT_TRUE(files.Remove(name));
    ASSERT_TRUE(files.RenameNew(part, name, renamed)) << renamed.message();
    EXPECT_FALSE(files.Exists(part));
    EXPECT_EQ(ReadBytes(name), "x\r\n");
    EXPECT_EQ(files.FileSize(name), std::optional<std::uintmax_t>(3));
    EXPECT_TRUE(files.FreeSpace(folder.path()).has_value());
}

// Each case is checked against the portable error condition rather than the raw Windows code, so
// one expectation covers whatever code Windows reports.
TEST(WindowsFiles, SourcesThatAreNotFilesAreRefusedWithTheirReason) {
    const TempFolder folder;
    const common::FileAccess& files = common::RealFiles();
    const struct {
        const char* what;
        std::filesystem::path source;
        std::error_condition meaning;
    } cases[] = {
        {"absent", folder / "absent.txt", std::errc::no_such_file_or_directory},
        {"absent folder", folder / "missing" / "a.txt", std::errc::no_such_file_or_directory},
        {"a folder", folder.path(), std::errc::is_a_directory},
        // A device would never end or block the run.
        {"the NUL device", "NUL",
         common::MakeError(common::FileError::NotRegularFile).default_error_condition()},
    };
    for (const auto& c : cases) {
        std::error_code error;
        EXPECT_FALSE(files.OpenSource(c.source, error)) << c.what;
        EXPECT_EQ(error.default_error_condition(), c.meaning) << c.what << ": " << error.message();
        // Windows' own words, without the line break its messages end with.
        const std::string cause = common::FileCause(c.source, error);
        EXPECT_EQ(cause.rfind(common::PathText(c.source) + ": ", 0), 0u) << cause;
        EXPECT_GT(cause.size(), common::PathText(c.source).size() + 2) << c.what;
        EXPECT_EQ(cause.find('\n'), std::string::npos) << cause;
    }
}

// Creating an existing folder is refused with file_exists, and removal works only on an empty
// folder through RemoveEmptyFolder.
TEST(WindowsFiles, FoldersAreCreatedOnceAndRemovedOnlyWhileEmpty) {
    const TempFolder folder;
    const common::FileAccess& files = common::RealFiles();
    const std::filesystem::path recalc = folder / "RECALC";
    std::error_code error;
    ASSERT_TRUE(files.CreateFolder(recalc, error)) << error.message();
    EXPECT_FALSE(files.CreateFolder(recalc, error));
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    WriteBytes(recalc / "a.txt", "a");
    EXPECT_FALSE(files.RemoveEmptyFolder(recalc));
    ASSERT_TRUE(files.Remove(recalc / "a.txt"));
    EXPECT_FALSE(files.Remove(recalc));  // a folder is never removed as a file
    EXPECT_TRUE(files.RemoveEmptyFolder(recalc));
    EXPECT_FALSE(files.Exists(recalc));
}

}  // namespace
