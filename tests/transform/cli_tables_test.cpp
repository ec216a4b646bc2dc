// Tables and any transverse Mercator end to end: the real tools on lists in their own dialects
// and in regional systems, against PROJ's cs2cs and against the way back.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"

namespace {

using testfiles::ReadBytes;
using testfiles::ShellQuoted;
using testfiles::ShellRun;
using testfiles::WriteBytes;

// Both tool paths come from macros the build must define; Tool quotes them for the shell, so a
// path with spaces still runs as one word.
constexpr const char* kGridwise = GRIDWISE_CLI;
constexpr const char* kDatumer = DATUMER_CLI;

// Each test gets two fresh temporary folders: `folder` for the files it writes and `outputs`,
// whose path goes to every RunShell call.
class Tables : public ::testing::Test {
  protected:
    testfiles::TempFolder folder;
    testfiles::TempFolder outputs;

    // Runs a whole command line, pipes included, with `input` on stdin. cs2cs runs through this,
    // not through Tool.
    ShellRun Shell(const std::string& command, const std::string& input = "") {
        return testfiles::RunShell(command, input, outputs.path());
    }
    // Only the tool path is quoted; `args` is pasted as it is, so callers quote any value with
    // spaces themselves, as with ShellQuoted(row.ours).
    ShellRun Tool(const char* tool, const std::string& args, const std::string& input = "") {
        return Shell(ShellQuoted(tool) + " " + args, input);
    }
};

// Splits text into lines and each line into whitespace-separated doubles. Reading a line stops at
// its first word that is no number, so "0 1.5 x 2" gives {0, 1.5}, and "1,2" gives only {1}, which
// is why callers turn commas into spaces first. Empty lines give empty rows, so row counts follow
// line counts.
std::vector<std::vector<double>> Numbers(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<double> row;
        for (double value; words >> value;) row.push_back(value);
        rows.push_back(row);
    }
    return rows;
}

// Geodetic points around Moscow on the Krasovsky ellipsoid: "B L" pairs.
const std::vector<std::pair<double, double>> kPoints = {
    {55.7512, 37.6184}, {56.5, 36.1}, {54.3, 38.9}, {55.0, 35.0}, {57.1, 39.2}, {53.9, 37.0}};

// `ours` and `proj` give the same projection in two notations, with the axes swapped: the tool's
// x0 (northing offset) is PROJ's +y_0 and its y0 is +x_0. Sexagesimal lon0 becomes decimal, e.g.
// 35:29 = 35 + 29/60 = 35.48333…, and 37:30:12.3456 = 37.5 + 12.3456/3600 = 37.503429333….
struct TmRow {
    const char* ours;  // the tm form
    const char* proj;  // the same projection for cs2cs
    const char* series;
};

