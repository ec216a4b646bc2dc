// The batch run and the stream of the convert commands, shared by both command-line tools.

#include "common/cli_convert.hpp"

#include <array>
#include <cmath>
#include <iostream>
#include <set>

#include "common/batch.hpp"
#include "common/cli_args.hpp"
#include "common/console.hpp"
#include "common/visible_text.hpp"

namespace common {
namespace {

constexpr std::string_view kCannotWriteOutput = "Ошибка записи в стандартный вывод!";

// "[2/5] name 40%" on one terminal line while a file is converted.
class ProgressLine {
  public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}
    // percent_ is reset to -1 so Show(0) always prints the new prefix, even when the previous file
    // also stood at 0%.
    void Begin(std::size_t number, std::size_t count, const std::filesystem::path& name) {
        // Appended piece by piece: "text" + std::to_string(...) trips a false -Wrestrict of GCC 12.
        prefix_.assign(1, '[');
        prefix_ += std::to_string(number);
        prefix_ += '/';
        prefix_ += std::to_string(count);
        prefix_ += "] ";
        prefix_ += VisibleText(PathText(name));
        percent_ = -1;
        Show(0);
    }
    // A zero total shows nothing, which avoids dividing by zero. The share is capped at 1, and the
    // percent is truncated: 3 of 8 bytes gives 37.
    void Update(const FileProgress& progress) {
        if (progress.BytesTotal == 0) return;
        const double share =
            static_cast<double>(progress.BytesDone) / static_cast<double>(progress.BytesTotal);
        Show(static_cast<int>(std::fmin(share, 1.0) * 100.0));
    }
    // The line break lets the problems and warnings that follow start on a line of their own.
    void End() { err_ << '\n' << std::flush; }

  private:
    // Repeated percentages are not written again. '\r' returns to the line's start, so each update
    // overwrites the previous one.
    void Show(int percent) {
        if (percent == percent_) return;
        percent_ = percent;
        err_ << '\r' << prefix_ << ' ' << percent << '%' << std::flush;
    }

    std::ostream& err_;
    std::string prefix_;
    int percent_ = -1;
};

// The message of a bad line with its reason, as the tools show it; the window shows the words
// alone.
void AddLineReason(ConvertResult& result) {
    // Appends only to a BadLine with a reason, giving "message: reason". Both the batch run
    // (through withReasons) and StreamExitCode apply it once per result.
    if (result.Outcome != ConvertOutcome::BadLine || result.LineReason.empty()) return;
    result.message += ": ";
    result.message += result.LineReason;
}

bool Contains(std::span<const std::string_view> names, std::string_view name) {
    for (std::string_view candidate : names)
        if (candidate == name) return true;
    return false;
}

}  // namespace

bool CommandArguments::HasFlag(std::string_view flag) const {
    for (const std::string& given : Flags)
        if (given == flag) return true;
    return false;
}

bool CommandArguments::HasValue(std::string_view name) const {
    for (const auto& given : Values)
        if (given.first == name) return true;
    return false;
}

// The last one given wins: "--progress --no-progress" gives false.
std::optional<bool> CommandArguments::Progress() const {
    std::optional<bool> progress;
    for (const std::string& flag : Flags)
        if (flag == "--progress" || flag == "--no-progress") progress = flag == "--progress";
    return progress;
}

// Without a flag, progress is shown only when `err` is the very object std::cerr and stderr is a
// terminal. Any other stream never gets it by default.
bool ProgressShown(const CommandArguments& arguments, const std::ostream& err) {
    return arguments.Progress().value_or(&err == &std::cerr && StandardErrorIsTerminal());
}

// The order of the tests decides: a single dash followed by a non-dash, unless
// LooksLikeNegativeNumber accepts it, is a short option. "-" alone is a file, and after "--"
// everything is a file, even "--help".
std::string SplitCommandArguments(const std::vector<std::string>& args,
                                  std::span<const std::string_view> valueNames,
                                  std::span<const std::string_view> flagNames,
                                  CommandArguments& arguments) {
    bool onlyFiles = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!onlyFiles && arg.size() > 1 && arg[0] == '-' && arg[1] != '-' &&
            !LooksLikeNegativeNumber(arg)) {
            // "-h" is help wherever --help is; any other short option is a mistake, not a file.
            if (arg != "-h" || !Contains(flagNames, "--help"))
                return "Неизвестный параметр: " + VisibleText(arg);
            arguments.Flags.emplace_back("--help");
        } else if (onlyFiles || arg == "-" || !arg.starts_with("--")) {
            arguments.Files.push_back(arg);
        } else if (arg == "--") {
            onlyFiles = true;
        } else if (Contains(flagNames, arg) || arg == "--progress" || arg == "--no-progress") {
            arguments.Flags.push_back(arg);
        } else {
            // "--output=dir" splits at the first '='. "--output dir" takes the next argument
            // whatever it looks like. A repeated name is refused before its value is read.
            // "--help=1" is unknown, because "--help" is no value name.
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            if (!Contains(valueNames, name)) return "Неизвестный параметр: " + VisibleText(arg);
            for (const auto& given : arguments.Values)
                if (given.first == name) return RepeatedOption(name);
            if (equals != std::string::npos)
                arguments.Values.emplace_back(name, arg.substr(equals + 1));
            else if (i + 1 < args.size())
                arguments.Values.emplace_back(name, args[++i]);
            else
                return "Нет значения параметра " + name;
        }
    }
    // An empty message means every argument was sorted.
    return {};
}

