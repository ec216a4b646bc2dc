// datumer-cli fit end to end: common points made by PROJ's cct from a known pipeline (with noise),
// fitted by the real program, whose printed pipeline cct applies again, and whose printed flags
// of preset 13 datumer-cli point takes: both reproduce the targets within the reported residuals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"

namespace {

// Multiplier from degrees to radians.
constexpr double kDegree = std::numbers::pi / 180;
// WGS84 equatorial radius in metres, used as the sphere radius in Difference and when the noise is
// applied.
constexpr double kEarth = 6378137.0;

// Latitude B and longitude L in degrees, height H in metres.
struct Point {
    std::string name;
    double B, L, H;
};

std::string Text(double value) {
    char text[40];
    // Twelve decimals: 1e-12 degree is about 1e-7 m, far below the 1e-4 m tolerances.
    std::snprintf(text, sizeof text, "%.12f", value);
    return text;
}

std::vector<Point> RunCct(const std::string& pipeline, const std::vector<Point>& points,
                          const testfiles::TempFolder& folder) {
    std::string input;
    // The pipeline takes longitude before latitude, so L is written before B on each line.
    for (const Point& p : points) input += Text(p.L) + " " + Text(p.B) + " " + Text(p.H) + "\n";
    // -d 12 makes cct print its output with twelve decimals.
    const testfiles::ShellRun run =
        testfiles::RunShell("cct -d 12 " + pipeline, input, folder.path());
    // If cct is missing, every later comparison fails, and this message says why.
    EXPECT_EQ(run.exitCode, 0) << "cct (PROJ) is needed: scripts/install-deps.sh installs it";
    std::vector<Point> out;
    std::istringstream lines(run.out);
    // One output line is read per input point, in the same order. Names are copied from the input.
    for (const Point& p : points) {
        Point q{p.name, 0, 0, 0};
        // Read back in the pipeline's order: longitude, latitude, height.
        lines >> q.L >> q.B >> q.H;
        std::string rest;
        // Drops the rest of the line after the three numbers, so the next read starts on the next
        // point's line.
        std::getline(lines, rest);
        out.push_back(q);
    }
    return out;
}

testfiles::ShellRun Fit(const std::string& args, const testfiles::TempFolder& folder) {
    // args are joined in unquoted, so one string can carry several options and file names.
    return testfiles::RunShell(testfiles::ShellQuoted(DATUMER_CLI) + " fit " + args, "",
                               folder.path(), folder.path());
}

std::string JsonText(const std::string& json, const std::string& key) {
    // Matches the first "key": "value" pair. The value may not contain a quote.
    const std::regex pattern("\"" + key + "\": \"([^\"]*)\"");
    std::smatch match;
    EXPECT_TRUE(std::regex_search(json, match, pattern)) << key;
    // A missing key has already failed the test through the EXPECT. The empty string lets the
    // caller go on.
    return match.size() > 1 ? match[1].str() : "";
}

// One point's row from the fit's JSON: the north, east and up residuals, and whether the point was
// used.
struct Residual {
    std::string name;
    double north, east, up;
    bool used;
};

std::vector<Residual> JsonResiduals(const std::string& json) {
    // Relies on the exact key order and the spacing after colons and commas. The length value is
    // matched but not kept.
    const std::regex pattern(
        "\\{\"name\": \"([^\"]*)\", \"north\": ([^,]+), \"east\": ([^,]+), \"up\": ([^,]+), "
        "\"length\": [^,]+, \"used\": (true|false)");
    std::vector<Residual> residuals;
    // Rows come back in JSON order, and the test indexes them in step with the campaign's points.
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern);
         it != std::sregex_iterator(); ++it) {
        residuals.push_back({(*it)[1].str(), std::stod((*it)[2].str()), std::stod((*it)[3].str()),
                             std::stod((*it)[4].str()), (*it)[5].str() == "true"});
    }
    return residuals;
}

// North, east and up of b - a in metres (small differences; a sphere's radius is close enough
// for differences of centimetres).
std::array<double, 3> Difference(const Point& a, const Point& b) {
    // North is the latitude difference times R. East is the longitude difference times R,
    // shortened by the cosine of latitude. For example, 1e-7 degree of latitude is 1e-7 × π/180 ×
    // 6378137 ≈ 0.011 m.
    return {(b.B - a.B) * kDegree * kEarth,
            (b.L - a.L) * kDegree * kEarth * std::cos(a.B * kDegree), b.H - a.H};
}

// Control points over the country in SK-42, their WGS-84 coordinates from cct with preset 1's set
// and a few centimetres of deterministic noise.
struct Campaign {
    // source[i] and target[i] are the same named point in the two systems.
    std::vector<Point> source, target;
};

