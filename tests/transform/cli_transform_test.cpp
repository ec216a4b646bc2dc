// "transform" end to end: the real tools on point lists of a few thousand points, against the same
// steps piped through both tools and against PROJ's cs2cs.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"
#include "datumer/geodesy/presets.hpp"
#include "datumer/state.hpp"

namespace {

using testfiles::ReadBytes;
using testfiles::WriteBytes;

// Both tool paths come from macros the build must define.
constexpr const char* kGridwise = GRIDWISE_CLI;
constexpr const char* kDatumer = DATUMER_CLI;

using testfiles::ShellQuoted;
using testfiles::ShellRun;

// Each test gets a fresh `folder` for the files it writes and `outputs`, whose path goes to every
// shell run.
class Transform : public ::testing::Test {
  protected:
    testfiles::TempFolder folder;
    testfiles::TempFolder outputs;

    // Runs a shell command line with `input` on stdin.
    ShellRun Shell(const std::string& command, const std::string& input = "") {
        return testfiles::RunShell(command, input, outputs.path());
    }
    // Only the tool path is quoted; callers quote any argument with spaces themselves.
    ShellRun Tool(const char* tool, const std::string& args, const std::string& input = "") {
        return Shell(ShellQuoted(tool) + " " + args, input);
    }
};

// Geodetic points over Russia inside Gauss-Krueger zones `firstZone`..`lastZone`, with names,
// heights and, on every third line, a tail.
std::string GeodeticList(int count, int firstZone, int lastZone, unsigned seed) {
    // A fixed seed gives the same list on every run, so a failure can be reproduced. A longitude
    // is zone·6 − 3 ± 2.9°, staying 0.1° inside the zone: zone 7 gives 36.1..41.9 around 39.
    // Twelve significant digits are written.
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> latitude(42.0, 70.0), offset(-2.9, 2.9),
        height(-50.0, 3000.0);
    std::uniform_int_distribution<int> zone(firstZone, lastZone);
    std::ostringstream list;
    list.precision(12);
    for (int i = 1; i <= count; ++i) {
        list << "p" << i << ',' << latitude(random) << ','
             << 6.0 * zone(random) - 3.0 + offset(random) << ',' << height(random)
             << (i % 3 == 0 ? ",code 7,x" : "") << "\r\n";
    }
    return list.str();
}

// Splits on LF and drops one trailing CR per line, so CRLF and LF outputs compare equal line by
// line. A final newline adds no empty last line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Splits on commas with no quoting. "a,,b" gives {"a", "", "b"}, but a trailing comma adds no
// empty last field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
    return fields;
}

