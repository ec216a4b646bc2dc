// The batch run: RECALC, the per-file loop, abort between files, log blocks and summary.

#include "common/batch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <type_traits>
#include <utility>
#include <vector>

#include "test_folder.hpp"

namespace {

using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Copies lines, refuses a line "bad".
common::ConvertResult CopyConverter(const common::ConvertJob& job) {
    // Returning false on "bad" makes a bad-line failure, reported with the line's number, as
    // "Ошибка в строке 2" for 2.txt.
    return common::ConvertFileLines(job, [](std::string_view line, std::string& out) {
        if (line == "bad") return false;
        out.append(line);
        return true;
    });
}

using Log = std::vector<std::string>;

// runActive is the flag the run raises in Start and lowers at its end; the tests read it and also
// clear it to abort.
class BatchRunTest : public ::testing::Test {
  protected:
    testfiles::TempFolder folder;
    bool runActive = false;

    // Full paths under the temporary folder; SelectFiles splits the common folder off again.
    common::FileSelection Select(const std::vector<std::string>& names) {
        std::vector<std::filesystem::path> chosen;
        for (const std::string& name : names)
            chosen.push_back(folder.path() / common::PathFromText(name));
        return common::SelectFiles(chosen);
    }
};

// A bad line fails only its own file: the run goes on to file 3 and Ok stays true. Output lines
// end in CRLF even where the source ends in LF or has no final newline, as "c" becomes "c\r\n".
TEST_F(BatchRunTest, ThreeFilesWithABadSecondOne) {
    WriteBytes(folder / "1.txt", "a\nb\n");
    WriteBytes(folder / "2.txt", "a\nbad\nc");
    WriteBytes(folder / "3.txt", "c");
    common::BatchRun run(Select({"1.txt", "2.txt", "3.txt"}), CopyConverter, "Сводка", runActive);
    run.RunToEnd();
    EXPECT_EQ(run.Log(), (Log{"Ошибка обработки - файл 2: 2.txt", "Ошибка в строке 2",
                              "Файл не создан.", "", "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********",
                              "Сводка", "", "Обработано     : 3 файлов",
                              "Создано           : 2 файлов", "Ошибок            : 1"}));
    EXPECT_EQ(run.Created(), 2u);
    EXPECT_EQ(run.Failures(), 1u);
    EXPECT_TRUE(run.Ok());
    EXPECT_FALSE(runActive);
    const std::filesystem::path recalc = folder / "RECALC";
    EXPECT_EQ(ReadBytes(recalc / "1.txt"), "a\r\nb\r\n");
    EXPECT_FALSE(std::filesystem::exists(recalc / "2.txt"));
    EXPECT_EQ(ReadBytes(recalc / "3.txt"), "c\r\n");
}

// A created file with warnings gets its own block and counts as created; a failed file's
// warnings are not shown, its failure is.
TEST_F(BatchRunTest, WarningsOfACreatedFileHaveTheirBlock) {
    for (const char* name : {"1.mp", "2.mp", "3.mp"}) WriteBytes(folder / name, "a\n");
    const common::FileConverter warnOnTwoFailThree = [](const common::ConvertJob& job) {
        common::ConvertResult result = CopyConverter(job);
        const std::string name = job.Source.filename().string();
        // 2.mp and 3.mp both return warnings; 3.mp also fails, so its warnings must not reach the
        // log.
        if (name != "1.mp") result.Warnings = {"первое", "второе"};
        if (name == "3.mp") {
            result.Outcome = common::ConvertOutcome::BadLine;
            result.message = "Ошибка в строке 1";
        }
        return result;
    };
    common::BatchRun run(Select({"1.mp", "2.mp", "3.mp"}), warnOnTwoFailThree, "Сводка", runActive);
    ASSERT_TRUE(run.Start());
    run.ConvertNextFile();
    EXPECT_TRUE(run.LastWarnings().empty());
    run.ConvertNextFile();
    EXPECT_EQ(run.LastFileName(), "2.mp");
    EXPECT_EQ(run.LastWarnings(), (Log{"первое", "второе"}));
    run.ConvertNextFile();
    // The failed third file shows no warnings, although its converter returned two.
    EXPECT_TRUE(run.LastWarnings().empty());
    run.Finish();
    EXPECT_EQ(run.Log(), (Log{"Предупреждение - файл 2: 2.mp", "первое", "второе", "",
                              "Ошибка обработки - файл 3: 3.mp", "Ошибка в строке 1",
                              "Файл не создан.", "", "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********",
                              "Сводка", "", "Обработано     : 3 файлов",
                              "Создано           : 2 файлов", "Ошибок            : 1"}));
}

// A RECALC already present refuses the run in Start: no file is queued, the log holds two lines,
// and the earlier file in RECALC keeps its bytes.
TEST_F(BatchRunTest, AnExistingRecalcCancelsTheRunWithoutTouchingAFile) {
    WriteBytes(folder / "1.txt", "a\n");
    std::filesystem::create_directory(folder / "RECALC");
    WriteBytes(folder / "RECALC" / "1.txt", "earlier");
    common::BatchRun run(Select({"1.txt"}), CopyConverter, "Сводка", runActive);
    EXPECT_FALSE(run.Start());
    EXPECT_FALSE(run.HasNextFile());
    run.Finish();
    EXPECT_EQ(run.Log(), (Log{"Невозможно создать подкаталог \\RECALC !", "Пересчёт отменён."}));
    EXPECT_FALSE(run.Ok());
    EXPECT_FALSE(runActive);
    EXPECT_EQ(ReadBytes(folder / "RECALC" / "1.txt"), "earlier");
}

TEST_F(BatchRunTest, AbortAfterTheFirstFileStopsBetweenFiles) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) WriteBytes(folder / name, "a\n");
    common::BatchRun run(Select({"1.txt", "2.txt", "3.txt"}), CopyConverter, "Сводка", runActive);
    ASSERT_TRUE(run.Start());
    EXPECT_TRUE(runActive);
    ASSERT_TRUE(run.HasNextFile());
    EXPECT_EQ(run.NextFileNumber(), 1u);
    // The click on "Прервать" arrives while the first file is converted; that file is finished.
    run.ConvertNextFile([&](const common::FileProgress&) { runActive = false; });
    EXPECT_FALSE(run.HasNextFile());
    run.Finish();
    EXPECT_EQ(run.Log(), (Log{"********* ПЕРЕСЧЁТ ОСТАНОВЛЕН *********", "Сводка", "",
                              "Обработано     : 1 файлов", "Создано           : 1 файлов",
                              "Ошибок            : 0"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "RECALC" / "1.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder / "RECALC" / "2.txt"));
}

TEST_F(BatchRunTest, ASourceThatDisappearsStopsTheRun) {
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) WriteBytes(folder / name, "a\n");
    common::BatchRun run(Select({"1.txt", "2.txt", "3.txt"}), CopyConverter, "Сводка", runActive);
    // The source vanishes after selection: failing to open it stops the whole run, unlike a bad
    // line. It still counts as processed (2 in all), and 3.txt is never made.
    std::filesystem::remove(folder / "2.txt");
    run.RunToEnd();
    EXPECT_EQ(run.Log(),
              (Log{"Ошибка обработки - файл 2: 2.txt", "Невозможно открыть исходный файл!",
                   "Пересчёт остановлен.", "", "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********", "Сводка",
                   "", "Обработано     : 2 файлов", "Создано           : 1 файлов",
                   "Ошибок            : 1"}));
    EXPECT_FALSE(run.Ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "RECALC" / "3.txt"));
}