std::string ConvertHelpTail(std::string_view examples) {
    return "\nРезультаты: файлы с теми же именами в новом подкаталоге RECALC каталога файлов\n"
           "(он не должен существовать); журнал и итог пересчёта - в stdout, ошибки - в stderr.\n"
           "\"-\" вместо файлов: поток stdin => stdout, ошибка - в stderr.\n"
           "--output КАТАЛОГ: результаты в этот каталог вместо RECALC (создаётся, если его нет;\n"
           "существующие файлы не перезаписываются: пересчёт тогда не начинается).\n"
           "Коды завершения: 0 все файлы созданы, 1 файл не создан (строка с ошибкой, ошибка\n"
           "чтения или записи), 2 неверный вызов или значения,\n" +
           std::string(kStopSignalsHelp) + "\nПримеры:\n" + std::string(examples);
}

std::string PointHelpTail(std::string_view examples) {
    return "Результат - в stdout, сообщения об ошибках - в stderr.\n"
           "Коды завершения: 0 успех, 1 ошибка расчёта или записи в stdout, 2 неверный вызов\n"
           "или значения.\n"
           "Примеры:\n" +
           std::string(examples);
}

// When the loop itself failed, LoopFailure fills the result. Otherwise stdout still has to close,
// and a failing Close counts as a failed write with stdout's error as cause.
ConvertResult StreamLines(ByteSource& in, ByteSink& out, const LineFunction& lines,
                          const std::atomic<bool>* stop, const LineOptions& options) {
    const LineLoopState loop = RunLineLoop(in, out, lines, 0, {}, stop, options);
    ConvertResult result;
    if (!LoopFailure(loop, in, "stdin", out, "stdout", result) && !out.Close()) {
        result.Outcome = ConvertOutcome::FileFailed;
        result.message = kCannotWriteTarget;
        result.Cause = FileCause("stdout", out.Error());
    }
    // A broken pipe on the sink marks the reader as gone, whichever step failed. StreamExitCode
    // then exits without a message.
    result.ReaderGone =
        result.Outcome == ConvertOutcome::FileFailed && out.Error() == std::errc::broken_pipe;
    return result;
}

const std::atomic<bool>* StopFlag(const ConvertConsole& console) {
    return console.Signals != nullptr ? &console.Signals->Flag() : nullptr;
}

// A signal overrides the result: a gone reader exits quietly, any other case prints the stop line
// with the signal's description. Without a signal, Created gives 0, a gone reader gives
// kClosedPipeExitCode, and anything else prints the message (kRunStopped when it is empty) with
// its cause and gives 1.
int StreamExitCode(ConvertResult result, const ConvertConsole& console) {
    if (console.Signals != nullptr && console.Signals->Signal() != 0) {
        if (console.Signals->ReaderGone()) return console.Signals->ExitCode();
        console.Err.clear();  // a write the signal interrupted must not silence this one
        console.Err << kRunStopped << " (" << console.Signals->Description() << ")\n";
        return console.Signals->ExitCode();
    }
    if (result.Outcome == ConvertOutcome::Created) return 0;
    if (result.ReaderGone) return kClosedPipeExitCode;
    AddLineReason(result);
    console.Err << (result.message.empty() ? std::string(kRunStopped) : result.message);
    if (!result.Cause.empty()) console.Err << " (" << result.Cause << ")";
    console.Err << '\n';
    return 1;
}