// Each point into the tm system by "transform", against cs2cs's tmerc on the same ellipsoid.
TEST_F(Tables, AnyTransverseMercatorAgreesWithCs2csWithinAMillimetre) {
    // The rows cover space-separated and comma-separated parameters, degrees with minutes and
    // seconds, a nonzero lat0, and a row with no x0 that is matched against +y_0=0.
    const TmRow rows[] = {
        {"sk42/tm lon0=35:29 x0=-5712900.566 y0=1250000 k=1",
         "+lon_0=35.483333333333333 +x_0=1250000 +y_0=-5712900.566 +k=1", "3"},
        {"sk42/tm,lon0=37:30:12.3456,lat0=55:30,k=0.9999,x0=-100.5,y0=300000",
         "+lon_0=37.503429333333333 +lat_0=55.5 +x_0=300000 +y_0=-100.5 +k=0.9999", "4"},
        {"sk42/tm lon0=38.25 lat0=0 k=1.0002 y0=2250000",
         "+lon_0=38.25 +x_0=2250000 +y_0=0 +k=1.0002", "3"},
    };
    // `list` is the tool's own comma form with CRLF, "name,B,L,100", and the names are the indices
    // so every field stays numeric for Numbers. `projInput` is "L B" because cs2cs's longlat reads
    // longitude first. std::to_string writes six decimals, e.g. 55.751200.
    std::string list, projInput;
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        list += std::to_string(i) + "," + std::to_string(kPoints[i].first) + "," +
                std::to_string(kPoints[i].second) + ",100\r\n";
        projInput +=
            std::to_string(kPoints[i].second) + " " + std::to_string(kPoints[i].first) + "\n";
    }
    for (const TmRow& row : rows) {
        SCOPED_TRACE(row.ours);
        // cs2cs prints easting then northing per line, to four decimals, so expected[i][0] is the
        // easting and expected[i][1] the northing.
        const ShellRun proj =
            Shell("cs2cs -f %.4f +proj=longlat +ellps=krass +to +proj=tmerc +ellps=krass " +
                      std::string(row.proj),
                  projInput);
        // Without cs2cs on the PATH the test fails with this message instead of being skipped.
        ASSERT_EQ(proj.exitCode, 0) << "cs2cs (PROJ) is needed by this test: " << proj.err;
        // Four plane decimals match cs2cs's %.4f output. The trailing "-" reads the list from
        // stdin.
        const ShellRun ours = Tool(kGridwise,
                                   "transform --from sk42 --to " + ShellQuoted(row.ours) +
                                       " --plane-decimals 4 --series " + row.series + " -",
                                   list);
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        // Turning the commas into spaces lets Numbers read all four fields (index, x, y, h) of
        // each output line.
        std::string spaced = ours.out;
        for (char& c : spaced)
            if (c == ',') c = ' ';
        const auto expected = Numbers(proj.out);
        const auto got = Numbers(spaced);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].size(), 4u);                        // name, x, y, h
            EXPECT_NEAR(got[i][1], expected[i][1], 0.001) << i;  // x is PROJ's northing
            // The tool's y is compared with PROJ's easting, column 0.
            EXPECT_NEAR(got[i][2], expected[i][0], 0.001) << i;
        }
        // And back: the same B, L to 5e-8 degrees (5 mm; the three-term series loses millimetres
        // beyond 3 degrees from the central meridian, the four-term one does not).
        const ShellRun back = Tool(kGridwise,
                                   "transform --from " + ShellQuoted(row.ours) +
                                       " --to sk42 --series " + row.series + " -",
                                   ours.out);
        ASSERT_EQ(back.exitCode, 0) << back.err;
        std::string backSpaced = back.out;
        for (char& c : backSpaced)
            if (c == ',') c = ' ';
        const auto geo = Numbers(backSpaced);
        for (std::size_t i = 0; i < geo.size(); ++i) {
            ASSERT_EQ(geo[i].size(), 4u);
            EXPECT_NEAR(geo[i][1], kPoints[i].first, 5e-8) << i;
            EXPECT_NEAR(geo[i][2], kPoints[i].second, 5e-8) << i;
        }
    }
}

// WGS84 points go into a system named only in a systems file. cs2cs then takes the tool's x, y
// back to WGS84 through its own +towgs84, and the result must land within 2 mm of the starting
// points.
TEST_F(Tables, ANamedSystemFromASystemsFileAgreesWithCs2csAcrossTheDatum) {
    // A comment line, a blank line and CRLF line ends must all be accepted around the one
    // definition.
    WriteBytes(folder / "systems.txt",
               "# МСК-50\r\n\r\nmsk50-1 = sk42/tm lon0=35:29 x0=-5712900.566 y0=1250000 k=1\r\n");
    // The same system for cs2cs, with the Helmert set of preset 1 (СК42 => WGS84): +towgs84
    // takes the position-vector signs, so the three rotations are negated.
    const std::string msk =
        "+proj=tmerc +lat_0=0 +lon_0=35.483333333333333 +k=1 +x_0=1250000 +y_0=-5712900.566 "
        "+ellps=krass +towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12 +units=m +no_defs +type=crs";
    // Every height is 0 and heights are ellipsoidal, so cs2cs is also given 0 for each point's
    // height.
    std::string list;
    for (std::size_t i = 0; i < kPoints.size(); ++i) {
        list += std::to_string(i) + "," + std::to_string(kPoints[i].first) + "," +
                std::to_string(kPoints[i].second) + ",0\r\n";
    }
    const ShellRun ours =
        Tool(kGridwise,
             "transform --systems " + ShellQuoted((folder / "systems.txt").string()) +
                 " --from wgs84 --to msk50-1 --heights ellipsoidal "
                 "--plane-decimals 4 -",
             list);
    ASSERT_EQ(ours.exitCode, 0) << ours.err;
    std::string spaced = ours.out, projInput;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    const auto got = Numbers(spaced);
    for (const auto& row : got) {
        ASSERT_EQ(row.size(), 4u);
        // row[2] is the tool's y (easting) and row[1] its x (northing); the tmerc CRS takes
        // easting first. Six decimals from to_string keep micrometres, far below the 2 mm
        // tolerance.
        projInput += std::to_string(row[2]) + " " + std::to_string(row[1]) + " 0\n";
    }
    // Our x, y back to WGS84 by PROJ give the points we started from.
    const ShellRun proj =
        Shell("cs2cs -f %.10f " + ShellQuoted(msk) + " '+proj=longlat +datum=WGS84 +type=crs'",
              projInput);
    ASSERT_EQ(proj.exitCode, 0) << "cs2cs (PROJ) is needed by this test: " << proj.err;
    const auto expected = Numbers(proj.out);
    ASSERT_EQ(expected.size(), kPoints.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // About 111320 m per degree of latitude, and that times cos B per degree of longitude. At
        // B = 55.75, cos B ≈ 0.563, so 1e-8° of L is about 0.63 mm.
        const double metresPerDegree = 111320.0;
        EXPECT_NEAR((expected[i][1] - kPoints[i].first) * metresPerDegree, 0.0, 0.002) << i;
        EXPECT_NEAR((expected[i][0] - kPoints[i].second) * metresPerDegree *
                        std::cos(kPoints[i].first * M_PI / 180.0),
                    0.0, 0.002)
            << i;
    }
}

