// GPX read into point lists and point lists written as GPX, KML and GeoJSON, checked by GDAL's
// ogrinfo (the count, names and coordinates it reads) and by the point-list chain; without
// gdal-bin the read-back tests are skipped with the reason.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "../common/shell_run.hpp"
#include "datumer/state.hpp"
#include "transform/chain.hpp"
#include "transform/gps_files.hpp"

namespace transform {
namespace {

using testfiles::ReadBytes;
using testfiles::ShellQuoted;
using testfiles::WriteBytes;

// Runs a shell lookup through std::system. Status 0 means ogrinfo is on PATH. Both output streams
// are discarded, so the check adds nothing to the test log.
bool HasOgrinfo() {
    return std::system("command -v ogrinfo >/dev/null 2>&1") == 0;
}

// Line function that appends each list line unchanged and accepts it. With it, the converters' own
// reading, naming and writing are tested without any coordinate change.
const common::LineFunction kAsGiven = [](std::string_view line, std::string& out) {
    out += line;
    return true;
};

class GpsFiles : public ::testing::Test {
  protected:
    // Source and target share the file name; the target goes under "out". The call creates "out"
    // before the converter runs, and repeating it is harmless because create_directories accepts
    // an existing folder.
    common::ConvertJob Job(const std::string& name) {
        common::ConvertJob job;
        job.Source = folder_ / name;
        job.Target = folder_ / "out" / name;
        std::filesystem::create_directories(folder_ / "out");
        return job;
    }
    // Writes the GPX text to in.gpx and removes any out/in.txt left by an earlier row. The list is
    // read back from out/in.txt, so a refused file shows as that file's absence, not as a stale
    // one.
    common::ConvertResult FromGpx(const std::string& gpx, const common::LineFunction& lines) {
        WriteBytes(folder_ / "in.gpx", gpx);
        std::filesystem::remove(folder_ / "out" / "in.txt");
        return ConvertGpxToList(Job("in.gpx"), lines);
    }
    // Runs ogrinfo read-only, over all layers, in summary-free mode, from the scratch folder, and
    // returns only standard output. A non-empty layer name is appended after the quoted file to
    // restrict the listing to that layer.
    std::string Ogrinfo(const std::filesystem::path& file, const std::string& layer = "") {
        return testfiles::RunShell("ogrinfo -ro -al -q " + ShellQuoted(file.string()) +
                                       (layer.empty() ? "" : " " + layer),
                                   "", scratch_.path())
            .out;
    }
    // Inputs and converted files live here, apart from scratch_, which is only the working
    // directory of shell runs.
    testfiles::TempFolder folder_;
    testfiles::TempFolder scratch_;
};

// Waypoints, route points and track points of every segment in file order, with names, heights
// and times; generated names for the unnamed; a byte-order mark, CR LF, a prefixed GPX 1.0
// namespace, vendor extensions and CDATA read as GPS programs read them.
TEST_F(GpsFiles, GpxPointsBecomeListLines) {
    // Traced against the first row: an unnamed waypoint gets wpt plus its place among waypoints
    // (wpt2). Route points get rte1-1 (route 1, point 1). Track points get trk1-2-1: track 1,
    // segment 2, because the empty first segment still counts. A comma in a name becomes a
    // semicolon. A missing height is written as 0, and a time is added as a fifth field only when
    // present.
    const struct {
        const char* name;
        std::string gpx;
        std::string list;
    } rows[] = {
        {"GPX 1.1 with every kind of point",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
         "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
         "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\r\n"
         "<metadata><name>m</name></metadata>\r\n"
         "<wpt lat=\"55.75\" lon=\"37.62\"><ele>150.5</ele><name>Кремль, вход</name>"
         "<extensions><gpxx:WaypointExtension><gpxx:Proximity>5</gpxx:Proximity>"
         "</gpxx:WaypointExtension></extensions></wpt>\r\n"
         "<wpt lat=\"-33.5\" lon=\"-70.25\"/>\r\n"
         "<rte><name>r</name><rtept lat=\"55.1\" lon=\"37.1\"/>"
         "<rtept lat=\"55.2\" lon=\"37.2\"><name><![CDATA[b&c]]></name></rtept></rte>\r\n"
         "<trk><name>t</name><trkseg></trkseg><trkseg><trkpt lat=\"56\" lon=\"38\">"
         "<ele>10</ele><time>2024-05-01T10:00:00Z</time></trkpt>"
         "<trkpt lat=\"56.1\" lon=\"38.1\"/></trkseg></trk>\r\n</gpx>\r\n",
         "Кремль; вход,55.75,37.62,150.5\r\nwpt2,-33.5,-70.25,0\r\nrte1-1,55.1,37.1,0\r\n"
         "b&c,55.2,37.2,0\r\ntrk1-2-1,56,38,10,2024-05-01T10:00:00Z\r\ntrk1-2-2,56.1,38.1,0\r\n"},
        {"GPX 1.0 with a prefixed namespace",
         "<g:gpx version=\"1.0\" xmlns:g=\"http://www.topografix.com/GPX/1/0\">"
         "<g:wpt lat=\"1.5\" lon=\"2.5\"><g:name>a</g:name><g:ele>3</g:ele></g:wpt>"
         "<g:trk><g:trkseg><g:trkpt lat=\"1\" lon=\"2\"/></g:trkseg></g:trk></g:gpx>",
         "a,1.5,2.5,3\r\ntrk1-1-1,1,2,0\r\n"},
        {"no points", "<gpx version=\"1.1\"><trk><trkseg/></trk></gpx>", ""},
    };
    // An empty message means the conversion succeeded; the list is then compared byte for byte, CR
    // LF endings included.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(FromGpx(row.gpx, kAsGiven).message, "");
        EXPECT_EQ(ReadBytes(folder_ / "out" / "in.txt"), row.list);
    }
}

TEST_F(GpsFiles, FilesThatAreNotGpxOrLackCoordinatesAreRefused) {
    const struct {
        const char* name;
        std::string gpx;
        std::uint64_t line;
        const char* reason;
    } rows[] = {
        {"bad XML", "<gpx>\n<wpt lat=\"1\" lon=\"2\">\n</gpx>", 3, "файл не XML"},
        {"not XML at all", "name,55,37,0\n", 2, "файл не XML"},
        {"not GPX", "<?xml version=\"1.0\"?>\n<kml><Placemark/></kml>", 2,
         "не GPX-файл: корневой элемент <kml>"},
        {"no latitude", "<gpx>\n<wpt lat=\"1\" lon=\"2\"/>\n<wpt lon=\"2\"/></gpx>", 3,
         "без широты"},
        {"a latitude that is no number", "<gpx>\n<wpt lat=\"5a\" lon=\"2\"/></gpx>", 2,
         "не число в координатах или высоте"},
        {"a longitude out of range", "<gpx>\n<wpt lat=\"5\" lon=\"200\"/></gpx>", 2,
         "долгота вне диапазона"},
        {"no longitude", "<gpx><trk><trkseg>\n<trkpt lat=\"1\" lon=\"\"/></trkseg></trk></gpx>", 2,
         "без долготы"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const common::ConvertResult result = FromGpx(row.gpx, kAsGiven);
        EXPECT_EQ(result.Outcome, common::ConvertOutcome::BadLine);
        EXPECT_EQ(result.LineNumber, row.line) << result.message;
        EXPECT_NE(result.message.find(row.reason), std::string::npos) << result.message;
        // A refused conversion must leave no list; FromGpx removed any earlier one, so existence
        // here can only come from this call.
        EXPECT_FALSE(std::filesystem::exists(folder_ / "out" / "in.txt"));
    }
}

// A GPX track into SK42 Gauss-Krueger: the numbers the point-list chain gives for the same lines;
// a point the chain refuses refuses the file at the point's line, with its name.
TEST_F(GpsFiles, GpxThroughTheChain) {
    // The datum presets the chain is built from, made fresh for this test.
    datumer::DatumerState datums = datumer::MakeDatumerState();
    Chain chain;
    // Builds the WGS84 to SK42 Gauss-Krueger chain with no extra options; an empty returned string
    // means the chain was built.
    ASSERT_EQ(BuildChain(*ParseSystemAndForm("wgs84"), *ParseSystemAndForm("sk42/gk"), false,
                         datums, {}, chain),
              "");
    // The chain's own line function is handed to the GPX converter, so every generated list line
    // is converted by the chain before it is written.
    ASSERT_EQ(FromGpx("<gpx><trk><trkseg><trkpt lat=\"55.7\" lon=\"37.6\"><ele>120</ele></trkpt>"
                      "</trkseg></trk></gpx>",
                      chain.Lines)
                  .message,
              "");
    std::string expected;
    // The line the converter builds from the track point (its generated name, latitude, longitude
    // and height) is fed straight to the chain. Its output plus CR LF is the exact file content
    // expected.
    ASSERT_TRUE(chain.Lines("trk1-1-1,55.7,37.6,120", expected));
    EXPECT_EQ(ReadBytes(folder_ / "out" / "in.txt"), expected + "\r\n");
    const common::ConvertResult bad =
        FromGpx("<gpx>\n<wpt lat=\"95\" lon=\"37\"><name>x</name></wpt></gpx>", chain.Lines);
    EXPECT_EQ(bad.LineNumber, 2u);
    EXPECT_NE(bad.message.find("точка x: "), std::string::npos) << bad.message;
}

// The written files read back by GDAL: the right count, names (escaped for XML and JSON, CP1251
// names as their letters) and coordinates.
TEST_F(GpsFiles, WrittenPointsReadBackWithOgrinfo) {
    // Without GDAL the read-back cannot be checked, so the test is skipped with the reason rather
    // than failed.
    if (!HasOgrinfo()) GTEST_SKIP() << "ogrinfo (gdal-bin) is not installed";
    // Three lines cover XML and JSON special characters, a CP1251 name, a backslash with a control
    // byte, a negative height and a longitude near 180.
    const std::string list =
        "a<&>\"'b,55.75,37.62,150.5,code\r\n"
        "\xCF\xF3\xED\xEA\xF2 1,-33.5,-70.25,-2\r\n"  // "Пункт 1" in CP1251
        "\\x\x01y,0.5,179.5,0\r\n";
    WriteBytes(folder_ / "p.txt", list);
    // GPX points are read from the "waypoints" layer; KML and GeoJSON are listed over all layers.
    const struct {
        PointMapFormat format;
        const char* extension;
        const char* layer;
    } rows[] = {{PointMapFormat::Gpx, "gpx", "waypoints"},
                {PointMapFormat::Kml, "kml", ""},
                {PointMapFormat::GeoJson, "geojson", ""}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.extension);
        // The old output is removed first, so ogrinfo reads only what this conversion wrote.
        const std::filesystem::path written = folder_ / "out" / (std::string("p.") + row.extension);
        std::filesystem::remove(written);
        ASSERT_EQ(ConvertListToPointMap(Job("p.txt"), kAsGiven, row.format).message, "");
        const std::string info = Ogrinfo(written, row.layer);
        // Counts features by each "OGRFeature(" in the listing; searching from one past each hit
        // finds the next.
        std::size_t features = 0;
        for (std::size_t at = info.find("OGRFeature("); at != std::string::npos;
             at = info.find("OGRFeature(", at + 1))
            ++features;
        EXPECT_EQ(features, 3u) << info;
        // Each name must appear as a whole field value, " = " before it and a line end after. The
        // expected third name shows the control byte 0x01 read back as a space.
        for (const char* name : {"a<&>\"'b", "Пункт 1", "\\x y"})
            EXPECT_NE(info.find(std::string(" = ") + name + "\n"), std::string::npos)
                << name << "\n"
                << info;
        // ogrinfo prints points longitude first. Only the opening of each point is matched, so the
        // height after it does not matter.
        for (const char* point : {"(37.62 55.75", "(-70.25 -33.5", "(179.5 0.5"})
            EXPECT_NE(info.find(point), std::string::npos) << point << "\n" << info;
    }
    // A line that is no WGS84 point refuses the file.
    WriteBytes(folder_ / "p.txt", "a,55,37,0\r\nb,95,37,0\r\n");
    // Removed first, so the absence checked below proves that nothing was written.
    std::filesystem::remove(folder_ / "out" / "p.kml");
    const common::ConvertResult bad =
        ConvertListToPointMap(Job("p.txt"), kAsGiven, PointMapFormat::Kml);
    EXPECT_EQ(bad.LineNumber, 2u);
    EXPECT_NE(bad.message.find("широта вне диапазона"), std::string::npos) << bad.message;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "out" / "p.kml"));
}

}  // namespace
}  // namespace transform