// Paths are made absolute and normalised, so "./a.mp" and "a.mp" are caught as the same file.
// "dir/" has no filename and is refused. On a refusal, `chosen` keeps the paths accepted so far.
std::string ChooseFiles(const std::vector<std::string>& files,
                        std::vector<std::filesystem::path>& chosen) {
    std::set<std::filesystem::path> seen;
    for (const std::string& file : files) {
        if (file == "-") return "\"-\" нельзя сочетать с файлами";
        std::error_code error;
        std::filesystem::path path =
            std::filesystem::absolute(PathFromText(file), error).lexically_normal();
        if (error || file.empty() || !path.has_filename())
            return "Недопустимое имя файла: " + VisibleText(file);
        if (!chosen.empty() && path.parent_path() != chosen.front().parent_path())
            return "Все файлы должны находиться в одном каталоге";
        // The second conversion would only find its target taken and stop the run midway.
        if (!seen.insert(path).second) return "Файл указан дважды: " + VisibleText(file);
        chosen.push_back(std::move(path));
    }
    return {};
}

// SplitCommandArguments refuses repeats, so at most one --output value reaches `output`. An empty
// value and "-" as the only file are refused.
std::string ReadOutputFolder(const CommandArguments& arguments, std::filesystem::path& output) {
    for (const auto& [name, value] : arguments.Values) {
        if (name != kOutputOption) continue;
        if (value.empty()) return "Недопустимое значение параметра " + name + ": \"\"";
        if (arguments.Files.size() == 1 && arguments.Files.front() == "-")
            return "Параметр " + name + " не сочетается с \"-\"";
        output = PathFromText(value);
    }
    return {};
}

// Steps in order: choose the files (2 on failure), refuse names already present in --output (1,
// nothing converted), create the missing parents, run file by file, then announce or clean up
// folders, report a signal, write the log and pick the exit code.
int RunBatchCommand(const std::vector<std::string>& files, const FileConverter& converter,
                    const std::string& summaryLine, bool progress, std::ostream& out,
                    std::ostream& err, const StopSignals* signals,
                    const std::filesystem::path& output) {
    std::vector<std::filesystem::path> chosen;
    if (const std::string problem = ChooseFiles(files, chosen); !problem.empty()) {
        err << problem << '\n';
        return 2;
    }
    const FileSelection selection = SelectFiles(chosen);
    if (!output.empty()) {
        // A folder of one's own may hold earlier results: none is ever replaced.
        for (const std::filesystem::path& name : selection.Names) {
            if (RealFiles().Exists(output / name)) {
                err << "Файл уже существует, пересчёт не начат: "
                    << VisibleText(PathText(output / name)) << '\n';
                return 1;
            }
        }
    }
    // The folders above --output that are missing, outermost first; the run makes the last one.
    std::vector<std::filesystem::path> parents;
    std::error_code noPath;
    // The error_code overload of absolute returns an empty path on failure, and then no parent is
    // made.
    const std::filesystem::path absoluteOutput =
        output.empty() ? output : std::filesystem::absolute(output, noPath);
    // Walks up while the folder is missing. For "/a/b/c/out" where only "/a" exists, parents
    // becomes "/a/b" then "/a/b/c". The break ends at a root, whose parent is itself.
    for (std::filesystem::path up = absoluteOutput.parent_path();
         !up.empty() && !RealFiles().Exists(up); up = up.parent_path()) {
        parents.insert(parents.begin(), up);
        if (up == up.parent_path()) break;
    }
    for (const std::filesystem::path& parent : parents) {
        std::error_code error;
        if (!RealFiles().CreateFolder(parent, error)) {
            err << kCannotCreateOutputFolder << " (" << FileCause(parent, error) << ")\n";
            return 1;
        }
    }
    // Read after the parents are made and before the run; it decides later whether the folder is
    // announced or removed.
    const bool outputExisted = !output.empty() && RealFiles().Exists(output);
    bool runActive = false;
    // Wrapping the converter puts the bad line's reason into both the problems on `err` and the
    // log.
    const FileConverter withReasons = [&converter](const ConvertJob& job) {
        ConvertResult result = converter(job);
        AddLineReason(result);
        return result;
    };
    BatchRun run(selection, withReasons, summaryLine, runActive);
    if (!output.empty()) run.OutputTo(output);
    if (signals != nullptr) run.StopOn(signals->Flag());
    ProgressLine line(err);
    const ProgressCallback update = [&](const FileProgress& p) { line.Update(p); };
    std::size_t reported = 0;
    // `reported` makes each problem print once: those of a file right after it, and the rest (such
    // as a folder failure) after Finish.
    const auto reportProblems = [&] {
        for (; reported < run.Problems().size(); ++reported)
            err << run.Problems()[reported] << '\n';
    };
    if (run.Start()) {
        while (run.HasNextFile()) {
            // The progress line opens before the conversion and is ended after it, so problems and
            // warnings start on a fresh line.
            if (progress) line.Begin(run.NextFileNumber(), run.FileCount(), run.NextFileName());
            run.ConvertNextFile(progress ? update : ProgressCallback());
            if (progress) line.End();
            reportProblems();
            for (const std::string& warning : run.LastWarnings())
                err << VisibleText(PathText(run.LastFileName())) << ": " << warning << '\n';
        }
    }
    run.Finish();
    reportProblems();
    // When --output did not exist before, the outermost folder made is announced if it now exists.
    // Otherwise the parents are removed innermost first, so each is empty when its turn comes.
    if (!output.empty() && !outputExisted) {
        if (RealFiles().Exists(output)) {
            const std::filesystem::path& made = parents.empty() ? output : parents.front();
            err << "Создан каталог: " << VisibleText(PathText(made)) << '\n';
        } else {
            // Nothing was created: the folders made for it go as well.
            for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent)
                RealFiles().RemoveEmptyFolder(*parent);
        }
    }
    // chosen and selection.Names share their order, so NextFileNumber() - 1 indexes the full path
    // of the interrupted file.
    const int signalCode = signals != nullptr ? signals->ExitCode() : 0;
    if (signalCode != 0) {
        err.clear();  // a write the signal interrupted must not silence the rest
        if (run.StoppedInFile()) {
            err << kFileNotCreated << " ("
                << VisibleText(PathText(chosen[run.NextFileNumber() - 1])) << ": "
                << signals->Description() << ")\n";
        }
    }
    // Stopped by a signal, the summary goes where the user who sent it looks.
    std::ostream& logOut = signalCode != 0 ? err : out;
    for (const std::string& logLine : run.Log()) logOut << logLine << '\n';
    logOut.flush();
    if (signalCode != 0) return signalCode;
    // One file with a bad line gives 1, even though the run went on and created the others.
    return run.Ok() && run.Created() == run.FileCount() ? 0 : 1;
}

