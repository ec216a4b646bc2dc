// gridwise-cli point end to end: the real binary, its output, messages and exit codes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/project_version.hpp"

namespace {

// Result of one run of the tool, filled by Cli. exitCode stays -1 when the shell did not end
// normally.
struct CliRun {
    int exitCode = -1;
    std::string out, err;
};

// Reads the whole file in binary, so the UTF-8 text is compared byte for byte. A file that cannot
// be opened yields an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliPoint : public ::testing::Test {
  protected:
    // Each test gets its own folder, named after the test and the process id. Tests and parallel
    // runs of the binary therefore never share out.txt and err.txt.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            std::filesystem::temp_directory_path() /
            ("gridwise_cli_point_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    // Removes the folder together with the captured output of the last run.
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs gridwise-cli with `arguments` (already quoted for the shell).
    CliRun Cli(const std::string& arguments) const {
        // Both captured files are overwritten by each call, so a CliRun holds only its own run's
        // output.
        const auto out = dir_ / "out.txt", err = dir_ / "err.txt";
        // The binary path and the file names are single-quoted so spaces in them survive the
        // shell. The arguments are inserted unquoted, so the cases can use shell quoting and
        // escapes themselves.
        const std::string command = std::string("'") + GRIDWISE_CLI + "' " + arguments + " >'" +
                                    out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(command.c_str());
        CliRun run;
        // A run ended by a signal gives -1, which no case expects, so such a run fails the
        // exit-code check.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadAll(out);
        run.err = ReadAll(err);
        return run;
    }

  private:
    // Created in SetUp and removed with its contents in TearDown.
    std::filesystem::path dir_;
};

// The number after "key": in a one-line JSON object, NaN when the key is missing.
double JsonField(const std::string& json, const std::string& key) {
    // The tag needs exactly one space after the colon, so this relies on the tool's JSON spacing,
    // and the first occurrence of the key wins. For key "x" in {"x": 6096620.7065, ...} the tag is
    // "x": plus a space, and strtod reads 6096620.7065, stopping at the comma.
    const std::string tag = "\"" + key + "\": ";
    const std::size_t at = json.find(tag);
    if (at == std::string::npos) return std::nan("");
    // A value that is not a number, such as a quoted string, gives 0 rather than NaN.
    return std::strtod(json.c_str() + at + tag.size(), nullptr);
}

struct TextCase {
    std::string arguments;
    int exitCode;
    std::vector<std::string> outLines;  // each must appear as a whole line
    // An empty errPart always matches, since find("") returns 0.
    std::string errPart;                // must appear in stderr
};

TEST_F(CliPoint, TextOutputAndExitCodes) {
    // Exit code 0 is success. Code 1 is a failed projection that still prints its rows with error
    // markers. Code 2 is a rejected argument with nothing on stdout.
    const TextCase cases[] = {
        {"point 55 37",
         0,
         {"x: 6099167.2394", "y: 7372018.4912", "1:1 000 000: N-37", "1:500 000: N-37-А",
          "Масштаб длин: 1.000201", "Сближ. мерид.: -1° 38' 18.68\"", "dSH (1000 м): 156.78 мм/км2",
          "Иск. площади: 0.401751 ‰"},
         ""},
        {"point --series 4 --projection utm --system wgs84 55 37",
         0,
         {"x: 6096620.7065", "y: 37372071.8086", "Масштаб длин: 0.999801"},
         ""},
        {"point 55:00:00N 37:00:00E", 0, {"B: 55° 00' 00.000000\" с.ш.", "x: 6099167.2394"}, ""},
        {"point -- -55 -37", 0, {"B: 55.0000000000 ю.ш.", "x: -6099167.2394"}, ""},
        {"point --zone=left 55 37", 0, {"y: 6755909.6497"}, ""},
        {"point --zone right 55 37",
         1,
         {"x: Ошибка расчёта", "y: Ошибка расчёта", "1:1 000 000: -", "Масштаб длин: -"},
         "Ошибка расчёта"},
        {"point --direction to-geo --no-zone-number 6099167.2394 372018.4912",
         0,
         {"1:1 000 000: Зона неизвестна!", "1:10 000: -"},
         ""},
        // The tool takes signed angles: its ranges say so, unlike the screen's "от 0 до 90".
        {"point 91 37", 2, {}, "широта 91 вне диапазона -90..90"},
        {"point -- -91 37", 2, {}, "широта -91 вне диапазона -90..90"},
        {"point 55 180.5W", 2, {}, "долгота -180.5 вне диапазона -180..180"},
        {"point 10:75:00N 37", 2, {}, "Значение минут по широте должно быть от 0 до 59  "},
        {"point --direction to-geo 6099167 999999",
         2,
         {},
         "Значение ординаты должно быть в пределах 1000 - 61000 км  "},
        {"point --system sk42 --a 6378000 55 37", 2, {}, "--a"},
        {"point --projection utm --system sk63 55 37", 2, {}, "UTM"},
        {"point --system sk63 --direction to-geo --no-zone-number 1 2", 2, {}, "--no-zone-number"},
        {"point --system user --inv-f 320 55 37",
         2,
         {},
         "Обратное сжатие референц-эллипсоида должно быть в пределах 1/310...1/290"},
        {"point --system sk63 --meridian 181E 55 37", 2, {}, "Долгота центрального меридиана"},
        {"point --system sk63 --sk63-zone 21 55 37", 2, {}, "1-20"},
        // Negative numbers need no "--" (they did before issue 15); unknown short options fail.
        {"point -55 37", 0, {"B: 55.0000000000 ю.ш.", "x: -6099167.2394"}, ""},
        {"point -x 37", 2, {}, "Неизвестный флаг: -x"},
        {"point \"55°00'00\\\"N\" \"37 00 00 E\"", 0, {"x: 6099167.2394"}, ""},
        {"point 55", 2, {}, "B L"},
        {"point 55 abc", 2, {}, "abc"},
        {"point --series 5 55 37", 2, {}, "--series"},
        // The user system as a regional transverse Mercator (МСК-50 zone 1; cs2cs gives
        // 470004.0293, 1384162.6841), its sheets known without a zone number.
        {"point --system user --msk --meridian 35:29E --false-northing -5712900.566 "
         "--false-easting 1250000 55.75 37.62",
         0,
         {"x: 470004.0293", "y: 1384162.6841", "1:1 000 000: N-37"},
         ""},
        {"point --direction to-geo --system user --msk --meridian 35:28:60E --false-northing "
         "-5712900.566 --false-easting 1250000 470004.0293 1384162.6841",
         2,
         {},
         "Секунды (долгота центрального меридиана) должны быть в пределах 0-59.9999"},
        {"point --system sk63 --meridian 35:29:30E 55 37", 2, {}, "--meridian"},
        {"point --system user --meridian 35E 55 37", 2, {}, "--meridian"},
        {"point --msk 55 37", 2, {}, "Флаг --msk недоступен для системы \"СК42/СК95\""},
        {"point --system user --lat0 54 55 37", 2, {}, "--lat0"},
        {"point --system user --msk --meridian 36E --k 1,2 55 37", 2, {}, "0.9...1.1"},
        {"point --system user --msk --meridian 36E --no-zone-number 55 37", 2, {}, "с --msk"},
        {"nonsense", 2, {}, "nonsense"},
        {"--version", 0, {std::string("gridwise-cli ") + common::kProjectVersion}, ""},
    };
    for (const TextCase& c : cases) {
        // Adds the case's arguments to every failure reported in this iteration.
        SCOPED_TRACE(c.arguments);
        const CliRun run = Cli(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        for (const std::string& line : c.outLines) {
            // Prefixing a newline and requiring one after the line makes the match whole-line
            // only. Because of that, a line that is a prefix of a longer one does not match. This
            // also requires the last printed line to end with a newline.
            EXPECT_NE(("\n" + run.out).find("\n" + line + "\n"), std::string::npos) << line << "\n"
                                                                                    << run.out;
        }
        // Only checks that the expected part is present, so extra stderr text in successful cases
        // is not caught.
        EXPECT_NE(run.err.find(c.errPart), std::string::npos) << run.err;
        // Argument errors must print nothing on stdout. Code 1 cases are exempt because they still
        // print their rows.
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.out.empty()) << run.out;
        }
    }
}

