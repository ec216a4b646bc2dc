// What reaches the terminal from both tools: text from files and arguments with its control
// characters made visible, and every refusal of an argument with its reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../common/shell_run.hpp"

namespace {

namespace fs = std::filesystem;
using testfiles::ReadBytes;
using testfiles::ShellQuoted;
using testfiles::ShellRun;
using testfiles::WriteBytes;

class Terminal : public ::testing::Test {
  protected:
    testfiles::TempFolder folder;
    testfiles::TempFolder outputs;

    ShellRun Tool(const char* tool, const std::string& args, const std::string& input = "") {
        return testfiles::RunShell(ShellQuoted(tool) + " " + args, input, outputs.path(),
                                   folder.path());
    }
};

// True when `text` holds no byte a terminal takes for a control: C0 but LF (and the CR that
// starts the progress line again), DEL, UTF-8 C1.
bool OnlyVisible(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte < 0x20 && byte != '\n' && byte != '\r') || byte == 0x7f) return false;
        if (byte == 0xc2 && i + 1 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9f)
            return false;
    }
    return true;
}

TEST_F(Terminal, ControlCharactersFromFilesAndArgumentsAreShownEscaped) {
    const std::string clear = "\x1b]0;title\x07\x1b[2J";
    const std::string clearShown = "\\x1b]0;title\\x07\\x1b[2J";
    const struct {
        const char* tool;
        std::string args;
        std::string file;  // written into the folder when not empty
        std::string content;
        std::string shown;  // expected in stdout + stderr
    } rows[] = {
        // A field of a point list, through the stream and through a file.
        {GRIDWISE_CLI, "convert --format txt -", "", "p1," + clear + ",37.5,150\n",
         "Ошибка в строке 1: поле 2 (широта) не число: \"" + clearShown + "\""},
        {DATUMER_CLI, "convert --format txt --skip-bad-lines -", "", "p1,55," + clear + ",1\n",
         "Ошибка в строке 1: поле 3 (долгота) не число: \"" + clearShown + "\""},
        // A name of a file, in the log, the causes and the progress line.
        {GRIDWISE_CLI, "convert --format txt --progress " + ShellQuoted("a" + clear + ".txt"),
         "a" + clear + ".txt", "p,95,37,1\n", "a" + clearShown + ".txt"},
        // A group of a map and a number of a MIF file (a C1 control written as UTF-8).
        {DATUMER_CLI, "convert --format mp -", "", "Data0=(5" + clear + ",37)\n",
         "Ошибка в строке 1: широта не число: \"5" + clearShown + "\""},
        {DATUMER_CLI, "convert --format mif -", "", "Point 37.5 55\xc2\x9b\n",
         "Ошибка в строке 1: широта не число: \"55\\xc2\\x9b\""},
        // The datum label of a map header, in its warning.
        {DATUMER_CLI, "convert --format mp --preset 1 -", "",
         "[IMG ID]\nDatum=W" + clear + "\n[END-IMG ID]\n", "\"W" + clearShown + "\""},
        // Arguments.
        {DATUMER_CLI, ShellQuoted("x" + clear), "", "", "Неизвестная команда: x" + clearShown},
        {GRIDWISE_CLI, "convert --format " + ShellQuoted("t" + clear) + " x.txt", "", "",
         "Неизвестный формат: t" + clearShown},
        {DATUMER_CLI, "point 55 37 " + ShellQuoted("1" + clear), "", "",
         "Некорректная высота: 1" + clearShown},
        {GRIDWISE_CLI, "transform --from wgs84 --to sk42/gk --point 55 " + ShellQuoted(clear), "",
         "", "Недопустимое значение: \"" + clearShown + "\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        fs::remove_all(folder / "RECALC");
        std::string input = row.content;
        if (!row.file.empty()) {
            WriteBytes(folder / row.file, row.content);
            input.clear();
        }
        const ShellRun run = Tool(row.tool, row.args, input);
        const std::string shown = run.out + run.err;
        // Only the written stream (stdout of "-") carries the file's bytes as they are.
        EXPECT_TRUE(OnlyVisible(row.args.ends_with(" -") ? run.err : shown)) << shown;
        EXPECT_NE(shown.find(row.shown), std::string::npos) << shown;
    }
}

TEST_F(Terminal, EveryArgumentFaultIsRefusedWithItsReason) {
    WriteBytes(folder / "a.txt", "p,55,37,1\n");
    const struct {
        const char* tool;
        std::string args;
        std::string input;
        int exitCode;
        std::string said;  // on stderr
    } rows[] = {
        {GRIDWISE_CLI, "convert --format txt a.txt a.txt", "", 2, "Файл указан дважды: a.txt\n"},
        {DATUMER_CLI, "convert --format txt a.txt ./a.txt", "", 2, "Файл указан дважды: ./a.txt\n"},
        {GRIDWISE_CLI, "convert --format txt -", std::string("p,15\0,37,1\n", 11), 1,
         "Ошибка в строке 1: поле 2 (широта) не число: \"15\\x00\" (в поле нулевой байт)\n"},
        {GRIDWISE_CLI, "point 95 37", "", 2, "широта 95 вне диапазона -90..90\n"},
        {GRIDWISE_CLI, "point -- -95 37", "", 2, "широта -95 вне диапазона -90..90\n"},
        {DATUMER_CLI, "point 55 181E 0", "", 2, "долгота 181 вне диапазона -180..180\n"},
        {GRIDWISE_CLI, "transform --from wgs84 --to sk42/gk --point 95 37", "", 2,
         "Недопустимая точка: широта 95 вне диапазона -90..90\n"},
        {DATUMER_CLI, "transform --from sk42/sk63 --to sk42 --point 5906843.211 302843.897", "", 2,
         "Для вида sk63 нужен центральный меридиан зоны (--meridian)\n"},
        {DATUMER_CLI, "convert --format mp -", "Data0=(55,37\n", 1,
         "Ошибка в строке 1: нет закрывающей скобки\n"},
        {DATUMER_CLI, "convert --format mif -", "Region 1\n  3\n37 55\nPen (1,2,0)\n", 1,
         "Ошибка в строке 4: в объекте меньше точек, чем указано\n"},
        {GRIDWISE_CLI, "convert --format mp-shift --shift-north 10 -", "Data0=(95,37)\n", 1,
         "Ошибка в строке 1: широта 95 вне диапазона -90..90\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const ShellRun run = Tool(row.tool, row.args, row.input);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        EXPECT_EQ(run.err, row.said);
        EXPECT_FALSE(fs::exists(folder / "RECALC"));
    }
}

TEST_F(Terminal, Sk63OrdinatesWithOrWithoutTheZoneNumberAsSk63ToSk42ReadsThem) {
    const std::string args = "transform --from sk42/sk63 --meridian 37:30E --to sk42 --point ";
    const ShellRun plain = Tool(GRIDWISE_CLI, args + "5906843.211 302843.897");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    for (const char* y : {"5302843.897", "+05302843.897", "20302843.897"}) {
        const ShellRun zoned = Tool(GRIDWISE_CLI, args + "5906843.211 " + y);
        EXPECT_EQ(zoned.exitCode, 0) << y << ": " << zoned.err;
        EXPECT_EQ(zoned.out, plain.out) << y;
    }
    EXPECT_EQ(Tool(GRIDWISE_CLI, args + "5906843.211 21302843.897").exitCode, 2);
}

TEST_F(Terminal, OutputFolderIsCreatedWithItsParentsAndNamed) {
    WriteBytes(folder / "a.txt", "p,55,37,1\n");
    const ShellRun run = Tool(GRIDWISE_CLI, "convert --format txt --output o/b/c a.txt");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(folder / "o" / "b" / "c" / "a.txt"));
    EXPECT_NE(run.err.find("Создан каталог: " + (folder / "o").string() + "\n"), std::string::npos)
        << run.err;
    // No file created: the folders made for it go again.
    WriteBytes(folder / "bad.txt", "p,95,37,1\n");
    const ShellRun bad = Tool(GRIDWISE_CLI, "convert --format txt --output n/b/c bad.txt");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_FALSE(fs::exists(folder / "n"));
}

}  // namespace