// Each "transform" must give the same bytes as the same steps run as convert commands piped one
// after another, in both tools.
TEST_F(Transform, OneStepEqualsTheTwoStepPipeForEveryPair) {
    const std::string G = ShellQuoted(kGridwise), D = ShellQuoted(kDatumer);
    // 3000 points over zones 4..13, so the zone changes from line to line.
    const std::string geo = GeodeticList(3000, 4, 13, 42);
    // The plane inputs of each system, made by the tools from the geodetic list.
    const auto plane = [&](const std::string& settings) {
        const ShellRun run = Shell(G + " convert --format txt " + settings + " -", geo);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run.out;
    };
    const std::string sk42Gk = plane("");
    const std::string sk42Gk7 = plane("--no-zone-number --zone current");
    const std::string wgs84Utm = plane("--projection utm --system wgs84");
    // The pipes' middle stages print heights to four decimals.
    const std::string toGeo = G + " convert --format txt --direction to-geo --height-decimals 4";
    const std::string datum = D + " convert --format txt --height-decimals 4";
    // `input` goes to both the one-step run and the pipe.
    struct Pair {
        std::string transform;  // the arguments of "transform"
        std::string input;
        std::string pipe;  // the same steps, one tool after another
    };
    // Each pipe names the preset that the one-step run must pick for itself: 1 for СК42 => WGS84
    // and 2 for WGS84 => СК42. Options such as --series 4 and --plane-decimals 2 must go to every
    // stage they affect. The wgs84 input is already geodetic, so its pipe has no to-geo stage.
    const std::vector<Pair> pairs = {
        {"--from sk42/gk --to wgs84", sk42Gk,
         toGeo + " - | " + D + " convert --format txt --preset 1 -"},
        {"--from sk42/gk --to wgs84/utm", sk42Gk,
         toGeo + " - | " + datum + " --preset 1 - | " + G +
             " convert --format txt --projection utm --system wgs84 -"},
        {"--from wgs84/utm --to sk42/gk --series 4 --plane-decimals 2", wgs84Utm,
         toGeo + " --projection utm --system wgs84 --series 4 - | " + datum + " --preset 2 - | " +
             G + " convert --format txt --series 4 --plane-decimals 2 -"},
        {"--from wgs84 --to sk42/gk", geo,
         datum + " --preset 2 - | " + G + " convert --format txt -"},
        {"--from sk42/gk --to pz90.11/gk --heights ellipsoidal", sk42Gk,
         toGeo + " - | " + datum + " --preset 20 --heights ellipsoidal - | " + G +
             " convert --format txt --system pz90 -"},
        {"--from sk95/gk --to gsk2011 --angle-decimals 8 --height-decimals 2", sk42Gk,
         toGeo + " - | " + D + " convert --format txt --preset 32 --angle-decimals 8 " +
             "--height-decimals 2 -"},
        {"--from sk42/gk --to sk42/utm", sk42Gk,
         toGeo + " - | " + G + " convert --format txt --projection utm -"},
    };
    for (const Pair& pair : pairs) {
        SCOPED_TRACE(pair.transform);
        // Both tools implement "transform", and each must match the same pipe.
        for (const char* tool : {kGridwise, kDatumer}) {
            const ShellRun one = Tool(tool, "transform " + pair.transform + " -", pair.input);
            const ShellRun two = Shell(pair.pipe, pair.input);
            ASSERT_EQ(one.exitCode, 0) << one.err;
            ASSERT_EQ(two.exitCode, 0) << two.err;
            EXPECT_EQ(Lines(one.out).size(), 3000u);
            EXPECT_TRUE(one.out == two.out);  // not EXPECT_EQ: 3000 lines of difference help no one
            // Only the first differing line is reported. If one output is just longer, the size
            // check and the EXPECT_TRUE above have already failed.
            if (one.out != two.out) {
                const auto a = Lines(one.out), b = Lines(two.out);
                for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
                    if (a[i] != b[i]) {
                        ADD_FAILURE() << "line " << i + 1 << ": " << a[i] << " / " << b[i];
                        break;
                    }
            }
        }
    }
}

// Each built-in preset goes from its source system's Gauss-Krueger plane to its target's UTM. The
// result must match the three-stage pipe and the run that picks the preset by itself.
TEST_F(Transform, EveryPresetPairMatchesThePipeFromGaussKruegerToUtm) {
    // `presetName` is matched against a preset's SourceName and TargetName, `key` is the system as
    // "transform" names it, and `gridwise` is convert's ellipsoid option. ГСК-2011 is given as a
    // user ellipsoid by its semi-major axis and inverse flattening.
    struct System {
        std::string_view presetName;
        std::string key;
        std::string gridwise;  // gridwise-cli's settings for the same ellipsoid
    };
    const System systems[] = {
        {"СК42", "sk42", "--system sk42"},
        {"СК95", "sk95", "--system sk42"},
        {"ПЗ90.01", "pz90", "--system pz90"},
        {"ПЗ90.02", "pz90.02", "--system pz90"},
        {"ПЗ90.11", "pz90.11", "--system pz90"},
        {"WGS84", "wgs84", "--system wgs84"},
        {"ГСК-2011", "gsk2011", "--system user --a 6378136.5 --inv-f 298.2564151"},
    };
    // An unknown name records a failure and returns the first system, so the loop still ends and
    // the test still fails.
    const auto find = [&](std::string_view name) -> const System& {
        for (const System& system : systems)
            if (system.presetName == name) return system;
        ADD_FAILURE() << "no system " << name;
        return systems[0];
    };
    const std::string G = ShellQuoted(kGridwise), D = ShellQuoted(kDatumer);
    const std::string geo = GeodeticList(1000, 5, 12, 2011);
    const datumer::DatumerState datums = datumer::MakeDatumerState();
    // Every preset from 1 to kPresetCount is tried except kUserPreset.
    for (int preset = 1; preset <= datumer::kPresetCount; ++preset) {
        if (preset == datumer::kUserPreset) continue;
        const datumer::TCHSK& record = datumer::PresetAt(datums, preset);
        const System& from = find(record.SourceName);
        const System& to = find(record.TargetName);
        SCOPED_TRACE(std::to_string(preset) + ": " + from.key + " => " + to.key);
        // Plane coordinates on the source system's ellipsoid, made by the tool itself.
        const ShellRun input = Shell(G + " convert --format txt " + from.gridwise + " -", geo);
        ASSERT_EQ(input.exitCode, 0) << input.err;
        const ShellRun one = Tool(kGridwise,
                                  "transform --preset " + std::to_string(preset) + " --from " +
                                      from.key + "/gk --to " + to.key + "/utm -",
                                  input.out);
        // The pipe goes to geodetic on the source ellipsoid, then through the preset in datumer,
        // then to UTM on the target ellipsoid.
        const ShellRun two =
            Shell(G + " convert --format txt --direction to-geo --height-decimals 4 " +
                      from.gridwise + " - | " + D + " convert --format txt --preset " +
                      std::to_string(preset) + " --height-decimals 4 - | " + G +
                      " convert --format txt --projection utm " + to.gridwise + " -",
                  input.out);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        ASSERT_EQ(two.exitCode, 0) << two.err;
        EXPECT_EQ(Lines(one.out).size(), 1000u);
        EXPECT_TRUE(one.out == two.out);
        // Without --preset the pair chooses this preset: no two presets share a pair.
        const ShellRun chosen = Tool(
            kDatumer, "transform --from " + from.key + "/gk --to " + to.key + "/utm -", input.out);
        ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
        EXPECT_TRUE(chosen.out == one.out);
    }
}

