// The arguments of both tools alike: a repeated option, "-h", unknown short options, what --help
// tells, and the JSON keys both point commands share.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"

namespace {

using ToolRun = testfiles::ShellRun;

// Runs the quoted tool path with the arguments through the shell, with empty input and a new
// scratch folder as RunShell's folder for each call.
ToolRun Tool(const char* tool, const std::string& args) {
    testfiles::TempFolder scratch;
    return testfiles::RunShell(testfiles::ShellQuoted(tool) + " " + args, "", scratch.path());
}

// Plain substring test, used on both stdout and stderr.
bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each row must exit 2, name its problem in stderr and print nothing to stdout. "--series 3" and
// "--series=4" count as the same option given twice. convert and point word an unknown short
// option differently, and each row checks its own wording.
TEST(Arguments, RepeatedAndUnknownOptionsAreErrors) {
    struct Row {
        const char* tool;
        std::string args;
        std::string message;
    };
    const Row rows[] = {
        {GRIDWISE_CLI, "convert --format txt --format sheets -", "--format указан дважды"},
        {GRIDWISE_CLI, "convert --format txt --series 3 --series=4 -", "--series указан дважды"},
        {GRIDWISE_CLI, "point --system sk42 --system wgs84 55 37", "--system указан дважды"},
        {GRIDWISE_CLI, "convert --format txt -x a.txt", "Неизвестный параметр: -x"},
        {GRIDWISE_CLI, "point -q 55 37", "Неизвестный флаг: -q"},
        {DATUMER_CLI, "convert --format txt --heights normal --heights normal -",
         "--heights указан дважды"},
        {DATUMER_CLI, "point --preset 1 --preset 2 55 37 0", "--preset указан дважды"},
        {DATUMER_CLI, "convert --preset 13 --dx 1 --dx 2 --format txt -", "--dx указан дважды"},
        {DATUMER_CLI, "convert --format mif -v a.mif", "Неизвестный параметр: -v"},
        {DATUMER_CLI, "transform --from sk42 --to wgs84 --to wgs84 -", "--to указан дважды"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args);
        const ToolRun run = Tool(row.tool, row.args);
        // 2 is the code for bad arguments, apart from the 1 that the other tests expect for
        // refused data.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(Has(run.err, row.message)) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

// Every command must answer both --help and -h with exit 0 and stdout holding each listed part.
// For the file commands that includes RECALC and the signal codes, 128 plus the signal number:
// SIGHUP 1 gives 129, SIGQUIT 3 gives 131 and SIGPIPE 13 gives 141.
TEST(Arguments, HelpOfEveryCommandTellsWhereResultsGoTheExitCodesAndAnExample) {
    struct Row {
        const char* tool;
        std::string command;
        std::vector<std::string> parts;
    };
    const std::vector<std::string> files = {"RECALC",          "stdout",   "stderr",
                                            "Коды завершения", "Примеры:", "129 SIGHUP",
                                            "131 SIGQUIT",     "141"};
    // point and presets are checked for the streams, the exit codes and the examples only.
    const std::vector<std::string> point = {"stdout", "stderr", "Коды завершения", "Примеры:"};
    const Row rows[] = {
        {GRIDWISE_CLI, "convert", files},   {DATUMER_CLI, "convert", files},
        {GRIDWISE_CLI, "transform", files}, {DATUMER_CLI, "transform", files},
        {GRIDWISE_CLI, "point", point},     {DATUMER_CLI, "point", point},
        {DATUMER_CLI, "presets", point},
    };
    for (const Row& row : rows) {
        for (const char* help : {"--help", "-h"}) {
            SCOPED_TRACE(row.command + " " + help);
            const ToolRun run = Tool(row.tool, row.command + " " + help);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            for (const std::string& part : row.parts) EXPECT_TRUE(Has(run.out, part)) << part;
        }
    }
}

// The value of a key of a flat JSON object, as text up to the next ", \"" or the end.
std::string JsonValue(const std::string& json, const std::string& key) {
    // The key is searched with its quotes, the colon and exactly one space, the way both tools
    // write it.
    const std::size_t at = json.find("\"" + key + "\": ");
    // No expected value equals "(missing)", so a missing key fails whichever comparison follows.
    if (at == std::string::npos) return "(missing)";
    // The 4 covers the two quotes, the colon and the space. In "\"ok\": true", begin lands 6
    // characters after at, on the 't'.
    const std::size_t begin = at + key.size() + 4;
    const char open = json[begin];
    // An array or object runs to its first closing bracket, so it must not nest. A scalar runs to
    // the next comma.
    const char close = open == '[' ? ']' : open == '{' ? '}' : ',';
    // With no comma left, end is npos and substr takes the rest of the text.
    const std::size_t end = json.find(close, begin);
    // The closing bracket is kept, so an empty object comes back as "{}", while the comma after a
    // scalar is dropped.
    return json.substr(begin, end - begin + (close == ',' ? 0 : 1));
}

// Both tools must give ok true and B, L within 1e-4 degrees of the input. Both must also give the
// same sheets object with seven scales.
TEST(Arguments, BothPointCommandsShareTheirJsonKeys) {
    // The same WGS84 point: Gridwise on WGS84, Datumer with a set that leaves it (almost) in place.
    const ToolRun grid = Tool(GRIDWISE_CLI, "point --json --system wgs84 55.61 37.43");
    const ToolRun datum = Tool(DATUMER_CLI, "point --json --preset 19 55.61 37.43 0");
    ASSERT_EQ(grid.exitCode, 0) << grid.err;
    ASSERT_EQ(datum.exitCode, 0) << datum.err;
    for (const ToolRun* run : {&grid, &datum}) {
        EXPECT_EQ(JsonValue(run->out, "ok"), "true");
        EXPECT_NEAR(std::stod(JsonValue(run->out, "B")), 55.61, 1e-4);
        EXPECT_NEAR(std::stod(JsonValue(run->out, "L")), 37.43, 1e-4);
        // sheets is an object, so JsonValue returns it with its braces, up to the first '}'.
        const std::string names = JsonValue(run->out, "sheets");
        for (const char* scale :
             {"\"1:1000000\": \"N-37\"", "\"1:500000\": ", "\"1:200000\": ", "\"1:100000\": ",
              "\"1:50000\": ", "\"1:25000\": ", "\"1:10000\": \"N-37-"})
            EXPECT_TRUE(Has(names, scale)) << scale << " in " << names;
        // Seven entries in a flat object have six commas between them.
        EXPECT_EQ(std::count(names.begin(), names.end(), ','), 6) << names;
    }
    EXPECT_EQ(JsonValue(grid.out, "sheets"), JsonValue(datum.out, "sheets"));
    // A point whose zone is unknown has no sheets.
    const ToolRun unknown =
        Tool(GRIDWISE_CLI, "point --json --direction to-geo --no-zone-number 6099167 372018");
    // --no-zone-number makes y = 372018 a position inside an unnamed zone, and the sheets object
    // comes back empty.
    EXPECT_EQ(JsonValue(unknown.out, "sheets"), "{}");
}

}  // namespace
