// The shared part of the convert commands: streaming and the choice of files.

#include "common/cli_convert.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <sstream>

#include "test_folder.hpp"

namespace {

// Line function used by the stream tests: a line exactly equal to "bad" is refused with false. Any
// other line is appended to out with 'a'..'z' lowered by 32 into 'A'..'Z', so "ab" gives "AB", and
// non-ASCII bytes pass unchanged.
bool UpperOrBad(std::string_view line, std::string& out) {
    if (line == "bad") return false;
    for (char c : line) out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    return true;
}

// Bytes in memory as stdin: handed out in small reads, failing with `error` at the end if set.
class TextSource final : public common::ByteSource {
  public:
    explicit TextSource(std::string text, std::error_code error = {})
        : text_(std::move(text)), error_(error) {}
    // Hands out at most 3 bytes per call, so a line like "ab\ncd" reaches the stream in pieces
    // that the reader must join. After the last byte it returns -1 when an error was given,
    // otherwise 0, because the remaining count is then zero.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (at_ == text_.size() && error_) return -1;
        const std::size_t count = std::min({size, std::size_t{3}, text_.size() - at_});
        text_.copy(buffer, count, at_);
        at_ += count;
        return static_cast<std::ptrdiff_t>(count);
    }
    std::error_code Error() const override { return error_; }

  private:
    std::string text_;
    std::error_code error_;
    // Index of the next byte to hand out; it only grows and stops at text_.size().
    std::size_t at_ = 0;
};

// Bytes in memory as stdout; refuses every write with `error` if set.
class TextSink final : public common::ByteSink {
  public:
    explicit TextSink(std::error_code error = {}) : error_(error) {}
    // While an error is set, every write is refused and nothing is appended, so the stream's first
    // write fails and its cause comes from Error().
    bool Write(const char* data, std::size_t size) override {
        if (error_) return false;
        text.append(data, size);
        return true;
    }
    bool Close() override { return !error_; }
    std::error_code Error() const override { return error_; }
    // Public so the tests can compare everything that was written.
    std::string text;

  private:
    std::error_code error_;
};

TEST(StreamLines, WritesGoodLinesUntilTheFirstBadOne) {
    const struct {
        std::string in;
        std::string out;
        std::string message;
    } cases[] = {
        {"ab\ncd", "AB\r\nCD\r\n", ""},
        {"", "", ""},
        {"ab\r\nbad\r\ncd\r\n", "AB\r\n", "Ошибка в строке 2"},
    };
    for (const auto& c : cases) {
        TextSource in(c.in);
        TextSink out;
        const common::ConvertResult result = common::StreamLines(in, out, UpperOrBad);
        EXPECT_EQ(result.Outcome, c.message.empty() ? common::ConvertOutcome::Created
                                                    : common::ConvertOutcome::BadLine);
        EXPECT_EQ(result.message, c.message);
        EXPECT_EQ(out.text, c.out);
    }
}

// A source that fails after its bytes and a sink that fails every write both give FileFailed. The
// Cause begins with "stdin: " or "stdout: ", followed by the system's text for the error code.
TEST(StreamLines, AFailingInputOrOutputIsAFailureWithItsCause) {
    TextSource unreadable("ab\n", std::make_error_code(std::errc::is_a_directory));
    TextSink out;
    common::ConvertResult result = common::StreamLines(unreadable, out, UpperOrBad);
    EXPECT_EQ(result.Outcome, common::ConvertOutcome::FileFailed);
    EXPECT_EQ(result.message, "Ошибка чтения исходного файла!");
    EXPECT_EQ(result.Cause, "stdin: Is a directory");

    TextSource in("ab\n");
    TextSink full(std::make_error_code(std::errc::no_space_on_device));
    result = common::StreamLines(in, full, UpperOrBad);
    EXPECT_EQ(result.Outcome, common::ConvertOutcome::FileFailed);
    EXPECT_EQ(result.message, "Ошибка записи целевого файла!");
    EXPECT_EQ(result.Cause, "stdout: No space left on device");
}

