// datumer-cli convert end to end: the real program in a fresh folder, files and streams compared
// byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "convert_test_folder.hpp"
#include "datumer/geodesy/presets.hpp"

namespace datumer {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// Outcome of one run: the exit code (-1 until set) and every byte of stdout and stderr.
struct CliRun {
    int exit = -1;
    std::string out;
    std::string err;
};

class CliConvert : public ::testing::Test {
  protected:
    // Runs datumer-cli convert in the test folder with `input` on stdin.
    CliRun Run(const std::vector<std::string>& args, const std::string& input = "") {
        // Stdin always comes from a file written first, so an empty input still gives the program
        // an empty stream.
        WriteBytes(folder_ / ".stdin", input);
        // Each argument is wrapped in single quotes so that spaces reach the program as one word.
        // DATUMER_CLI is a string macro joined in by literal concatenation.
        std::string command = "cd '" + folder_.path().string() + "' && '" DATUMER_CLI "' convert";
        for (const std::string& arg : args) command += " '" + arg + "'";
        // All three streams go to dot files inside the folder. The leading cd makes relative file
        // names in args resolve there too.
        command += " <.stdin >.stdout 2>.stderr";
        const int status = std::system(command.c_str());
        // WEXITSTATUS takes the program's own exit code out of the wait status that system
        // returns. The files are read only after the command has finished.
        return {WEXITSTATUS(status), ReadBytes(folder_ / ".stdout"),
                ReadBytes(folder_ / ".stderr")};
    }
    // Converted files land in a RECALC subfolder of the working folder, under the same names as
    // their inputs.
    std::string Converted(const std::string& name) const {
        return ReadBytes(folder_.path() / "RECALC" / name);
    }