// Each bad systems file must stop the run with exit code 2 and name the line and the reason. The
// message is matched as a substring of stderr.
TEST_F(Tables, SystemsFilesRefuseABadLineWithItsNumberAndReason) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"a = sk42/tm lon0=35\nb sk42/gk\n", "строка 2: нет \"=\""},
        {"a = sk42/tm lon0=35\na = sk42/gk\n", "строка 2: имя \"a\" указано дважды"},
        {"sk42 = sk42/tm lon0=35\n", "строка 1: имя \"sk42\" - система программы"},
        {"m = sk42/tm x0=1\n", "строка 1: не указан центральный меридиан"},
        {"m = sk42/tm lon0=35 k=2\n", "строка 1: недопустимое значение k=2"},
        {"m = sk42/tm lon0=35:61\n", "строка 1: недопустимое значение lon0=35:61"},
        {"m = sk42/tm lon0=35 z=1\n", "строка 1: непонятный параметр \"z=1\""},
        {"m = sk43/tm lon0=35\n", "строка 1: неизвестная система \"sk43\""},
        {"# x\n\nm n = sk42\n", "строка 3: имя \"m n\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        // The same path is rewritten for each row, so no earlier row's file remains.
        WriteBytes(folder / "systems.txt", row.text);
        // The conversion names no system from the file, yet the file is still read and refused.
        const ShellRun run =
            Tool(kGridwise,
                 "transform --systems " + ShellQuoted((folder / "systems.txt").string()) +
                     " --from sk42 --to sk42/gk -",
                 "p,55,37,0\n");
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(row.message), std::string::npos) << run.err;
    }
    // none.txt is never written, so reading it fails. This is also exit 2, with no input given.
    const ShellRun missing =
        Tool(kGridwise, "transform --systems " + ShellQuoted((folder / "none.txt").string()) +
                            " --from sk42 --to sk42/gk -");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("Невозможно прочитать файл систем"), std::string::npos);
}