// A reader that went away fails the write where no SIGPIPE tells it (Windows): the command ends
// with the closed pipe's code and says nothing, as on a POSIX system; a full disk is still
// reported.
TEST(StreamExitCode, AClosedReaderEndsQuietlyWithTheClosedPipeCode) {
    // Each case pairs the sink's error with the exit code StreamExitCode must return and with
    // whether anything may reach the error stream.
    const struct {
        std::errc error;
        int exitCode;
        bool message;
    } cases[] = {{std::errc::broken_pipe, common::kClosedPipeExitCode, false},
                 {std::errc::no_space_on_device, 1, true}};
    for (const auto& c : cases) {
        TextSource in("ab\ncd\n");
        TextSink out(std::make_error_code(c.error));
        std::ostringstream text, err;
        // The console bundles stdin, stdout and the two text streams; StreamExitCode chooses the
        // code from the result and writes any report into err.
        const common::ConvertConsole console{in, out, text, err};
        const common::ConvertResult result = common::StreamLines(in, out, UpperOrBad);
        EXPECT_EQ(common::StreamExitCode(result, console), c.exitCode);
        EXPECT_EQ(err.str().empty(), !c.message) << err.str();
    }
}

TEST(StreamLines, TheStopFlagEndsTheStreamBetweenLines) {
    std::atomic<bool> stop{false};
    std::size_t lines = 0;
    const common::LineFunction stopAtSecond = [&](std::string_view line, std::string& out) {
        if (++lines == 2) stop = true;
        out.append(line);
        return true;
    };
    TextSource in("a\nb\nc\nd\n");
    TextSink out;
    const common::ConvertResult result = common::StreamLines(in, out, stopAtSecond, &stop);
    EXPECT_EQ(result.Outcome, common::ConvertOutcome::Stopped);
    EXPECT_EQ(lines, 2u);
}

// The test never writes a.txt or b.txt. Two names in one folder pass with an empty message and
// both are chosen; names from two folders, a file mixed with "-" for stdin, and an empty name each
// get a non-empty refusal.
TEST(ChooseFiles, TakesFilesOfOneFolderOnly) {
    testfiles::TempFolder folder;
    testfiles::TempFolder other;
    std::vector<std::filesystem::path> chosen;
    EXPECT_EQ(
        common::ChooseFiles({(folder / "a.txt").string(), (folder / "b.txt").string()}, chosen),
        "");
    EXPECT_EQ(chosen.size(), 2u);
    // Cleared so that each call starts from an empty list.
    chosen.clear();
    EXPECT_NE(
        common::ChooseFiles({(folder / "a.txt").string(), (other / "b.txt").string()}, chosen), "");
    chosen.clear();
    EXPECT_NE(common::ChooseFiles({(folder / "a.txt").string(), "-"}, chosen), "");
    chosen.clear();
    EXPECT_NE(common::ChooseFiles({""}, chosen), "");
}

// 2.txt holds a bad line, so the batch exits with 1 while 1.txt is still converted. The log names
// the failed file with its number and its line, then the closing banner, then the summary text
// given as the third argument.
TEST(RunBatchCommand, PrintsTheLogAndExitsByTheOutcome) {
    testfiles::TempFolder folder;
    testfiles::WriteBytes(folder / "1.txt", "a\n");
    testfiles::WriteBytes(folder / "2.txt", "bad\n");
    const common::FileConverter upper = [](const common::ConvertJob& job) {
        return common::ConvertFileLines(job, UpperOrBad);
    };
    std::ostringstream out, err;
    // Arguments: file names, converter, summary text, whether to show progress, the log stream and
    // the progress stream. Progress is on here, so err gets "[2/2] 2.txt".
    EXPECT_EQ(common::RunBatchCommand({(folder / "1.txt").string(), (folder / "2.txt").string()},
                                      upper, "Сводка", true, out, err),
              1);
    EXPECT_NE(out.str().find("Ошибка обработки - файл 2: 2.txt\nОшибка в строке 1\nФайл не "
                             "создан.\n\n********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********\nСводка\n"),
              std::string::npos)
        << out.str();
    EXPECT_NE(err.str().find("[2/2] 2.txt"), std::string::npos) << err.str();
    // Targets go into a RECALC folder beside the sources, each line upper-cased and ended by CRLF.
    EXPECT_EQ(testfiles::ReadBytes(folder / "RECALC" / "1.txt"), "A\r\n");

    // A second run finds RECALC and converts nothing.
    std::ostringstream again, againErr;
    // With progress off and RECALC already present, the whole run is refused before any file is
    // touched, and out holds only the two-line refusal.
    EXPECT_EQ(common::RunBatchCommand({(folder / "1.txt").string()}, upper, "Сводка", false, again,
                                      againErr),
              1);
    EXPECT_EQ(again.str(), "Невозможно создать подкаталог \\RECALC !\nПересчёт отменён.\n");
}

}  // namespace