TEST_F(CliPoint, JsonRoundTripsThroughBothDirections) {
    const std::string settings = "--series 4 --projection utm --system wgs84 --json ";
    // The forward run in UTM on WGS84 gives the plane coordinates that the inverse run below feeds
    // back with the same settings.
    const CliRun forward = Cli("point " + settings + "55 37");
    ASSERT_EQ(forward.exitCode, 0) << forward.err;
    EXPECT_NE(forward.out.find("\"ok\": true"), std::string::npos);
    EXPECT_NE(forward.out.find("\"sheets\": {\"1:1000000\": \"N-37\", \"1:500000\": \"N-37-А\""),
              std::string::npos);
    // The zone is an integer in the output, which strtod reads exactly, so plain equality is used.
    EXPECT_EQ(JsonField(forward.out, "zone"), 37.0);
    const double x = JsonField(forward.out, "x"), y = JsonField(forward.out, "y");
    // The tolerance covers the expected values being written with three decimals, while the text
    // case above shows four (.7065 against .706).
    EXPECT_NEAR(x, 6096620.706, 0.0006);
    EXPECT_NEAR(y, 37372071.809, 0.0006);
    std::ostringstream back;
    // The parsed doubles are written with 17 significant digits so the inverse gets the forward
    // values unchanged. The default precision of 6 would print 6.09662e+06 and lose metres.
    back.precision(17);
    back << "point " << settings << "--direction to-geo " << x << " " << y;
    const CliRun inverse = Cli(back.str());
    ASSERT_EQ(inverse.exitCode, 0) << inverse.err;
    // 1e-9 degrees is about a tenth of a millimetre on the ground, so the round trip must be
    // essentially lossless.
    EXPECT_NEAR(JsonField(inverse.out, "B"), 55.0, 1e-9);
    EXPECT_NEAR(JsonField(inverse.out, "L"), 37.0, 1e-9);
    EXPECT_NEAR(JsonField(inverse.out, "scale"), 0.99980078, 5e-9);
}