    // gtest builds a new fixture for each test, so each test gets its own TempFolder and its own
    // RECALC.
    TempFolder folder_;
};

// Title of preset 1 exactly as the summary prints it, with the leading space and the double space.
// Stdout is compared byte for byte against it.
const std::string kPreset1Name = " СК42 => WGS84  (ГОСТ P51794-2001 // Кредо Транскор 1.10.345.0)";

TEST_F(CliConvert, TransformsTheMapExampleIntoRecalc) {
    // Each pair in Data0 is latitude first, then longitude.
    WriteBytes(folder_ / "moscow.mp", "[POLYLINE]\nData0=(55.75,37.6166667),(55.8,37.5)\n[END]\n");
    const CliRun run = Run({"--format", "mp", "--preset", "1", "moscow.mp"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // The output uses CRLF line ends whatever the input used. Coordinates come out with five
    // decimals here, even where the input had two.
    EXPECT_EQ(Converted("moscow.mp"),
              "[POLYLINE]\r\nData0=(55.75004,37.61479),(55.80004,37.49812)\r\n[END]\r\n");
    // With no errors, stdout holds only the finishing banner, the preset title and the three
    // counts.
    EXPECT_EQ(run.out, "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********\n" + kPreset1Name +
                           "\n\nОбработано     : 1 файлов\nСоздано           : 1 файлов\n"
                           "Ошибок            : 0\n");
}

TEST_F(CliConvert, MixedGoodAndBadFilesAreLoggedAndCounted) {
    WriteBytes(folder_ / "1.txt", "a,55,37,0\n");
    WriteBytes(folder_ / "2.txt", "a,55,37,0\nb,55,37\n");
    WriteBytes(folder_ / "3.txt", "c,55,37,0,code\n");
    // Flags are taken both as --name value and as --name=value.
    const CliRun run = Run({"--format=txt", "--preset=13", "--angle-decimals", "7", "--heights",
                            "ellipsoidal", "--height-decimals", "2", "1.txt", "2.txt", "3.txt"});
    // One bad file out of three makes the whole run exit 1, while the two good files are still
    // written.
    EXPECT_EQ(run.exit, 1);
    // The log names the failing file by its position (2) and name, then gives the line and field
    // reason, all before the summary.
    EXPECT_EQ(run.out,
              "Ошибка обработки - файл 2: 2.txt\nОшибка в строке 2: нет запятой после поля 3 "
              "(долгота)\nФайл не создан.\n\n"
              "********** ПЕРЕСЧЁТ ЗАКОНЧЕН **********\n"
              "Пользовательские параметры пересчёта\n\n"
              "Обработано     : 3 файлов\nСоздано           : 2 файлов\nОшибок            : 1\n");
    // The user preset starts as a copy of preset 1.
    EXPECT_EQ(Converted("1.txt"), "a,55.0000136,36.9981568,4.95\r\n");
    // Fields after the height, such as code, pass through unchanged. Seven angle decimals and two
    // height decimals come from the flags.
    EXPECT_EQ(Converted("3.txt"), "c,55.0000136,36.9981568,4.95,code\r\n");
    // A failed file leaves no partial output in RECALC.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "RECALC" / "2.txt"));
}

TEST_F(CliConvert, SecondRunIntoAnExistingRecalcIsCancelled) {
    WriteBytes(folder_ / "a.mif", "Point 37.5 55.5\n");
    // ASSERT, because without a first successful run there is no RECALC for the second run to run
    // into.
    ASSERT_EQ(Run({"--format", "mif", "a.mif"}).exit, 0);
    const CliRun again = Run({"--format", "mif", "a.mif"});
    // A RECALC left by the first run makes the second run cancel entirely rather than overwrite
    // it.
    EXPECT_EQ(again.exit, 1);
    // find rather than equality, because the refusal sits somewhere inside the full log.
    EXPECT_NE(again.out.find("Невозможно создать подкаталог \\RECALC !\nПересчёт отменён.\n"),
              std::string::npos)
        << again.out;
}

TEST_F(CliConvert, StreamsMifInBothPairOrders) {
    // A lone - as the file means stdin to stdout. By default a MIF Point gives longitude first.
    const CliRun lonLat = Run({"--format", "mif", "-"}, "Version 300\nPoint 37.6166667 55.75\n");
    EXPECT_EQ(lonLat.exit, 0) << lonLat.err;
    // Only a prefix is compared: the header line is copied, and the converted longitude is printed
    // with ten decimals.
    EXPECT_EQ(lonLat.out.substr(0, 42), "Version 300\r\nPoint 37.6147933840 55.750036");

    const CliRun latLon =
        Run({"--format", "mif", "--mif-order", "lat-lon", "-"}, "Point 55.75 37.6166667\n");
    EXPECT_EQ(latLon.exit, 0) << latLon.err;
    EXPECT_EQ(latLon.out.substr(0, 28), "Point 55.7500363715 37.61479");

    // In lat-lon order, 120 is read as a latitude and refused for its range. The line number goes
    // to stderr.
    const CliRun refused = Run({"--format", "mif", "--mif-order=lat-lon", "-"}, "Point 120 55\n");
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.err, "Ошибка в строке 1: широта 120 вне диапазона -90..90\n");
}

TEST_F(CliConvert, StreamStopsAtTheFirstBadLineWithItsReason) {
    const CliRun bad = Run({"--format", "txt", "-"}, "a,55,37,0\nb,55,x,0\nc,55,37,0\n");
    EXPECT_EQ(bad.exit, 1);
    // Without --heights the height stays 0.000, whereas the batch run with --heights ellipsoidal
    // gives 4.95 for the same point. Stream defaults are ten angle decimals and three height
    // decimals.
    EXPECT_EQ(bad.out, "a,55.0000135944,36.9981568058,0.000\r\n");
    EXPECT_EQ(bad.err, "Ошибка в строке 2: поле 3 (долгота) не число: \"x\"\n");

    // A projected CoordSys header is refused at its own line, before any Point is read.
    const CliRun projected =
        Run({"--format", "mif", "-"}, "Version 300\nCoordSys Earth Projection 8, 1001\n");
    EXPECT_EQ(projected.exit, 1);
    EXPECT_EQ(projected.err,
              "Ошибка в строке 2: координаты MIF-файла не географические (CoordSys)\n");
}

// A target without an MP label keeps the label and converts with a warning on stderr, in the
// stream and in a batch run, where the log has the warning's block too.
TEST_F(CliConvert, DatumLabelIsRewrittenOrKeptWithAWarning) {
    // The same header feeds four runs: relabelled, kept with a warning, kept on request, and the
    // batch run.
    const std::string header = "[IMG ID]\nDatum=Pulkovo 1942\n[END-IMG ID]\nData0=(55,37)\n";
    const CliRun relabelled = Run({"--format", "mp", "-"}, header);
    EXPECT_EQ(relabelled.exit, 0);
    // The default preset's target has the MP label W84, which replaces the Datum line. Stderr
    // stays empty.
    EXPECT_EQ(relabelled.out,
              "[IMG ID]\r\nDatum=W84\r\n[END-IMG ID]\r\nData0=(55.00001,36.99816)\r\n");
    EXPECT_EQ(relabelled.err, "");

    const std::string warning =
        "Для целевой системы (СК95) нет метки датума формата MP: метка заголовка \"Pulkovo "
        "1942\" оставлена и не соответствует координатам.";
    // Preset 7's target has no MP label. The header line stays, the run still exits 0, and the
    // warning goes to stderr.
    const CliRun kept = Run({"--format", "mp", "--preset", "7", "-"}, header);
    EXPECT_EQ(kept.exit, 0);
    EXPECT_EQ(kept.out.substr(0, 44), "[IMG ID]\r\nDatum=Pulkovo 1942\r\n[END-IMG ID]\r\n");
    EXPECT_EQ(kept.err, warning + "\n");
    const CliRun asked =
        Run({"--format", "mp", "--preset", "7", "--keep-datum-label", "-"}, header);
    EXPECT_EQ(asked.exit, 0);
    EXPECT_EQ(asked.err, "");

    WriteBytes(folder_ / "map.mp", header);
    const CliRun batch = Run({"--format", "mp", "--preset", "7", "map.mp"});
    EXPECT_EQ(batch.exit, 0);
    // In a batch run, stderr puts the file name in front of the same warning.
    EXPECT_EQ(batch.err, "map.mp: " + warning + "\n");
    // Everything before the first * of the summary banner is the warning block: the file's
    // position and name, then the warning and a blank line.
    EXPECT_EQ(batch.out.substr(0, batch.out.find("*")),
              "Предупреждение - файл 1: map.mp\n" + warning + "\n\n");
    EXPECT_NE(batch.out.find("Создано           : 1 файлов"), std::string::npos);
}

// Exit code and stderr of a whole shell command line run in the test folder.
CliRun Shell(const TempFolder& folder, const std::string& line) {
    // The line goes to the shell as is, so it can carry its own redirections. Only stderr is
    // captured.
    const std::string command = "cd '" + folder.path().string() + "' && " + line + " 2>.stderr";
    const int status = std::system(command.c_str());
    // out stays empty because stdout belongs to the command line itself.
    return {WEXITSTATUS(status), "", ReadBytes(folder / ".stderr")};
}

// The tool's own wiring; every case of the shared code is tried on gridwise-cli.
TEST_F(CliConvert, FailingStdoutIsAFailureWithItsCause) {
    WriteBytes(folder_ / "a.txt", "a,55,37,0\n");
    // The program path is quoted once here and then joined into each shell line.
    const std::string cli = "'" DATUMER_CLI "'";
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {cli + " --help >/dev/full", "Ошибка записи в стандартный вывод! (stdout: No space"},
        {cli + " convert --format txt - <a.txt >/dev/full",
         "Ошибка записи целевого файла! (stdout: No space left on device)"},
    };
    // Every write to /dev/full fails with "No space left on device". On systems without it, the
    // test is skipped.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const auto& c : cases) {
        const CliRun run = Shell(folder_, c.line);
        // A failed write to stdout turns a run that would otherwise succeed, --help included, into
        // exit 1.
        EXPECT_EQ(run.exit, 1) << c.line;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.line << "\n" << run.err;
    }
}

