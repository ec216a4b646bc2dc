// gridwise-cli fit and convert --format plane-keys end to end: the keys written by the fit,
// applied to the source list by the convert command, give the targets minus the reported
// residuals, to the written decimals.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"

namespace {

// Four decimals, as the files are written; MakeSite also rounds its values through this text.
std::string Text(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// args is appended unquoted, so the shell splits it into separate words.
testfiles::ShellRun Cli(const std::string& args, const testfiles::TempFolder& folder) {
    return testfiles::RunShell(testfiles::ShellQuoted(GRIDWISE_CLI) + " " + args, "", folder.path(),
                               folder.path());
}

struct Residual {
    std::string name;
    double north, east;
};

// Captures name, north and east of each residual object in order. This relies on the exact key
// order and the ", " spacing. No match gives an empty vector, which the size assertion then
// reports.
std::vector<Residual> JsonResiduals(const std::string& json) {
    const std::regex pattern(
        "\\{\"name\": \"([^\"]*)\", \"north\": ([^,]+), \"east\": ([^,]+), \"length\"");
    std::vector<Residual> residuals;
    for (auto it = std::sregex_iterator(json.begin(), json.end(), pattern);
         it != std::sregex_iterator(); ++it)
        residuals.push_back({(*it)[1].str(), std::stod((*it)[2].str()), std::stod((*it)[3].str())});
    return residuals;
}

// A local system against SK-42 zone 7: turned by 0.8', 22 ppm larger, with centimetres of noise.
struct Site {
    // Local x and y, then the matching target x and y.
    std::vector<std::array<double, 4>> points;  // x1, y1, x2, y2
};

Site MakeSite() {
    Site site;
    // theta is 0.8 arcminutes in radians: 0.8/60 = 0.01333 degrees, about 2.327e-4 rad. k is a
    // scale of 1.000022.
    const double theta = 0.8 / 60 * M_PI / 180, k = 1 + 22e-6;
    for (int i = 0; i < 9; ++i) {
        // A 3×3 grid skewed by 53·i and −31·i, so the points do not lie on an exact lattice. For i
        // = 4: x = 1000 + 731 + 212 = 1943 and y = 2000 + 887 − 124 = 2763.
        const double x = 1000 + 731.0 * (i % 3) + 53 * i, y = 2000 + 887.0 * (i / 3) - 31 * i;
        // Rotates by theta, scales by k and translates, then adds noise of at most 0.015 per axis.
        const double x2 =
            6170000.5 + k * (std::cos(theta) * x - std::sin(theta) * y) + 0.015 * std::sin(1.3 * i);
        const double y2 = 7410000.25 + k * (std::sin(theta) * x + std::cos(theta) * y) +
                          0.015 * std::cos(2.1 * i);
        site.points.push_back({x, y, x2, y2});
    }
    // Index 4 is written as M5, since names are i + 1, which is the point the tests expect as
    // worst.
    site.points[4][2] += 0.25;  // a bad point: 25 cm off in x
    // As the files hold them.
    for (auto& p : site.points)
        for (double& v : p) v = std::stod(Text(v));
    return site;
}

// common.txt holds name, local x, y, height, target x, y, height. The list sits in a subfolder, so
// its RECALC lands under list.
void WriteFiles(const Site& site, const testfiles::TempFolder& folder) {
    std::string common, list;
    for (std::size_t i = 0; i < site.points.size(); ++i) {
        const auto& p = site.points[i];
        const std::string name = "M" + std::to_string(i + 1);
        common += name + "," + Text(p[0]) + "," + Text(p[1]) + ",150," + Text(p[2]) + "," +
                  Text(p[3]) + ",150\n";
        list += name + "," + Text(p[0]) + "," + Text(p[1]) + ",150.25,kod\n";
    }
    std::filesystem::create_directories(folder / "list");
    testfiles::WriteBytes(folder / "common.txt", common);
    testfiles::WriteBytes(folder / "list" / "local.txt", list);
}

TEST(CliPlaneFit, AppliedKeysReproduceTheReportedResiduals) {
    testfiles::TempFolder folder;
    const Site site = MakeSite();
    WriteFiles(site, folder);
    for (const char* model : {"helmert", "affine"}) {
        SCOPED_TRACE(model);
        // Old keys must go because fit refuses to overwrite a keys file (first row of the refusal
        // test), and old RECALC because convert refuses when it exists.
        std::filesystem::remove(folder / "site.keys");
        std::filesystem::remove_all(folder / "list" / "RECALC");
        const testfiles::ShellRun fit = Cli(
            std::string("fit --json --model ") + model + " --keys site.keys common.txt", folder);
        ASSERT_EQ(fit.exitCode, 0) << fit.err;
        const std::vector<Residual> residuals = JsonResiduals(fit.out);
        ASSERT_EQ(residuals.size(), site.points.size()) << fit.out;
        EXPECT_NE(fit.out.find("\"worst\": \"M5\""), std::string::npos);
        const testfiles::ShellRun apply =
            Cli("convert --format plane-keys --keys site.keys list/local.txt", folder);
        ASSERT_EQ(apply.exitCode, 0) << apply.err;
        std::istringstream lines(testfiles::ReadBytes(folder / "list" / "RECALC" / "local.txt"));
        std::string line;
        for (std::size_t i = 0; i < site.points.size(); ++i) {
            ASSERT_TRUE(std::getline(lines, line));
            char name[16];
            double x = 0, y = 0, h = 0;
            // Reads the name (up to 15 characters before the first comma), then x, y and the
            // height; all four must parse.
            ASSERT_EQ(std::sscanf(line.c_str(), "%15[^,],%lf,%lf,%lf", name, &x, &y, &h), 4)
                << line;
            EXPECT_EQ(residuals[i].name, name);
            // getline leaves the '\r', so the line ends in ",kod\r".
            EXPECT_EQ(line.substr(line.size() - 5), ",kod\r");
            // Written with 4 decimals: half a unit of the last one.
            EXPECT_NEAR(x - site.points[i][2], residuals[i].north, 0.5e-4 + 1e-9) << line;
            EXPECT_NEAR(y - site.points[i][3], residuals[i].east, 0.5e-4 + 1e-9) << line;
        }
    }
}

TEST(CliPlaneFit, ExcludingTheBadPointAndRefusals) {
    testfiles::TempFolder folder;
    WriteFiles(MakeSite(), folder);
    const testfiles::ShellRun all = Cli("fit common.txt", folder);
    ASSERT_EQ(all.exitCode, 0) << all.err;
    EXPECT_NE(all.out.find("Худшая точка: M5"), std::string::npos) << all.out;
    const testfiles::ShellRun without = Cli("fit --exclude M5 common.txt", folder);
    EXPECT_NE(without.out.find("в уравнивании 8 (исключены: M5)"), std::string::npos);
    EXPECT_NE(without.out.find("> 3 RMS  исключена"), std::string::npos) << without.out;
    // A one-line file "x" serves both as an existing keys file that fit must not overwrite and as
    // an unreadable keys file for convert.
    testfiles::WriteBytes(folder / "keys-exist", "x");
    struct Row {
        const char* args;
        int exit;
        const char* words;
    };
    const Row rows[] = {
        {"fit --keys keys-exist common.txt", 1, "Невозможно записать файл ключей"},
        {"fit --model conformal common.txt", 2, "helmert или affine"},
        {"fit --model affine --exclude M1,M2,M3,M4,M5,M6,M7 common.txt", 1, "не меньше 3, а их 2"},
        {"convert --format plane-keys list/local.txt", 2, "Не указан файл ключей (--keys)"},
        {"convert --format plane-keys --keys keys-exist list/local.txt", 2,
         "строка 1 файла ключей не читается: x"},
    };
    // Each row fixes the exit code and a phrase that must appear on stderr.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const testfiles::ShellRun run = Cli(row.args, folder);
        EXPECT_EQ(run.exitCode, row.exit);
        EXPECT_NE(run.err.find(row.words), std::string::npos) << run.err;
    }
}

}  // namespace