TEST_F(Transform, ZoneWithoutNumberMatchesTheZonesOwnMeridian) {
    // Ordinates of zone 7 without the zone number: the pipe reads them with the SK63 system set
    // to the zone's meridian and false easting, which is what gk:7 means.
    const std::string G = ShellQuoted(kGridwise), D = ShellQuoted(kDatumer);
    // Zone 7 only, whose central meridian is 7·6 − 3 = 39°, the same as --meridian 39E in the
    // pipe.
    const std::string geo = GeodeticList(2000, 7, 7, 7);
    // Writes y without the leading zone number 7.
    const ShellRun input = Shell(G + " convert --format txt --no-zone-number -", geo);
    ASSERT_EQ(input.exitCode, 0) << input.err;
    const ShellRun one = Tool(kGridwise, "transform --from sk42/gk:7 --to wgs84 -", input.out);
    const ShellRun two =
        Shell(G +
                  " convert --format txt --direction to-geo --system sk63 "
                  "--meridian 39E --false-easting 500000 --height-decimals 4 - | " +
                  D + " convert --format txt -",
              input.out);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    ASSERT_EQ(two.exitCode, 0) << two.err;
    EXPECT_TRUE(one.out == two.out);
    // And back into zone 7 without its number gives the input again, to the millimetre.
    const ShellRun back = Tool(kDatumer, "transform --from wgs84 --to sk42/gk:7 -", one.out);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const auto before = Lines(input.out), after = Lines(back.out);
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto a = Fields(before[i]), b = Fields(after[i]);
        ASSERT_EQ(a.size(), b.size()) << before[i] << " / " << after[i];
        EXPECT_NEAR(std::stod(a[1]), std::stod(b[1]), 0.0015) << before[i] << " / " << after[i];
        EXPECT_NEAR(std::stod(a[2]), std::stod(b[2]), 0.0015) << before[i] << " / " << after[i];
        EXPECT_EQ(a[0], b[0]);
    }
}