TEST_F(CliConvert, ARunThatCreatesNothingLeavesNoRecalc) {
    WriteBytes(folder_ / "bad.txt", "a,55,x,0\n");
    // bad.txt fails on a non-number and missing.txt cannot be opened, so the run creates no file.
    const CliRun run = Run({"--format", "txt", "bad.txt", "missing.txt"});
    EXPECT_EQ(run.exit, 1);
    // The open error carries the absolute path and the system's reason text.
    EXPECT_NE(
        run.err.find("Невозможно открыть исходный файл! (" +
                     (folder_.path() / "missing.txt").string() + ": No such file or directory)"),
        std::string::npos)
        << run.err;
    // When a run creates no file, no RECALC folder is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "RECALC"));
    // So the next run is not refused by it.
    WriteBytes(folder_ / "bad.txt", "a,55,37,0\n");
    // Once bad.txt is fixed, the same folder converts without hitting the existing-RECALC refusal.
    EXPECT_EQ(Run({"--format", "txt", "bad.txt"}).exit, 0);
}

// Usage errors are told apart from conversion failures by exit code 2 instead of 1.
TEST_F(CliConvert, RefusesBadUsageWithExitTwo) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"a.mp"}, "Не указан формат (--format)\n"},
        {{"--format", "dxf", "a"}, "Неизвестный формат: dxf\n"},
        {{"--format", "mp"}, "Не указаны файлы\n"},
        {{"--format", "mp", "--heights", "normal", "a"},
         "Параметр --heights не относится к формату mp\n"},
        {{"--format", "txt", "--mif-order", "lat-lon", "a"},
         "Параметр --mif-order не относится к формату txt\n"},
        {{"--format", "txt", "--keep-datum-label", "a"},
         "Параметр --keep-datum-label не относится к формату txt\n"},
        {{"--format", "txt", "--angle-decimals", "6", "a"},
         "Недопустимое значение параметра --angle-decimals: 6\n"},
        {{"--format", "txt", "--height-decimals", "5", "a"},
         "Недопустимое значение параметра --height-decimals: 5\n"},
        {{"--format", "txt", "--heights", "orthometric", "a"},
         "Недопустимое значение параметра --heights: orthometric\n"},
        {{"--format", "mif", "--mif-order", "xy", "a"},
         "Недопустимое значение параметра --mif-order: xy\n"},
        {{"--format", "mif", "--angle-decimals"}, "Нет значения параметра --angle-decimals\n"},
        {{"--format", "mif", "--color", "a"}, "Неизвестный параметр: --color\n"},
    };
    // Each usage error exits 2 with exactly its one line on stderr.
    for (const auto& c : cases) {
        const CliRun run = Run(c.args);
        EXPECT_EQ(run.exit, 2) << c.message;
        EXPECT_EQ(run.err, c.message);
    }
    // A preset number one past the last is refused as a usage error.
    EXPECT_EQ(Run({"--format", "mp", "--preset", std::to_string(kPresetCount + 1), "a"}).exit, 2);
    // Stdin (-) cannot be mixed with file names.
    EXPECT_EQ(Run({"--format", "mp", "-", "a.mp"}).exit, 2);
    // None of the refused runs leaves a RECALC folder behind.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "RECALC"));
}

}  // namespace
}  // namespace datumer