// Only 100 bytes can be written, so the 5001-byte first file fails. A write error stops the run,
// leaves no partial target and counts no created file; file 2 is not processed.
TEST_F(BatchRunTest, AFullDiskIsAFailureNeverACreatedFile) {
    WriteBytes(folder / "1.txt", std::string(5000, 'x') + "\n");
    WriteBytes(folder / "2.txt", "a\n");
    testfiles::FaultyFiles fullDisk;
    fullDisk.writableBytes = 100;
    common::BatchRun run(Select({"1.txt", "2.txt"}), CopyConverter, "Сводка", runActive, fullDisk);
    run.RunToEnd();
    EXPECT_EQ(run.Created(), 0u);
    EXPECT_EQ(run.Processed(), 1u);
    ASSERT_GE(run.Log().size(), 3u);
    EXPECT_EQ(run.Log()[1], "Ошибка записи целевого файла!");
    EXPECT_EQ(run.Log()[2], "Пересчёт остановлен.");
    EXPECT_FALSE(std::filesystem::exists(folder / "RECALC" / "1.txt"));
}

// An empty bytes value means the file is never written, so the selection names a file that does
// not exist.
TEST_F(BatchRunTest, ARunThatCreatesNothingRemovesTheRecalcItCreated) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // name, bytes ("" = absent)
        bool recalcKept;
    } cases[] = {
        {"a mistyped name", {{"absent.txt", ""}}, false},
        {"only bad files", {{"1.txt", "bad\n"}, {"2.txt", "a\nbad\n"}}, false},
        {"one file created", {{"1.txt", "bad\n"}, {"2.txt", "a\n"}}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : c.files) {
            if (!bytes.empty()) WriteBytes(folder / name, bytes);
            names.push_back(name);
        }
        common::BatchRun run(Select(names), CopyConverter, "Сводка", runActive);
        run.RunToEnd();
        EXPECT_EQ(std::filesystem::exists(folder / "RECALC"), c.recalcKept) << c.what;
        // Cleared between cases, since a RECALC left over would cancel the next case's run in
        // Start.
        std::filesystem::remove_all(folder / "RECALC");
    }
}