TEST_F(Transform, AgreesWithCs2csForSk42Zone7ToWgs84WithinAMillimetre) {
    // EPSG:28407 (СК42, Gauss-Krueger zone 7) with the Helmert set of preset 1 given explicitly:
    // +towgs84 takes the position-vector signs, so the three rotations are negated.
    const std::string sk42Zone7 =
        "+proj=tmerc +lat_0=0 +lon_0=39 +k=1 +x_0=7500000 +y_0=0 +ellps=krass "
        "+towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12 +units=m +no_defs +type=crs";
    const std::string wgs84 = "+proj=longlat +datum=WGS84 +no_defs +type=crs";
    // All 2000 points lie in zone 7.
    const std::string geo = GeodeticList(2000, 7, 7, 28407);
    // Four plane decimals keep the input PROJ reads to 0.1 mm.
    const ShellRun input =
        Shell(ShellQuoted(kGridwise) + " convert --format txt --plane-decimals 4 -", geo);
    ASSERT_EQ(input.exitCode, 0) << input.err;
    const auto lines = Lines(input.out);
    std::string projInput;
    for (const std::string& line : lines) {
        const auto f = Fields(line);
        // The y keeps its zone number 7, which +x_0=7500000 (7·10^6 + 500000) already expects, so
        // no prefix needs stripping.
        projInput += f[2] + " " + f[1] + " " + f[3] + "\n";  // easting, northing, height
    }
    // Twelve decimals of a degree leave printing far below the 1 mm bound.
    const ShellRun proj =
        Shell("cs2cs -f %.12f " + ShellQuoted(sk42Zone7) + " " + ShellQuoted(wgs84), projInput);
    ASSERT_EQ(proj.exitCode, 0) << "cs2cs (PROJ) is needed by this test: " << proj.err;
    const auto expected = Lines(proj.out);
    ASSERT_EQ(expected.size(), lines.size());
    // Both the three-term and four-term series must stay within 1 mm of PROJ here.
    for (const char* series : {"3", "4"}) {
        SCOPED_TRACE(std::string("series ") + series);
        const ShellRun ours = Tool(kGridwise,
                                   std::string("transform --from sk42/gk --to wgs84 --heights "
                                               "ellipsoidal --height-decimals 4 --series ") +
                                       series + " -",
                                   input.out);
        ASSERT_EQ(ours.exitCode, 0) << ours.err;
        const auto results = Lines(ours.out);
        ASSERT_EQ(results.size(), lines.size());
        // `worst` holds the largest north, east or height error in metres over all points, checked
        // once at the end.
        double worst = 0.0;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const auto f = Fields(results[i]);
            std::istringstream p(expected[i]);
            double lon = 0, lat = 0, h = 0;
            p >> lon >> lat >> h;
            const double metresPerDegree = 111320.0;
            // Degrees become metres as in the tables tests: 111320 m per degree of latitude, and
            // that times cos B per degree of longitude.
            const double north = (std::stod(f[1]) - lat) * metresPerDegree;
            const double east =
                (std::stod(f[2]) - lon) * metresPerDegree * std::cos(lat * M_PI / 180.0);
            worst = std::max(
                {worst, std::fabs(north), std::fabs(east), std::fabs(std::stod(f[3]) - h)});
        }
        EXPECT_LT(worst, 0.001);
    }
}