namespace {

// values lists the options that take a value, flags those that take none. Traced: "--format txt"
// pairs by position, "--scale=25000" splits at '=', "-" stays a file, "--progress" and
// "--no-progress" are known without being listed, and after "--" even "--format" is a file name.
TEST(SplitCommandArguments, SeparatesValuesFlagsAndFiles) {
    const std::string_view values[] = {"--format", "--scale"};
    const std::string_view flags[] = {"--help"};
    common::CommandArguments arguments;
    EXPECT_EQ(common::SplitCommandArguments(
                  {"a.txt", "--format", "txt", "--scale=25000", "-", "--progress", "--help",
                   "--no-progress", "--", "--format", "b.txt"},
                  values, flags, arguments),
              "");
    EXPECT_EQ(arguments.Values, (std::vector<std::pair<std::string, std::string>>{
                                    {"--format", "txt"}, {"--scale", "25000"}}));
    EXPECT_EQ(arguments.Files, (std::vector<std::string>{"a.txt", "-", "--format", "b.txt"}));
    EXPECT_TRUE(arguments.HasFlag("--help"));
    EXPECT_EQ(arguments.Progress(), std::optional<bool>(false));  // the last one given wins

    // An unknown option is named in the message; a value option that ends the list has no value
    // and is refused by name.
    common::CommandArguments unknown, missing;
    EXPECT_EQ(common::SplitCommandArguments({"--bogus"}, values, flags, unknown),
              "Неизвестный параметр: --bogus");
    EXPECT_EQ(common::SplitCommandArguments({"x", "--scale"}, values, flags, missing),
              "Нет значения параметра --scale");
    // No progress option was given, so Progress() has no value rather than false.
    EXPECT_EQ(missing.Progress(), std::nullopt);
}

}  // namespace

namespace {

// A value option given twice is refused in either spelling; "-x" and "-format" are unknown
// options, while "-", "-5.txt" and anything after "--" are files.
TEST(SplitCommandArguments, RefusesRepeatedAndUnknownShortOptions) {
    const std::string_view values[] = {"--format", "--scale"};
    const std::string_view withHelp[] = {"--help"};
    struct Row {
        std::vector<std::string> args;
        std::string message;
    };
    const Row rows[] = {
        {{"--format", "txt", "--format", "sheets"}, "Параметр --format указан дважды"},
        {{"--format=txt", "--format=txt"}, "Параметр --format указан дважды"},
        {{"-x", "a.txt"}, "Неизвестный параметр: -x"},
        {{"-format", "txt"}, "Неизвестный параметр: -format"},
        {{"a.txt", "-"}, ""},
        {{"-5.txt", "-h"}, ""},
        {{"--", "-x"}, ""},
    };
    for (const Row& row : rows) {
        // Fresh arguments for each row, so an earlier row cannot cause a "given twice" refusal;
        // the first argument labels a failing row.
        common::CommandArguments arguments;
        EXPECT_EQ(common::SplitCommandArguments(row.args, values, withHelp, arguments), row.message)
            << row.args.front();
    }
    common::CommandArguments help, noHelp;
    EXPECT_EQ(common::SplitCommandArguments({"-h"}, values, withHelp, help), "");
    EXPECT_TRUE(help.HasFlag("--help"));
    // Where --help is not a flag of the command, "-h" is as unknown as any other.
    EXPECT_EQ(common::SplitCommandArguments({"-h"}, values, {}, noHelp),
              "Неизвестный параметр: -h");
    common::CommandArguments files;
    // "--" itself is dropped from the files, and "-x" after it is kept as a name.
    EXPECT_EQ(common::SplitCommandArguments({"-5.txt", "--", "-x"}, values, withHelp, files), "");
    EXPECT_EQ(files.Files, (std::vector<std::string>{"-5.txt", "-x"}));
}

}  // namespace