TEST_F(BatchRunTest, ARecalcThatIsNotEmptyIsKept) {
    WriteBytes(folder / "1.txt", "bad\n");
    // Another program puts a file into RECALC during the run: the folder is not removed.
    common::BatchRun run(Select({"1.txt"}), CopyConverter, "Сводка", runActive);
    ASSERT_TRUE(run.Start());
    // Written after Start has made RECALC; the run's own file fails, yet the folder is not removed
    // because it is not empty.
    WriteBytes(folder / "RECALC" / "note.txt", "mine");
    while (run.HasNextFile()) run.ConvertNextFile();
    run.Finish();
    EXPECT_EQ(ReadBytes(folder / "RECALC" / "note.txt"), "mine");
}

// 2000 lines per file make the second file long enough that a stop raised from its progress
// callback is seen before it ends.
TEST_F(BatchRunTest, AStopFlagEndsTheRunInTheMiddleOfAFile) {
    std::string lines;
    for (int i = 0; i < 2000; ++i) lines += "line\n";
    for (const char* name : {"1.txt", "2.txt", "3.txt"}) WriteBytes(folder / name, lines);
    std::atomic<bool> stop{false};
    common::BatchRun run(Select({"1.txt", "2.txt", "3.txt"}), CopyConverter, "Сводка", runActive);
    run.StopOn(stop);
    ASSERT_TRUE(run.Start());
    run.ConvertNextFile();
    // The signal arrives while the second file is read.
    run.ConvertNextFile([&](const common::FileProgress&) { stop = true; });
    // The interrupted file stays the next file number, 2, is not counted as processed, and leaves
    // no target: only 1.txt is in RECALC.
    EXPECT_TRUE(run.StoppedInFile());
    EXPECT_EQ(run.NextFileNumber(), 2u);
    EXPECT_FALSE(run.HasNextFile());
    run.Finish();
    EXPECT_EQ(run.Log(), (Log{"********* ПЕРЕСЧЁТ ОСТАНОВЛЕН *********", "Сводка", "",
                              "Обработано     : 1 файлов", "Создано           : 1 файлов",
                              "Ошибок            : 0"}));
    EXPECT_FALSE(runActive);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "RECALC"))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"1.txt"});
}

// On POSIX the name carries a raw byte that is not UTF-8. On Windows it is wide text written here
// as UTF-8. Either way the log line must hold the name exactly as given.
TEST_F(BatchRunTest, NamesWithCyrillicAndOtherBytesPassIntoTheLogUnchanged) {
    // A POSIX name is any bytes; a Windows name is wide text, which its UTF-8 stands for.
    constexpr bool kByteNames = std::is_same_v<std::filesystem::path::value_type, char>;
    const std::string name = kByteNames ? "Точки \xff.txt" : "Точки ÿ.txt";
    WriteBytes(folder.path() / common::PathFromText(name), "bad\n");
    common::BatchRun run(Select({name}), CopyConverter, "Сводка", runActive);
    run.RunToEnd();
    ASSERT_FALSE(run.Log().empty());
    EXPECT_EQ(run.Log()[0], "Ошибка обработки - файл 1: " + name);
}