TEST_F(Transform, UtmInBothHemispheresAndTheExceptionZonesAgreesWithCs2cs) {
    // The zone each point belongs to by UTM's definition: six-degree zones from 180° W, 32V
    // widened to 3°..12° E between 56° and 64° N, and 31X, 33X, 35X, 37X on Svalbard (72°..84° N).
    const struct {
        double B, L;
        int zone;
    } rows[] = {
        {-33.5, 18.4, 34},  {-79.5, -70.1, 19}, {-0.5, 37.2, 37},  {-45.0, 170.9, 59},
        {-12.0, -179.5, 1}, {-54.8, -68.3, 19}, {0.5, 37.2, 37},   {33.0, -117.9, 11},
        {55.75, 37.62, 37}, {69.3, 88.2, 45},   {43.1, 131.9, 52}, {60.0, 5.0, 32},
        {63.9, 3.1, 32},    {56.0, 2.9, 31},    {64.1, 5.0, 31},   {55.9, 5.0, 31},
        {59.9, 11.9, 32},   {78.2, 15.6, 33},   {78.0, 8.9, 31},   {79.0, 9.1, 33},
        {80.0, 20.9, 33},   {77.0, 21.1, 35},   {78.5, 32.9, 35},  {79.5, 33.1, 37},
        {80.0, 41.9, 37},   {80.0, 42.1, 38},   {71.9, 10.0, 32},  {83.9, 1.0, 31},
        {83.9, 179.99, 60},
    };
    // Points south of the equator go to wgs84/utm:S and the rest to wgs84/utm. The order within
    // each half follows `rows`, which the counters below rely on.
    std::string north, south;
    for (const auto& row : rows) {
        std::ostringstream line;
        line.precision(10);
        line << "p," << row.B << ',' << row.L << ",0\r\n";
        (row.B < 0 ? south : north) += line.str();
    }
    const ShellRun n = Tool(kGridwise,
                            "transform --series 4 --plane-decimals 4 --from wgs84 "
                            "--to wgs84/utm -",
                            north);
    const ShellRun s = Tool(kGridwise,
                            "transform --series 4 --plane-decimals 4 --from wgs84 "
                            "--to wgs84/utm:S -",
                            south);
    ASSERT_EQ(n.exitCode, 0) << n.err;
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const auto northLines = Lines(n.out), southLines = Lines(s.out);
    // Each counter walks its hemisphere's output in the order the points were written.
    std::size_t nextNorth = 0, nextSouth = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.B) + " " + std::to_string(row.L));
        const bool isSouth = row.B < 0;
        const auto& lines = isSouth ? southLines : northLines;
        std::size_t& next = isSouth ? nextSouth : nextNorth;
        ASSERT_LT(next, lines.size());
        const auto f = Fields(lines[next++]);
        ASSERT_EQ(f.size(), 4u);
        // One cs2cs run per point, forced into the zone the row expects.
        const ShellRun proj =
            Shell("cs2cs -f %.6f +proj=longlat +datum=WGS84 +to +proj=utm +zone=" +
                      std::to_string(row.zone) + (isSouth ? " +south" : "") + " +datum=WGS84",
                  std::to_string(row.L) + " " + std::to_string(row.B) + "\n");
        ASSERT_EQ(proj.exitCode, 0) << "cs2cs (PROJ) is needed by this test: " << proj.err;
        std::istringstream p(proj.out);
        double easting = 0, northing = 0;
        p >> easting >> northing;
        EXPECT_NEAR(std::stod(f[1]), northing, 0.001);
        // The tool's y carries the zone number in front, zone·10^6 + easting: zone 34, easting
        // 258465.382 gives 34258465.382.
        EXPECT_NEAR(std::stod(f[2]), row.zone * 1e6 + easting, 0.001);
    }
    // Read back into the hemisphere they came from.
    const ShellRun backNorth =
        Tool(kGridwise, "transform --series 4 --from wgs84/utm --to wgs84 -", n.out);
    const ShellRun backSouth =
        Tool(kGridwise, "transform --series 4 --from wgs84/utm:S --to wgs84 -", s.out);
    ASSERT_EQ(backNorth.exitCode, 0) << backNorth.err;
    ASSERT_EQ(backSouth.exitCode, 0) << backSouth.err;
    // The given lines and the results are both joined north first, so index i refers to the same
    // point in each. 1e-8° is about a millimetre.
    const auto given = Lines(north + south);
    const auto back = Lines(backNorth.out + backSouth.out);
    ASSERT_EQ(back.size(), given.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        const auto want = Fields(given[i]), got = Fields(back[i]);
        EXPECT_NEAR(std::stod(got[1]), std::stod(want[1]), 1e-8) << given[i];
        EXPECT_NEAR(std::stod(got[2]), std::stod(want[2]), 1e-8) << given[i];
    }
}

