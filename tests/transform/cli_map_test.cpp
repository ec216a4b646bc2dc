// "transform --format mif" end to end: files into RECALC with the log, a stream, and the
// arguments a layer does not take.

#include <gtest/gtest.h>

#include <string>

#include "../common/shell_run.hpp"

namespace {

using testfiles::ReadBytes;
using testfiles::ShellQuoted;
using testfiles::WriteBytes;

// Short names for the two tool paths used by every test below.
constexpr const char* kGridwise = GRIDWISE_CLI;
constexpr const char* kDatumer = DATUMER_CLI;

// A MIF layer with LF line ends. Its CoordSys has central meridian 39, scale 1 and false easting
// 7500000, the Gauss-Krueger zone 7 record of the first test file: 7 × 6 − 3 = 39 and 7 × 1000000
// + 500000. The Point is written easting first, then northing.
const std::string kLayer =
    "Version 300\nCoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7500000, 0\n"
    "Columns 1\n  Name Char(10)\nData\nPoint 7372018.4912 6099167.2394\n";

// folder holds the input layer and its RECALC; scratch is RunShell's folder; Tool's third argument
// is the standard input.
class TransformMif : public ::testing::Test {
  protected:
    testfiles::ShellRun Tool(const char* tool, const std::string& args,
                             const std::string& input = "") {
        return testfiles::RunShell(ShellQuoted(tool) + " " + args, input, scratch.path());
    }
    testfiles::TempFolder folder;
    testfiles::TempFolder scratch;
};

// Both tools: the file goes to RECALC with the target's clause and the position the point-list
// chain gives at height 0; the same as a stream.
TEST_F(TransformMif, FilesAndStreamsOfBothTools) {
    WriteBytes(folder / "layer.mif", kLayer);
    // The reference position: the same point through the point-list chain, with x the northing and
    // y the easting swapped from the layer's order, at height 0.
    const testfiles::ShellRun point =
        Tool(kGridwise, "transform --from sk42/gk --to wgs84 --point 6099167.2394 7372018.4912 0");
    ASSERT_EQ(point.exitCode, 0) << point.err;
    // The output is comma-separated with latitude first. From "55.5,39.1,0.0" latitude takes
    // "55.5" and longitude the "39.1" between the first two commas.
    const std::string latitude = point.out.substr(0, point.out.find(','));
    const std::string longitude = point.out.substr(
        latitude.size() + 1, point.out.find(',', latitude.size() + 1) - latitude.size() - 1);
    // Expected: CRLF line ends, the target's CoordSys clause in place of the source's, and the
    // Point written longitude first, as MIF orders it.
    const std::string expected =
        "Version 300\r\nCoordSys Earth Projection 1, 104 Bounds (-180, -90) (180, 90)\r\n"
        "Columns 1\r\n  Name Char(10)\r\nData\r\nPoint " +
        longitude + " " + latitude + "\r\n";
    for (const char* tool : {kGridwise, kDatumer}) {
        // Removing RECALC makes each tool write a new layer.mif, so the comparison never reads the
        // previous tool's file.
        std::filesystem::remove_all(folder / "RECALC");
        const testfiles::ShellRun run =
            Tool(tool, "transform --format mif --to wgs84 --no-progress " +
                           ShellQuoted((folder / "layer.mif").string()));
        ASSERT_EQ(run.exitCode, 0) << run.err << run.out;
        EXPECT_EQ(ReadBytes(folder / "RECALC" / "layer.mif"), expected);
        EXPECT_NE(run.out.find("Пересчёт MIF => WGS84 B, L"), std::string::npos) << run.out;
        const testfiles::ShellRun stream =
            Tool(tool, "transform --format mif --to wgs84 -", kLayer);
        EXPECT_EQ(stream.exitCode, 0) << stream.err;
        EXPECT_EQ(stream.out, expected);
    }
}

// Each row must exit 2 with a message naming the misuse: an option the layer ignores, a form other
// than a plain system, sk63, an unknown format, or no source system.
TEST_F(TransformMif, ArgumentsALayerDoesNotTake) {
    const struct {
        const char* args;
        const char* message;
    } rows[] = {
        {"--format mif --to wgs84 --point 1 2", "--point не относится к формату mif"},
        {"--format mif --from sk42/gk --to wgs84 -", "только систему"},
        {"--format mif --to sk42/sk63 -", "sk63"},
        {"--format mif --to wgs84 --heights ellipsoidal -", "--heights не относится"},
        {"--format shp --to wgs84 -", "Недопустимое значение параметра --format: shp"},
        {"--to wgs84 -", "Не указана исходная система"},
    };
    for (const auto& row : rows) {
        const testfiles::ShellRun run =
            Tool(kGridwise, std::string("transform ") + row.args, kLayer);
        EXPECT_EQ(run.exitCode, 2) << row.args;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << row.args << ": " << run.err;
    }
    // A refused layer: exit 1, the line and the reason.
    const testfiles::ShellRun refused =
        Tool(kGridwise, "transform --format mif --to wgs84 -",
             "Version 300\nCoordSys Earth Projection 3, 104, \"m\", 39, 52, 50, 54, 0, 0\nData\n");
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("Ошибка в строке 2: проекция CoordSys 3"), std::string::npos)
        << refused.err;
    // A stream cannot be read ahead for the zone of its first position.
    const testfiles::ShellRun zone =
        Tool(kGridwise, "transform --format mif --to sk42/gk -",
             "Version 300\nCoordSys Earth Projection 1, 104\nData\nPoint 39.5 55.5\n");
    EXPECT_EQ(zone.exitCode, 1);
    EXPECT_NE(zone.err.find("Ошибка в строке 2: зона целевой системы не задана"), std::string::npos)
        << zone.err;
}

}  // namespace