// The signals object lives for the whole command, and the stdin source and stdout sink get its
// flag. An interrupted read or write then ends once the flag is set.
int RunWithStopSignals(ConvertCommand command, std::span<const std::string> args) {
    const StopSignals signals;
    const auto in = StandardInput(&signals.Flag());
    const auto stream = StandardOutput(&signals.Flag());
    return command(args, ConvertConsole{*in, *stream, std::cout, std::cerr, &signals});
}

// std::cout's bytes, buffered here and written to the descriptor; after the first failed write
// nothing more is written, so the sink keeps that write's reason.
class CheckedStandardOutput::Buffer final : public std::streambuf {
  public:
    // The put area is the 16384-byte array bytes_ (1 << 14).
    Buffer() : sink_(StandardOutput(nullptr)) { Reset(); }
    bool Failed() const { return failed_; }
    std::error_code Error() const { return sink_->Error(); }

  protected:
    // Drains the full area first. An eof argument is only a drain request. After a failure it
    // returns eof, so std::cout sets badbit.
    int_type overflow(int_type c) override {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }
    // std::cout.flush() reaches this; -1 after a failure sets badbit as well.
    int sync() override { return Drain() ? 0 : -1; }

  private:
    // After the first failed write, bytes are discarded without writing, so the sink's error stays
    // that of the failure.
    bool Drain() {
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        if (size > 0 && !failed_ && !sink_->Write(pbase(), size)) failed_ = true;
        Reset();
        return !failed_;
    }
    void Reset() { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

    std::unique_ptr<ByteSink> sink_;
    std::array<char, 1 << 14> bytes_{};
    bool failed_ = false;
};

// buffer_ is declared before earlier_, so the buffer exists when std::cout is switched to it. The
// earlier streambuf is kept for the destructor.
CheckedStandardOutput::CheckedStandardOutput()
    : buffer_(std::make_unique<Buffer>()), earlier_(std::cout.rdbuf(buffer_.get())) {}

// Flushes the remaining bytes through the buffer before std::cout gets its earlier streambuf back.
CheckedStandardOutput::~CheckedStandardOutput() {
    std::cout.flush();
    std::cout.rdbuf(earlier_);
}

// Flushing first makes any buffered failure known. A failed buffer or a failed std::cout both
// count. A non-zero code is kept: 2 stays 2, only 0 becomes 1.
int CheckedStandardOutput::ExitCode(int code, std::ostream& err) const {
    std::cout.flush();
    if (!buffer_->Failed() && !std::cout.fail()) return code;
    // The reader went away (`| head`): it wants no more, and no message.
    if (buffer_->Error() == std::errc::broken_pipe) return kClosedPipeExitCode;
    err << kCannotWriteOutput << " (" << FileCause("stdout", buffer_->Error()) << ")\n";
    return code == 0 ? 1 : code;
}

}  // namespace common