TEST_F(Transform, UtmZoneAndHemisphereForcedOrRefused) {
    // A forced zone, written utm:34S, leaves the zone number out of y. Forcing the neighbouring
    // zone 33S gives an easting past 800000. "31" and "31N" mean the same thing.
    const struct {
        std::string args;
        int exitCode;
        std::string out;  // part of stdout or stderr
    } rows[] = {
        // The standard northing of zone 34S; forced zone without the number in y.
        {"--from wgs84 --to wgs84/utm:S --point -33.5 18.4", 0, "6290254.775,34258465.382,0.000"},
        {"--from wgs84 --to wgs84/utm:34S --point -33.5 18.4", 0, "6290254.775,258465.382,0.000"},
        {"--from wgs84 --to wgs84/utm:33S --point -33.5 18.4", 0, "6288104.114,815883.256"},
        {"--from wgs84 --to wgs84/utm:31 --point 60 5", 0, "6653097.435,611544.042"},
        {"--from wgs84 --to wgs84/utm:31N --point 60 5", 0, "6653097.435,611544.042"},
        {"--from wgs84/utm:34S --to wgs84 --point 6290254.775 258465.382", 0, "-33.50000"},
        {"--from wgs84/utm:S --to wgs84 --point 6290254.775 34258465.382", 0, "-33.50000"},
        // A point of the other hemisphere is no silent negative or oversized northing.
        {"--from wgs84 --to wgs84/utm --point -33.5 18.4", 2, "точка южнее экватора"},
        {"--from wgs84 --to wgs84/utm:S --point 33.5 18.4", 2, "точка севернее экватора"},
        {"--from wgs84 --to wgs84/utm:34 --point -33.5 18.4", 2, "utm:S"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const ShellRun run = Tool(kGridwise, "transform " + row.args);
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err;
        // Successes are looked for on stdout and refusals on stderr, so the two are searched
        // together.
        EXPECT_NE((run.out + run.err).find(row.out), std::string::npos) << run.out << run.err;
    }
}

// a.txt carries a tail field and b.txt has a bad second line. The run ends with exit 1, a.txt is
// still written to RECALC, and none of b.txt is written. The log goes to stdout and names preset
// 1.
TEST_F(Transform, FilesGoToRecalcWithTheLogAndBadLinesStopAFile) {
    WriteBytes(folder / "a.txt", "1,6099167.2394,7372018.4912,150.0,code\r\n");
    WriteBytes(folder / "b.txt",
               "1,6099167.2394,7372018.4912,150.0\r\n2,6099167.2394,500000,0\r\n");
    const ShellRun run = Tool(kGridwise, "transform --from sk42/gk --to wgs84 --no-progress " +
                                             ShellQuoted((folder / "a.txt").string()) + " " +
                                             ShellQuoted((folder / "b.txt").string()));
    EXPECT_EQ(run.exitCode, 1);
    // Angles are written with ten decimals and the height with three; the tail and CRLF are kept.
    EXPECT_EQ(ReadBytes(folder / "RECALC" / "a.txt"),
              "1,55.0000135917,36.9981568528,150.000,code\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "RECALC" / "b.txt"));
    EXPECT_NE(run.out.find("Ошибка в строке 2"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Пересчёт СК42 x, y (Гаусса-Крюгера) => WGS84 B, L (вариант 1)"),
              std::string::npos)
        << run.out;
}

// --point must print the same numbers as a one-line list, without the name.
TEST_F(Transform, OnePointAsArgumentsIsTheLineOfAList) {
    struct Row {
        std::string systems;
        std::string values;    // --point arguments
        std::string listLine;  // the same point in a list
    };
    // The rows check decimal commas, degrees with ', ", d/m/s or colons, hemisphere letters S and
    // W that make values negative, and a missing height read as 0.
    const Row rows[] = {
        {"--from sk42/gk --to wgs84", "6099167.2394 7372018.4912 150",
         "p,6099167.2394,7372018.4912,150"},
        {"--from sk42/gk --to wgs84/utm", "6099167,2394 7372018,4912",
         "p,6099167.2394,7372018.4912,0"},
        {"--from wgs84 --to sk42/gk", "\"55°45'20.5\\\"N\" \"37 37 06 E\" 10",
         "p,55.755694444444,37.618333333333,10"},
        {"--from wgs84 --to sk42/gk:7", "55d45m20.5s 37:37:06E",
         "p,55.755694444444,37.618333333333,0"},
        {"--from wgs84 --to pz90.11", "-33.5 18.4 -20", "p,-33.5,18.4,-20"},
        {"--from wgs84 --to pz90.11", "33,5S 18,4W", "p,-33.5,-18.4,0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.values);
        const ShellRun point =
            Tool(kGridwise, "transform " + row.systems + " --point " + row.values);
        const ShellRun list =
            Tool(kDatumer, "transform " + row.systems + " -", row.listLine + "\r\n");
        ASSERT_EQ(point.exitCode, 0) << point.err;
        ASSERT_EQ(list.exitCode, 0) << list.err;
        // The list output begins with "p," and ends with CRLF; substr(2, size − 4) strips both,
        // e.g. "p,55.0,37.0,0.000\r\n" becomes "55.0,37.0,0.000". --point ends with LF only.
        EXPECT_EQ(point.out, list.out.substr(2, list.out.size() - 4) + "\n");
    }
    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"--point 55", "Нужны два или три значения: B L [H]"},
        {"--point 95 37", "Недопустимая точка: широта 95 вне диапазона -90..90"},
        {"--point 55:61 37", "Недопустимое значение: \"55:61\""},
        {"--point 55 37 high", "Недопустимое значение: \"high\""},
    };
    for (const auto& [args, message] : refusals) {
        SCOPED_TRACE(args);
        const ShellRun run = Tool(kGridwise, "transform --from wgs84 --to sk42/gk " + args);
        EXPECT_EQ(run.exitCode, 2);
        // Each refusal must be the whole of stderr, with one newline.
        EXPECT_EQ(run.err, message + "\n");
    }
}

TEST_F(Transform, RefusesWhatItCannotConvertWithExitTwo) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--to wgs84 -", "Не указана исходная система (--from)"},
        {"--from sk42/gk -", "Не указана целевая система (--to)"},
        {"--from sk43 --to wgs84 -", "Недопустимое значение параметра --from: sk43"},
        {"--from sk42/gk:61 --to wgs84 -", "Недопустимое значение параметра --from: sk42/gk:61"},
        {"--from sk42/geo:7 --to wgs84 -", "Недопустимое значение параметра --from: sk42/geo:7"},
        {"--from user --to wgs84 -", "Для системы user нужен вариант преобразования (--preset)"},
        {"--from sk42 --to wgs84 --preset 2 -",
         "Вариант 2 пересчитывает WGS84 => СК42, а не СК42 => WGS84"},
        {"--from pz90 --to gsk2011 -", "Нет варианта преобразования ПЗ90.01 => ГСК-2011"},
        {"--from wgs84 --to wgs84 -", "Системы совпадают: пересчитывать нечего"},
        {"--from wgs84/sk63 --to sk42 -", "Зоны СК63 есть только у систем sk42 и sk95"},
        {"--from sk42/gk --to wgs84 --meridian 39E -", "относятся только к виду sk63"},
        {"--from sk42/gk --to wgs84 --heights orthometric -",
         "Недопустимое значение параметра --heights: orthometric"},
        {"--from sk42/gk --to wgs84", "Не указаны файлы"},
    };
    // All cases run gridwise-cli and must give exit 2 with the message somewhere on stderr.
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args);
        const ShellRun run = Tool(kGridwise, "transform " + args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    }
}