Campaign MakeCampaign(const testfiles::TempFolder& folder) {
    Campaign c;
    // Twelve points T1 to T12. Latitudes run from 44.0 to 69.3 in steps of 2.3, longitudes from 30
    // to 151 in steps of 11, and heights cycle through 100, 137, 174, 211 and 248.
    for (int i = 0; i < 12; ++i) {
        c.source.push_back(
            {"T" + std::to_string(i + 1), 44.0 + 2.3 * i, 30.0 + 11.0 * i, 100.0 + 37.0 * (i % 5)});
    }
    // Geodetic to geocentric on the Krassowsky ellipsoid, then a seven-parameter Helmert step in
    // the coordinate-frame convention, then back to geodetic on WGS84.
    c.target = RunCct(
        "+proj=pipeline +step +proj=cart +ellps=krass +step +proj=helmert +x=23.92 +y=-141.27 "
        "+z=-80.9 +rx=0 +ry=-0.35 +rz=-0.82 +s=-0.12 +convention=coordinate_frame +step +inv "
        "+proj=cart +ellps=WGS84",
        c.source, folder);
    for (std::size_t i = 0; i < c.target.size(); ++i) {
        // Up to 3 cm north and east and 4 cm up. The noise comes from sines and cosines of the
        // index, so every run sees the same values.
        const double n = 0.03 * std::sin(1.7 * i + 0.3), e = 0.03 * std::cos(2.3 * i),
                     u = 0.04 * std::sin(0.9 * i + 1);
        // Metres become degrees through division by the metres per degree of latitude. East is
        // also divided by the cosine of latitude.
        c.target[i].B += n / (kDegree * kEarth);
        c.target[i].L += e / (kDegree * kEarth * std::cos(c.target[i].B * kDegree));
        c.target[i].H += u;
    }
    return c;
}

void WriteCommon(const Campaign& c, const std::filesystem::path& path) {
    // A header line starting with #, then the name and both triples on each line.
    std::string text = "# name,B1,L1,H1,B2,L2,H2\n";
    for (std::size_t i = 0; i < c.source.size(); ++i) {
        const Point &s = c.source[i], &t = c.target[i];
        text += s.name + "," + Text(s.B) + "," + Text(s.L) + "," + Text(s.H) + "," + Text(t.B) +
                "," + Text(t.L) + "," + Text(t.H) + "\n";
    }
    testfiles::WriteBytes(path, text);
}

// A point list, in reverse order when `reversed`: pairing goes by name, not by line.
void WriteList(const std::vector<Point>& points, const std::filesystem::path& path,
               bool reversed = false) {
    std::string text;
    for (std::size_t k = 0; k < points.size(); ++k) {
        // When reversed, k counts from the last point back, so the same points appear in the
        // opposite line order.
        const Point& p = points[reversed ? points.size() - 1 - k : k];
        // Each line ends with an extra code field after H.
        text += p.name + "," + Text(p.B) + "," + Text(p.L) + "," + Text(p.H) + ",code\n";
    }
    testfiles::WriteBytes(path, text);
}

TEST(CliFit, PrintedPipelineAndFlagsReproduceTheTargetsWithinTheResiduals) {
    testfiles::TempFolder folder;
    const Campaign c = MakeCampaign(folder);
    WriteCommon(c, folder / "common.txt");
    const testfiles::ShellRun run = Fit("--json common.txt", folder);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One residual row per campaign point, because no point is excluded here.
    const std::vector<Residual> residuals = JsonResiduals(run.out);
    ASSERT_EQ(residuals.size(), c.source.size()) << run.out;

    // The pipeline the fit printed as proj_pipeline is run through cct again on the source points.
    const std::vector<Point> proj = RunCct(JsonText(run.out, "proj_pipeline"), c.source, folder);
    for (std::size_t i = 0; i < c.source.size(); ++i) {
        SCOPED_TRACE(c.source[i].name);
        const auto d = Difference(c.target[i], proj[i]);
        // Each reported residual must match, within 0.1 mm, the difference between the noisy
        // target and what cct computes from the printed pipeline.
        EXPECT_NEAR(d[0], residuals[i].north, 1e-4);
        EXPECT_NEAR(d[1], residuals[i].east, 1e-4);
        EXPECT_NEAR(d[2], residuals[i].up, 1e-4);
        // Makes sure the test cannot pass on residuals and differences that are all zero.
        EXPECT_GT(std::hypot(d[0], d[1], d[2]), 1e-4);  // the noise leaves residuals
    }
    // The flags as printed, pasted into datumer-cli point.
    const std::string flags = JsonText(run.out, "preset_flags");
    // Only the first and the eighth points, since each check starts its own process.
    for (std::size_t i : {0u, 7u}) {
        const Point& s = c.source[i];
        const testfiles::ShellRun point =
            testfiles::RunShell(testfiles::ShellQuoted(DATUMER_CLI) + " point --json " + flags +
                                    " " + Text(s.B) + " " + Text(s.L) + " " + Text(s.H),
                                "", folder.path());
        ASSERT_EQ(point.exitCode, 0) << point.err;
        // Reads the number after "key": in this point's JSON output. The character class covers
        // signs, decimals and exponents.
        const auto number = [&](const char* key) {
            const std::regex pattern(std::string("\"") + key + "\": ([-0-9.e+]+)");
            std::smatch match;
            EXPECT_TRUE(std::regex_search(point.out, match, pattern)) << key;
            return match.size() > 1 ? std::stod(match[1].str()) : 0.0;
        };
        const auto d = Difference(c.target[i], {"", number("B2"), number("L2"), number("H2")});
        // A looser 0.2 mm bound than the cct check, because the flags go through another program's
        // parsing and printing.
        EXPECT_NEAR(d[0], residuals[i].north, 2e-4);
        EXPECT_NEAR(d[1], residuals[i].east, 2e-4);
        EXPECT_NEAR(d[2], residuals[i].up, 2e-4);
    }
}