// A list in its dialect through transform and back returns the same text: the numbers come back
// to the written decimals, the rest is never touched.
TEST_F(Tables, ADialectRoundTripReturnsTheSameText) {
    struct Row {
        const char* what;
        std::string list;
        // `options` is appended right after `via` with no space, so a non-empty value must begin
        // with one.
        const char* there;  // --from of the list, --to of the way there
        const char* via;
        const char* options;
    };
    // The dialects are: aligned columns with a header, decimal commas and CRLF; a UTF-8 BOM with
    // semicolons and a quoted field that holds the separator; leading spaces with words after the
    // height; and extra carried columns with a quoted comma.
    const Row rows[] = {
        {"catalogue in МСК columns",
         "Имя   X   Y\r\nн234   470004,029   1384162,684\r\nн235   551615,758   1287977,669\r\n",
         "sk42/tm lon0=35:29 x0=-5712900.566 y0=1250000", "sk42", ""},
        {"spreadsheet export, LF",
         "\xEF\xBB\xBFТочка;X;Y;Высота\nТочка1;6181834,683;7413246,820;150,000\n"
         "\"Точка;2\";6268115,609;7321430,743;10,000\n",
         "sk42/gk", "sk42", ""},
        {"waypoint list with words after the height",
         "   0   4289247.126   42423802.403  3251.000  пер. Кундуктобе\n", "wgs84/utm", "wgs84",
         ""},
        {"open-data table with carried columns",
         "id_station;id_line;id_node;name_en;name_ru;x;y\n"
         "1;1;1;\"Kievskaya, Ring\";Киевская;6181089,615;7409902,281\n",
         "sk42/gk", "sk42", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Auto detection runs both ways, but only the first run's stderr is checked for the
        // "Таблица: " line that names the detected table.
        const ShellRun there = Tool(kGridwise,
                                    "transform --dialect auto --from " + ShellQuoted(row.there) +
                                        " --to " + ShellQuoted(row.via) + row.options + " -",
                                    row.list);
        ASSERT_EQ(there.exitCode, 0) << there.err;
        EXPECT_NE(there.err.find("Таблица: "), std::string::npos);
        const ShellRun back = Tool(kGridwise,
                                   "transform --dialect auto --from " + ShellQuoted(row.via) +
                                       " --to " + ShellQuoted(row.there) + row.options + " -",
                                   there.out);
        ASSERT_EQ(back.exitCode, 0) << back.err;
        // The round trip must match byte for byte. Numbers must come back to their three written
        // decimals, and the header, BOM, quotes, spacing and line ends must be kept as they were.
        EXPECT_EQ(back.out, row.list) << there.out;
    }
}

// The four lists of people's own kinds through the table format of both tools, files in RECALC
// in their own dialect, the dialect named in the log.
TEST_F(Tables, TheTableFormatOfBothToolsWritesEachListInItsDialect) {
    WriteBytes(folder / "sheet.csv", "Точка1;55,7512;37,6184;150\r\n");
    const std::string sheet = ShellQuoted((folder / "sheet.csv").string());
    // With a file argument the result goes to RECALC beside the file, and the dialect is reported
    // on stdout.
    const ShellRun grid = Tool(kGridwise, "convert --format table --no-progress " + sheet);
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    EXPECT_NE(grid.out.find("Таблица: разделитель \";\", десятичная запятая"), std::string::npos)
        << grid.out;
    const std::string written = ReadBytes(folder / "RECALC" / "sheet.csv");
    // The x begins with 61 and the height keeps three decimals with the input's decimal comma and
    // CRLF.
    EXPECT_TRUE(written.starts_with("Точка1;61")) << written;
    EXPECT_TRUE(written.ends_with(";150,000\r\n")) << written;
    // The same point as the program's own line gives the same numbers.
    const ShellRun own = Tool(kGridwise, "convert --format txt -", "Точка1,55.7512,37.6184,150\n");
    std::string ownAsTable = own.out;
    // Swapping ',' for ';' and '.' for ',' turns the program's own line into the table form, e.g.
    // "Точка1,6181834.683" into "Точка1;6181834,683". The written table must equal it exactly.
    for (char& c : ownAsTable) c = c == ',' ? ';' : c == '.' ? ',' : c;
    EXPECT_EQ(written, ownAsTable);

    // With --columns name,b,l,h the geodetic table keeps its semicolons and decimal comma on
    // output.
    const ShellRun datum =
        Tool(kDatumer, "convert --format table --preset 1 --columns name,b,l,h -",
             "Точка1;55,7512;37,6184;150\n");
    ASSERT_EQ(datum.exitCode, 0) << datum.err;
    EXPECT_TRUE(datum.out.starts_with("Точка1;55,75")) << datum.out;
    // A list of no clear decimal mark is refused with the reason; naming it converts it.
    const ShellRun refused = Tool(kGridwise, "convert --format table -", "p;55;37;0\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("дробной части"), std::string::npos) << refused.err;
    // Naming the dialect removes the doubt, so the same kind of line now converts.
    const ShellRun named = Tool(
        kGridwise, "convert --format table --dialect semicolon,decimal-comma -", "p;55;39;0\n");
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_TRUE(named.out.starts_with("p;6097337,192;")) << named.out;
    // --dialect is refused with txt format, even on empty input.
    const ShellRun wrongFormat = Tool(kGridwise, "convert --format txt --dialect auto -", "");
    EXPECT_EQ(wrongFormat.exitCode, 2);
}

}  // namespace