TEST_F(Transform, UserPresetAndSk63Sides) {
    // The user preset with its default values is preset 1; SK63 needs its meridian.
    const std::string line = "1,6099167.2394,7372018.4912,150.0\r\n";
    const ShellRun preset1 = Tool(kGridwise, "transform --from sk42/gk --to wgs84 -", line);
    // This run must print exactly what the preset 1 run prints.
    const ShellRun user = Tool(kGridwise, "transform --from user/gk --to user --preset 13 -", line);
    ASSERT_EQ(user.exitCode, 0) << user.err;
    EXPECT_EQ(user.out, preset1.out);
    // --sk63-zone 3 puts the digit 3 in front of y.
    const ShellRun sk63 =
        Tool(kDatumer, "transform --from wgs84 --to sk42/sk63 --meridian 37:30E --sk63-zone 3 -",
             preset1.out);
    ASSERT_EQ(sk63.exitCode, 0) << sk63.err;
    const auto f = Fields(Lines(sk63.out).at(0));
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[2].substr(0, 1), "3");  // the SK63 zone in front of the ordinate
    // Gridwise's point lists carry SK63 ordinates without the zone number.
    const std::string unnumbered = f[0] + "," + f[1] + "," + f[2].substr(1) + "," + f[3] + "\r\n";
    const ShellRun back =
        Tool(kDatumer, "transform --from sk42/sk63 --meridian 37:30E --to sk42/gk -", unnumbered);
    ASSERT_EQ(back.exitCode, 0) << back.err;
    const auto g = Fields(Lines(back.out).at(0));
    // Back in Gauss-Krueger, the point must be within 2 mm of where it started.
    EXPECT_NEAR(std::stod(g[1]), 6099167.2394, 0.002);
    EXPECT_NEAR(std::stod(g[2]), 7372018.4912, 0.002);
}

}  // namespace