TEST(CliFit, TwoListsPairedByNameGiveTheSameFitAsOneFile) {
    testfiles::TempFolder folder;
    const Campaign c = MakeCampaign(folder);
    WriteCommon(c, folder / "common.txt");
    WriteList(c.source, folder / "sk42.txt");
    WriteList(c.target, folder / "wgs84.txt", true);
    // --exclude takes its value as the next argument or after =. The two lists are paired by name
    // even though wgs84.txt is written in reverse.
    const testfiles::ShellRun one = Fit("--exclude T3 common.txt", folder);
    const testfiles::ShellRun two = Fit("--exclude=T3 sk42.txt wgs84.txt", folder);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // Byte-equal stdout: pairing by name and the exclusion give an identical report.
    EXPECT_EQ(one.out, two.out);
    // Eleven of the twelve points enter the adjustment, and T3 is listed as excluded.
    EXPECT_NE(one.out.find("в уравнивании 11 (исключены: T3)"), std::string::npos) << one.out;
    // The printed flags start with --preset 13 --dx, the form the point command accepts.
    EXPECT_NE(one.out.find("--preset 13 --dx "), std::string::npos);
    EXPECT_NE(one.out.find("+convention=coordinate_frame"), std::string::npos);
}

TEST(CliFit, RefusesWithTheReason) {
    testfiles::TempFolder folder;
    const Campaign c = MakeCampaign(folder);
    WriteCommon(c, folder / "common.txt");
    WriteList(c.source, folder / "sk42.txt");
    // Every target but the last, so T12 has no partner.
    std::vector<Point> fewer(c.target.begin(), c.target.end() - 1);
    WriteList(fewer, folder / "fewer.txt");
    // Only two common points, below the minimum of three for the default fit.
    testfiles::WriteBytes(folder / "two.txt",
                          "a,55,37,0,55.0001,36.998,5\nb,56,38,0,56.0001,37.998,5\n");
    // One line holding only the first system's coordinates.
    testfiles::WriteBytes(folder / "short.txt", "a,55,37,0\n");
    struct Row {
        const char* args;
        int exit;
        const char* words;
    };
    // Faults in the data exit 1, faults in the arguments exit 2. With --parameters 3, excluding
    // both points of two.txt leaves none, below the minimum of one.
    const Row rows[] = {
        {"sk42.txt fewer.txt", 1, "нет точки \"T12\" исходного списка"},
        {"two.txt", 1, "нужно общих точек не меньше 3, а их 2"},
        {"--parameters 3 --exclude a,b two.txt", 1, "не меньше 1, а их 0"},
        {"short.txt", 1, "Ошибка в строке 1: нет координат точки во второй системе"},
        {"--exclude X common.txt", 1, "точки \"X\" нет среди общих точек"},
        {"--parameters 5 common.txt", 2, "7 или 3"},
        {"", 2, "Нужен файл общих точек"},
        {"--preset 2 --dx 5 common.txt", 2, "только с --preset 13"},
    };
    // Each row checks the exit code and that stderr contains the fragment giving the reason.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const testfiles::ShellRun run = Fit(row.args, folder);
        EXPECT_EQ(run.exitCode, row.exit);
        EXPECT_NE(run.err.find(row.words), std::string::npos) << run.err;
    }
}

}  // namespace