// The same projection as PROJ's +proj=tmerc +lon_0=36.5 +lat_0=54 +k=0.9999 +x_0=300000
// +y_0=-100000 +ellps=krass (proj -S and -V: scale 0.999949, convergence 0.82415321°).
TEST_F(CliPoint, UserTransverseMercatorAgreesWithProj) {
    // 36:30E is 36.5 degrees, the same central meridian as lon_0 in the PROJ string above.
    const std::string settings =
        "--system user --msk --meridian 36:30E --lat0 54 --k 0.9999 "
        "--false-northing -100000 --false-easting 300000 --json ";
    const CliRun forward = Cli("point " + settings + "55.5 37.5");
    ASSERT_EQ(forward.exitCode, 0) << forward.err;
    EXPECT_NEAR(JsonField(forward.out, "x"), 67418.9453, 0.0001);
    EXPECT_NEAR(JsonField(forward.out, "y"), 363189.4665, 0.0001);
    EXPECT_NEAR(JsonField(forward.out, "scale"), 0.999949, 1e-6);
    EXPECT_NEAR(JsonField(forward.out, "convergence"), 0.82415321, 1e-7);
    // The inverse starts from the four-decimal coordinates, so B and L only need to agree to 1e-8
    // degrees, about a millimetre.
    const CliRun inverse = Cli("point " + settings + "--direction to-geo 67418.9453 363189.4665");
    ASSERT_EQ(inverse.exitCode, 0) << inverse.err;
    EXPECT_NEAR(JsonField(inverse.out, "B"), 55.5, 1e-8);
    EXPECT_NEAR(JsonField(inverse.out, "L"), 37.5, 1e-8);
}

TEST_F(CliPoint, JsonOfAFailedProjection) {
    // The same --zone right input that fails in the text table, now with JSON output.
    const CliRun run = Cli("point --json --zone right 55 37");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("\"ok\": false"), std::string::npos) << run.out;
    // Even when "ok" is false, y is still written as a number, the ordinate counted from the
    // forced zone.
    EXPECT_NEAR(JsonField(run.out, "y"), -511388.927, 0.0006);
    // A failed projection reports an empty sheets object rather than leaving the key out.
    EXPECT_NE(run.out.find("\"sheets\": {}"), std::string::npos) << run.out;
}

TEST_F(CliPoint, HelpNamesTheFlags) {
    const CliRun run = Cli("point --help");
    EXPECT_EQ(run.exitCode, 0);
    // Every flag used by the cases above must appear somewhere in the point command's help.
    for (const char* flag :
         {"--direction", "--projection", "--system", "--series", "--zone", "--no-zone-number",
          "--sk63-zone", "--meridian", "--false-northing", "--false-easting", "--a", "--inv-f",
          "--msk", "--lat0", "--k", "--json"}) {
        EXPECT_NE(run.out.find(flag), std::string::npos) << flag;
    }
    // The top-level help must also succeed, not only the help of the point command.
    EXPECT_EQ(Cli("--help").exitCode, 0);
}

}  // namespace