// Counts calls; no files are touched.
class NoFiles final : public common::FileAccess {
  public:
    std::unique_ptr<common::ByteSource> OpenSource(const std::filesystem::path&,
                                                   std::error_code&) const override {
        return nullptr;
    }
    std::unique_ptr<common::ByteSink> CreateNew(const std::filesystem::path&,
                                                std::error_code&) const override {
        return nullptr;
    }
    bool RenameNew(const std::filesystem::path&, const std::filesystem::path&,
                   std::error_code&) const override {
        return false;
    }
    bool Exists(const std::filesystem::path&) const override { return false; }
    std::optional<std::uintmax_t> FileSize(const std::filesystem::path&) const override {
        return std::nullopt;
    }
    std::optional<std::uintmax_t> FreeSpace(const std::filesystem::path&) const override {
        return std::nullopt;
    }
    bool Remove(const std::filesystem::path&) const override { return false; }
    bool CreateFolder(const std::filesystem::path&, std::error_code&) const override {
        return true;
    }
    bool RemoveEmptyFolder(const std::filesystem::path&) const override { return false; }
};

// 70000 files, more than a 16-bit counter holds; every third converter call fails, giving 70000 /
// 3 = 23333 failures and 46667 created files.
TEST_F(BatchRunTest, MoreThan65535FilesAreCountedInFull) {
    common::FileSelection selection;
    selection.SourceFolder = folder.path();
    const std::size_t count = 70000;
    // Names are "0" to "69999", so file number k is named k - 1.
    for (std::size_t i = 0; i < count; ++i) selection.Names.emplace_back(std::to_string(i));
    std::size_t calls = 0;
    const common::FileConverter everyThirdBad = [&](const common::ConvertJob& job) {
        ++calls;
        // Every target lies in the RECALC subfolder of the source folder.
        EXPECT_EQ(job.Target.parent_path(), folder / "RECALC");
        common::ConvertResult result;
        if (calls % 3 == 0) {
            result.Outcome = common::ConvertOutcome::BadLine;
            result.message = "Ошибка в строке 1";
        }
        return result;
    };
    NoFiles files;
    common::BatchRun run(std::move(selection), everyThirdBad, "Сводка", runActive, files);
    run.RunToEnd();
    EXPECT_EQ(calls, count);
    EXPECT_EQ(run.Created(), count - count / 3);
    EXPECT_EQ(run.Failures(), count / 3);
    const Log& log = run.Log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], "Обработано     : 70000 файлов");
    EXPECT_EQ(log.back(), "Ошибок            : 23333");
    // The last failing file is number 69999, beyond a 16-bit counter.
    EXPECT_EQ(log[log.size() - 10], "Ошибка обработки - файл 69999: 69998");
}

// SelectFiles splits the shared folder off and keeps bare names; FileListLines numbers them from 1
// with full paths. TargetFolder appends RECALC with the platform separator. No paths give no
// names, and a bare name gives an empty folder.
TEST(FileSelection, SplitsTheFolderOffAndListsFullPaths) {
    const std::filesystem::path folder = std::filesystem::path("/data") / "maps";
    const common::FileSelection selection =
        common::SelectFiles({folder / "a.txt", folder / "b c.txt"});
    EXPECT_EQ(selection.SourceFolder, folder);
    EXPECT_EQ(selection.Names, (std::vector<std::filesystem::path>{"a.txt", "b c.txt"}));
    EXPECT_EQ(common::FileListLines(selection),
              (Log{"1. " + common::PathText(folder / "a.txt"),
                   "2. " + common::PathText(folder / "b c.txt")}));
    EXPECT_EQ(common::TargetFolder(folder), folder / "RECALC");
    EXPECT_EQ(common::PathText(common::TargetFolder(folder)),
              common::PathText(folder) +
                  std::string(1, std::filesystem::path::preferred_separator) + "RECALC");
    EXPECT_TRUE(common::SelectFiles({}).Names.empty());
    EXPECT_EQ(common::SelectFiles({"plain.txt"}).SourceFolder, std::filesystem::path());
}

// The second file lies outside the folder the run writes under: it is not converted and its bytes
// stay as they were. Only one file is created, and Ok is false.
TEST_F(BatchRunTest, AFileOutsideTheFolderIsRefusedNotOverwritten) {
    testfiles::TempFolder other;
    WriteBytes(folder / "1.txt", "a\n");
    WriteBytes(other / "2.txt", "keep\n");
    common::BatchRun run(common::SelectFiles({folder / "1.txt", other / "2.txt"}), CopyConverter,
                         "Сводка", runActive);
    run.RunToEnd();
    EXPECT_EQ(run.Created(), 1u);
    EXPECT_FALSE(run.Ok());
    EXPECT_EQ(ReadBytes(other / "2.txt"), "keep\n");
}

}  // namespace
