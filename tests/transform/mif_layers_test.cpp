// MIF layers across systems against independent references: every written position of every
// object type against PROJ's cs2cs with the equivalent definitions (transverse Mercator and the
// presets' Helmert sets as +towgs84), the written layer read back by GDAL with the system its
// CoordSys names, and the refusals of clauses that cannot be read exactly. proj-bin and gdal-bin
// come from Debian; without them those tests are skipped with the reason.

// GCC 12 with the sanitizers reports a false -Wmaybe-uninitialized inside std::regex's
// std::function members; the pragma comes before every include so that it covers them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../common/shell_run.hpp"
#include "datumer/state.hpp"
#include "transform/mif_layers.hpp"

namespace transform {
namespace {

using testfiles::ReadBytes;
using testfiles::ShellQuoted;
using testfiles::WriteBytes;

// Both tools are needed; with && a missing cs2cs or ogr2ogr gives a non-zero status.
bool HasTools() {
    return std::system("command -v cs2cs >/dev/null 2>&1 && command -v ogr2ogr >/dev/null 2>&1") ==
           0;
}

// One position in MIF order: x is easting or longitude, y northing or latitude.
struct Pair {
    double x = 0.0;
    double y = 0.0;
};

// PROJ definitions of the datums: the presets "<system> => WGS84" as +towgs84, which takes the
// position-vector signs, so the three rotations are negated.
const std::string kSk42 = "+ellps=krass +towgs84=23.92,-141.27,-80.9,0,0.35,0.82,-0.12";
const std::string kSk95 = "+ellps=krass +towgs84=24.82,-131.21,-82.66,0,0,-0.16,-0.12";
const std::string kWgs84 = "+datum=WGS84";
// A direct set: preset 8 (СК95 => СК42) towards a target taken as the hub.
const std::string kSk95ToSk42 = "+ellps=krass +towgs84=0.9,10.06,-1.76,0,-0.35,-0.66,0";
// With zero shifts the target coincides with the hub, so cs2cs applies only the direct set of
// kSk95ToSk42 between source and target.
const std::string kHub = "+ellps=krass +towgs84=0,0,0,0,0,0,0";

// Builds a PROJ transverse Mercator definition on the given datum. Precision 12 prints 7500000 and
// 0.9996 in full; the default precision of 6 would print 7500000 as 7.5e+06.
std::string Tmerc(const std::string& datum, double lon0, double lat0, double k, double fe,
                  double fn) {
    std::ostringstream text;
    text.precision(12);
    text << "+proj=tmerc +lat_0=" << lat0 << " +lon_0=" << lon0 << " +k=" << k << " +x_0=" << fe
         << " +y_0=" << fn << " " << datum << " +units=m +no_defs";
    return text.str();
}
// PROJ geographic definition on the given datum, for longitude and latitude layers.
std::string LongLat(const std::string& datum) {
    return "+proj=longlat " + datum + " +no_defs";
}

// A layer with every object type; "@" stands for the next position of the source system, spread
// over a box so that no two agree.
class Layer {
  public:
    // Header: the clause, one Char column, then Data. Every object template is then appended with
    // each "@" replaced by a fresh position.
    Layer(std::string clause, Pair low, Pair high, int decimals)
        : low_(low), high_(high), decimals_(decimals) {
        text_ = "Version 300\nCharset \"WindowsCyrillic\"\nDelimiter \",\"\n" + clause +
                "\nColumns 1\n  Name Char(10)\nData\n\n";
        // Twelve object types taking 35 positions in all (the region alone takes 8, its two rings
        // plus Center). The spread in Add therefore never reaches t = 1, and every position lies
        // inside the box.
        for (const char* object :
             {"Point @\n    Symbol (35,0,12)\n", "Line @ @\n    Pen (1,2,0)\n",
              "Pline 3\n@\n@\n@\n    Pen (1,2,0)\n", "Pline Multiple 2\n  2\n@\n@\n  2\n@\n@\n",
              "Region 2\n  4\n@\n@\n@\n@\n  3\n@\n@\n@\n    Brush (2,16777215,16777215)\n"
              "    Center @\n",
              "Arc @ @\n  0 90\n", "Rect @ @\n", "Roundrect @ @\n  0.05\n", "Ellipse @ @\n",
              "Text\n    \"Москва\"\n    @ @\n    Label Line Arrow @\n", "Multipoint 2\n@\n@\n",
              "Collection 2\nMultipoint 1\n@\nPline 2\n@\n@\n"})
            Add(object);
    }
    const std::string& Text() const { return text_; }
    const std::vector<Pair>& Positions() const { return positions_; }

  private:
    // The n-th "@" gets t = n/40. x rises linearly from low to high; y takes the fraction of 7t,
    // so positions zigzag. For n = 6, t = 0.15 and 7t = 1.05, so y sits 0.05 of the way up the
    // box.
    void Add(std::string_view object) {
        for (char c : object) {
            if (c != '@') {
                text_ += c;
                continue;
            }
            const double t = static_cast<double>(positions_.size()) / 40.0;
            Pair p{low_.x + (high_.x - low_.x) * t,
                   low_.y + (high_.y - low_.y) * std::fmod(t * 7.0, 1.0)};
            // Longitudes beyond 180 stand for those across the 180th meridian.
            if (decimals_ == 7 && p.x > 180.0) p.x -= 360.0;
            // The position is stored after the wrap, so cs2cs receives the same longitude the file
            // holds.
            positions_.push_back(p);
            std::ostringstream number;
            number.setf(std::ios::fixed);
            number.precision(decimals_);
            number << p.x << ' ' << p.y;
            text_ += number.str();
        }
    }
    std::string text_;
    std::vector<Pair> positions_;
    Pair low_, high_;
    int decimals_;
};

// The numbers of `text` with exactly `decimals` decimals, in pairs.
std::vector<Pair> WrittenPairs(const std::string& text, int decimals) {
    const std::regex number("(^|[\\s,(])(-?\\d+\\.\\d{" + std::to_string(decimals) +
                            "})(?=$|[\\s,)])");
    std::vector<double> values;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number);
         it != std::sregex_iterator(); ++it)
        values.push_back(std::stod((*it)[2].str()));
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        pairs.push_back({values[i], values[i + 1]});
    return pairs;
}

class MifLayers : public ::testing::Test {
  protected:
    // Removing the target first lets refusal tests check that no output exists. Every conversion
    // uses the fixture's single datum state.
    common::ConvertResult Convert(const std::string& source, const MifLayerOptions& options) {
        WriteBytes(folder_ / "layer.mif", source);
        std::filesystem::remove(Target());
        common::ConvertJob job;
        job.Source = folder_ / "layer.mif";
        job.Target = Target();
        return ConvertMifLayer(job, options, datums_);
    }
    std::filesystem::path Target() const { return folder_ / "out.mif"; }

    // Each pair goes to cs2cs as "x y 0" with 15 significant digits, and the output is printed
    // with 11 decimals. A failed run is recorded by EXPECT_EQ, and whatever was parsed is still
    // returned; the callers' size assertions catch short output.
    std::vector<Pair> Cs2cs(const std::vector<Pair>& pairs, const std::string& from,
                            const std::string& to) {
        std::ostringstream input;
        input.precision(15);
        for (const Pair& p : pairs) input << p.x << ' ' << p.y << " 0\n";
        const testfiles::ShellRun run = testfiles::RunShell(
            // The "+to" form: PROJ 9 takes two quoted definitions as geographic targets.
            "cs2cs -f %.11f " + from + " +to " + to, input.str(), scratch_.path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::istringstream output(run.out);
        std::vector<Pair> result;
        Pair p;
        // Reads three numbers per point; the loop stops at the first failed extraction.
        double z = 0;
        while (output >> p.x >> p.y >> z) result.push_back(p);
        return result;
    }

    datumer::DatumerState datums_ = datumer::MakeDatumerState();
    testfiles::TempFolder folder_;
    testfiles::TempFolder scratch_;
};

// value() throws on text that does not parse, which fails the test that called it.
SystemAndForm To(std::string_view text) {
    return ParseSystemAndForm(text).value();
}

// One system pair: the MIF clause with the PROJ definition cs2cs must treat as equal, an optional
// --from datum, and the target text. The target is given both as PROJ definition and as the clause
// expected in the output.
struct LayerRow {
    const char* name;
    std::string clause;
    std::string sourceDef;
    Pair low, high;  // the box the source positions lie in
    std::optional<Datum> from;
    const char* to;
    std::string targetDef;
    std::string targetClause;     // the clause written, up to its Bounds
    std::string writtenDef = {};  // how GDAL must read the written system, where not targetDef
};

// Built once as a function-local static and shared by both tests below, so both check the same
// systems. The zone parameters follow from the meridians. Gauss-Krueger zone 7 has meridian 39 and
// easting 7500000. For "wgs84/utm" from meridian 27, floor((27+180)/6)+1 = 35 gives false easting
// 35500000. Longitude 177 is UTM zone 60, since floor(357/6)+1 = 60.
const std::vector<LayerRow>& LayerRows() {
    static const std::vector<LayerRow> rows = {
        {"GK zone 7 with its number, MapInfo's Pulkovo datum, to WGS84",
         "CoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7500000, 0",
         Tmerc(kSk42, 39, 0, 1, 7500000, 0),
         {7350000, 5600000},
         {7650000, 6400000},
         {},
         "wgs84",
         LongLat(kWgs84),
         "CoordSys Earth Projection 1, 104"},
        {"GK zone 7 to WGS84 UTM 37 and the zone's own ordinates",
         "CoordSys Earth Projection 8, 1001, \"m\", 39, 0, 1, 7500000, 0",
         Tmerc(kSk42, 39, 0, 1, 7500000, 0),
         {7350000, 5600000},
         {7650000, 6400000},
         {},
         "wgs84/utm:37",
         Tmerc(kWgs84, 39, 0, 0.9996, 500000, 0),
         "CoordSys Earth Projection 8, 104, \"m\", 39, 0, 0.9996, 500000, 0"},
        {"GK zone 5 without its number, custom datum form, to UTM of the source's meridian",
         "CoordSys Earth Projection 8, 9999, 3, 23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12, "
         "0, \"m\", 27, 0, 1, 500000, 0",
         Tmerc(kSk42, 27, 0, 1, 500000, 0),
         {300000, 6000000},
         {700000, 7000000},
         {},
         "wgs84/utm",
         Tmerc(kWgs84, 27, 0, 0.9996, 35500000, 0),
         "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 35500000, 0"},
        {"GK zone 12 on a Krassovsky datum of three shifts, named SK95 by --from",
         "CoordSys Earth\n  Projection 8, 999, 3, 24, -123, -94,\n  \"m\", 69, 0, 1, 12500000, 0\n"
         "  Bounds (11000000, 4000000) (14000000, 8000000)",
         Tmerc(kSk95ToSk42, 69, 0, 1, 12500000, 0),
         {12300000, 4500000},
         {12700000, 5500000},
         Datum::Sk95,
         "sk42/gk:12",
         Tmerc(kHub, 69, 0, 1, 500000, 0),
         "CoordSys Earth Projection 8, 9999, 3, 23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12, 0, "
         "\"m\", 69, 0, 1, 500000, 0",
         Tmerc(kSk42, 69, 0, 1, 500000, 0)},
        {"WGS84 UTM 37 to GK with the zone number of the source's meridian",
         "CoordSys Earth Projection 8, 104, \"m\", 39, 0, 0.9996, 500000, 0",
         Tmerc(kWgs84, 39, 0, 0.9996, 500000, 0),
         {350000, 5600000},
         {650000, 6400000},
         {},
         "sk42/gk",
         Tmerc(kSk42, 39, 0, 1, 7500000, 0),
         "CoordSys Earth Projection 8, 9999, 3, 23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12, 0, "
         "\"m\", 39, 0, 1, 7500000, 0"},
        {"A regional transverse Mercator with a latitude of origin, scale and negative northing",
         "CoordSys Earth Projection 8, 1001, \"m\", 37.5, 52, 0.9999, 1250000, -500000",
         Tmerc(kSk42, 37.5, 52, 0.9999, 1250000, -500000),
         {1000000, -700000},
         {1500000, 400000},
         {},
         "wgs84",
         LongLat(kWgs84),
         "CoordSys Earth Projection 1, 104"},
        {"UTM 30 across the 0th meridian into UTM 31",
         "CoordSys Earth Projection 8, 104, \"m\", -3, 0, 0.9996, 500000, 0",
         Tmerc(kWgs84, -3, 0, 0.9996, 500000, 0),
         {560000, 5500000},
         {720000, 5600000},
         {},
         "wgs84/utm:31",
         Tmerc(kWgs84, 3, 0, 0.9996, 500000, 0),
         "CoordSys Earth Projection 8, 104, \"m\", 3, 0, 0.9996, 500000, 0"},
        {"Longitude and latitude across the 180th meridian into UTM 60",
         "CoordSys Earth Projection 1, 104",
         LongLat(kWgs84),
         {178.5, 60},
         {180.5, 66},
         {},
         "wgs84/utm:60",
         Tmerc(kWgs84, 177, 0, 0.9996, 500000, 0),
         "CoordSys Earth Projection 8, 104, \"m\", 177, 0, 0.9996, 500000, 0"},
        {"WGS84 longitude and latitude into SK42 GK zone 8 without its number",
         "CoordSys Earth Projection 1, 104",
         LongLat(kWgs84),
         {43.5, 50},
         {46.5, 60},
         {},
         "sk42/gk:8",
         Tmerc(kSk42, 45, 0, 1, 500000, 0),
         "CoordSys Earth Projection 8, 9999, 3, 23.92, -141.27, -80.9, 0, -0.35, -0.82, -0.12, 0, "
         "\"m\", 45, 0, 1, 500000, 0"},
    };
    return rows;
}

// Every position agrees with cs2cs to 5 mm (the datum step backwards is the negated preset,
// exact to a few millimetres; a wrong sign or axis puts positions metres off).
TEST_F(MifLayers, EveryPositionOfEveryObjectAgreesWithCs2cs) {
    if (!HasTools()) GTEST_SKIP() << "cs2cs (proj-bin) or ogr2ogr (gdal-bin) is not installed";
    for (const LayerRow& row : LayerRows()) {
        SCOPED_TRACE(row.name);
        // A geographic system is recognised by "longlat" in its PROJ definition. Geographic
        // sources are written with 7 decimals, projected ones with 4.
        const bool geographicSource = row.sourceDef.find("longlat") != std::string::npos;
        const bool geographicTarget = row.targetDef.find("longlat") != std::string::npos;
        const Layer layer(row.clause, row.low, row.high, geographicSource ? 7 : 4);
        MifLayerOptions options;
        options.To = To(row.to);
        options.From = row.from;
        const common::ConvertResult result = Convert(layer.Text(), options);
        ASSERT_EQ(result.message, "");
        const std::string written = ReadBytes(Target());
        // The written clause must be on one line, with " Bounds (" following it directly.
        EXPECT_NE(written.find(row.targetClause + " Bounds ("), std::string::npos) << written;
        std::vector<Pair> source = layer.Positions();
        // Only this row's source clause spans lines and carries its own Bounds.
        if (row.from == Datum::Sk95) {
            // The clause with its Bounds came over four lines; the Bounds of the source are gone.
            EXPECT_EQ(written.find("11000000"), std::string::npos);
        }
        // The test expects 10 decimals for geographic output and 3 for metres; other numbers are
        // not picked up.
        const std::vector<Pair> ours = WrittenPairs(written, geographicTarget ? 10 : 3);
        // cs2cs converts the stored source positions, not the text written for them.
        const std::vector<Pair> proj = Cs2cs(source, row.sourceDef, row.targetDef);
        ASSERT_EQ(ours.size(), source.size());
        ASSERT_EQ(proj.size(), source.size());
        // Degree differences become metres at 111320 m per degree of latitude, times cos(latitude)
        // for longitude. At latitude 60, 1e-8 degree of longitude is about 0.56 mm.
        for (std::size_t i = 0; i < ours.size(); ++i) {
            double east = ours[i].x - proj[i].x, north = ours[i].y - proj[i].y;
            if (geographicTarget) {
                east *= 111320.0 * std::cos(proj[i].y * M_PI / 180.0);
                north *= 111320.0;
            }
            EXPECT_LT(std::hypot(east, north), 0.005) << "position " << i + 1;
        }
    }
}

// GDAL reads the written layer with the system its clause names: taken to a PROJ definition of
// that system, its positions stay where they are written (a simple layer: GDAL's geometries of
// arcs and ellipses are not their corners).
TEST_F(MifLayers, GdalReadsTheWrittenSystemBack) {
    if (!HasTools()) GTEST_SKIP() << "cs2cs (proj-bin) or ogr2ogr (gdal-bin) is not installed";
    for (const LayerRow& row : LayerRows()) {
        SCOPED_TRACE(row.name);
        const bool geographicTarget = row.targetDef.find("longlat") != std::string::npos;
        // For rows without writtenDef, the written system is read with the same definition the
        // positions were checked against.
        const std::string& writtenDef = row.writtenDef.empty() ? row.targetDef : row.writtenDef;
        // The first positions of the layer as a point, a line, a polyline, a region, a
        // multipoint.
        const Layer layer(row.clause, row.low, row.high,
                          row.sourceDef.find("longlat") != std::string::npos ? 7 : 4);
        const std::string full = layer.Text();
        // Keeps the header of the full layer, up to its first object.
        std::string text = full.substr(0, full.find("Point "));
        std::vector<std::string> pairs;
        // Each position is formatted with the precision the Layer used, so this simple layer gives
        // the converter the same source numbers.
        for (const Pair& p : layer.Positions()) {
            std::ostringstream pair;
            pair.setf(std::ios::fixed);
            pair.precision(row.sourceDef.find("longlat") != std::string::npos ? 7 : 4);
            pair << p.x << ' ' << p.y;
            pairs.push_back(pair.str());
        }
        // Nine positions feed five objects. The region reuses pairs[5] to close its ring, so
        // 1+2+2+4+1 = 10 positions are expected back.
        ASSERT_GE(pairs.size(), 9u);
        text += "Point " + pairs[0] + "\nLine " + pairs[1] + " " + pairs[2] + "\nPline 2\n" +
                pairs[3] + "\n" + pairs[4] + "\nRegion 1\n  4\n" + pairs[5] + "\n" + pairs[6] +
                "\n" + pairs[7] + "\n" + pairs[5] + "\nMultipoint 1\n" + pairs[8] + "\n";
        MifLayerOptions options;
        options.To = To(row.to);
        options.From = row.from;
        ASSERT_EQ(Convert(text, options).message, "");
        const std::vector<Pair> written =
            WrittenPairs(ReadBytes(Target()), geographicTarget ? 10 : 3);
        ASSERT_EQ(written.size(), 10u);
        // Companion data for the written layer: one quoted value per object, five objects.
        WriteBytes(folder_ / "out.mid", "\"a\"\n\"b\"\n\"c\"\n\"d\"\n\"e\"\n");
        const std::string csv = (folder_ / "back.csv").string();
        std::filesystem::remove(csv);
        // ogr2ogr takes the layer from the system GDAL reads in the written CoordSys to
        // writtenDef, and writes geometries as WKT text in CSV. If GDAL reads the system the
        // clause names, the numbers come out as written.
        const testfiles::ShellRun run = testfiles::RunShell(
            "ogr2ogr -f CSV -lco GEOMETRY=AS_WKT -t_srs " + ShellQuoted(writtenDef) + " " +
                ShellQuoted(csv) + " " + ShellQuoted(Target().string()),
            "", scratch_.path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string rows = ReadBytes(csv);
        // Drops the CSV header line; the attribute values are letters, so the numbers left are
        // coordinates.
        rows = rows.substr(rows.find('\n') + 1);
        static const std::regex number(R"(-?\d+(\.\d+)?([eE][-+]?\d+)?)");
        std::vector<double> values;
        for (auto it = std::sregex_iterator(rows.begin(), rows.end(), number);
             it != std::sregex_iterator(); ++it)
            values.push_back(std::stod(it->str()));
        // Two numbers per written position, in the same order as the file.
        ASSERT_EQ(values.size(), written.size() * 2) << rows;
        for (std::size_t i = 0; i < written.size(); ++i) {
            double east = values[2 * i] - written[i].x, north = values[2 * i + 1] - written[i].y;
            if (geographicTarget) {
                east *= 111320.0 * std::cos(written[i].y * M_PI / 180.0);
                north *= 111320.0;
            }
            EXPECT_LT(std::hypot(east, north), 0.001) << "position " << i + 1 << "\n" << rows;
        }
    }
}

struct RefusalRow {
    const char* name;
    std::string header;  // the header lines before "Data"
    std::optional<Datum> from;
    const char* to;
    int line;
    const char* reason;  // a part of the refusal's text
};

TEST_F(MifLayers, ClausesThatCannotBeReadExactlyRefuseTheFile) {
    const std::vector<RefusalRow> rows = {
        {"Lambert conformal conic",
         "CoordSys Earth Projection 3, 104, \"m\", 39, 52, 50, 54, 0, 0",
         {},
         "wgs84",
         2,
         "проекция CoordSys 3 не поддерживается"},
        {"Affine",
         "CoordSys Earth Projection 8, 104, \"m\", 39, 0, 0.9996, 500000, 0 Affine Units "
         "\"m\", 1, 0, 0, 0, 1, 0",
         {},
         "wgs84",
         2,
         "Affine"},
        {"NonEarth",
         "CoordSys NonEarth Units \"m\" Bounds (0, 0) (100, 100)",
         {},
         "wgs84",
         2,
         "не земные"},
        {"kilometres",
         "CoordSys Earth Projection 8, 104, \"km\", 39, 0, 0.9996, 500, 0",
         {},
         "wgs84",
         2,
         "не метры"},
        {"an unknown datum",
         "CoordSys Earth Projection 8, 62, \"m\", 39, 0, 0.9996, 500000, 0",
         {},
         "wgs84",
         3,
         "датум CoordSys (62) неизвестен"},
        {"a Krassovsky datum of other shifts without --from",
         "CoordSys Earth Projection 1, 999, 3, 24, -123, -94",
         {},
         "wgs84",
         3,
         "может означать СК42 или СК95"},
        {"--from against the clause", "CoordSys Earth Projection 1, 104", Datum::Sk42, "sk42/gk:7",
         3, "не означает систему СК42"},
        {"no clause and no --from", "Delimiter \",\"", {}, "wgs84", 3, "нет CoordSys"},
        {"a target MIF has no datum label for",
         "CoordSys Earth Projection 1, 104",
         {},
         "gsk2011",
         2,
         "нет обозначения датума MIF"},
        {"a scaled layer",
         "CoordSys Earth Projection 1, 104\nTransform 2, 2, 0, 0",
         {},
         "sk42",
         3,
         "масштабированы"},
        {"a clause cut short",
         "CoordSys Earth Projection 8, 104, \"m\", 39",
         {},
         "wgs84",
         3,
         "не полностью"},
    };
    for (const RefusalRow& row : rows) {
        SCOPED_TRACE(row.name);
        MifLayerOptions options;
        options.To = To(row.to);
        options.From = row.from;
        // One valid point after Data means any refusal comes from the header, not from positions.
        const common::ConvertResult result = Convert("Version 300\n" + row.header +
                                                         "\nColumns 1\n  Name Char(10)\nData\n"
                                                         "Point 39.5 55.5\n",
                                                     options);
        EXPECT_EQ(result.Outcome, common::ConvertOutcome::BadLine);
        EXPECT_EQ(result.LineNumber, static_cast<std::uint64_t>(row.line)) << result.message;
        // The fragment may be in the message or in the line reason, so both are searched together.
        EXPECT_NE((result.message + " " + result.LineReason).find(row.reason), std::string::npos)
            << result.message;
        // A refused layer must leave no output file.
        EXPECT_FALSE(std::filesystem::exists(Target()));
    }
}

// The positions and their order as the datum converter finds them: a bad position refuses the
// file with its reason; a layer without a clause takes --from and gets the target's clause.
TEST_F(MifLayers, PositionsOutsideTheSystemAndALayerWithoutAClause) {
    // The source clause is WGS84 longitude and latitude, and the target is SK42 zone 7 with no
    // --from.
    MifLayerOptions options;
    options.To = To("sk42/gk:7");
    common::ConvertResult result = Convert(
        "Version 300\nCoordSys Earth Projection 1, 104\nData\nPoint 39.5 55.5\nPoint 39.5 95\n",
        options);
    EXPECT_EQ(result.LineNumber, 5u);
    EXPECT_NE((result.message + " " + result.LineReason).find("широта 95 вне диапазона -90..90"),
              std::string::npos)
        << result.message;
    // 52.5 E lies 13.5 degrees east of zone 7's meridian 39; the refusal's text must name 500 km.
    result =
        Convert("Version 300\nCoordSys Earth Projection 1, 104\nData\nPoint 52.5 55.5\n", options);
    EXPECT_NE((result.message + " " + result.LineReason).find("500 км"), std::string::npos)
        << result.message;

    // Gauss-Krueger with the zone number from longitude and latitude: the zone of the first
    // position (39.5 E lies in zone 7).
    options.To = To("sk42/gk");
    // 39.5 E gives zone 7, floor(39.5/6)+1 = 7, and 43.5 E is written in that zone too. At
    // latitude 55.5 they lie about 31 km and 284 km east of meridian 39, hence eastings starting
    // 75 and 77 after the zone digit.
    ASSERT_EQ(Convert("Version 300\nCoordSys Earth Projection 1, 104\nData\nPoint 39.5 55.5\n"
                      "Point 43.5 55.5\n",
                      options)
                  .message,
              "");
    EXPECT_NE(ReadBytes(Target()).find("\"m\", 39, 0, 1, 7500000, 0 Bounds"), std::string::npos);
    EXPECT_NE(ReadBytes(Target()).find("\r\nPoint 75"), std::string::npos);
    EXPECT_NE(ReadBytes(Target()).find("\r\nPoint 77"), std::string::npos) << ReadBytes(Target());

    // A layer with no CoordSys: --from supplies the WGS84 source, and the output gets the target's
    // clause. With an explicit zone number the false easting is 500000, so 39.5 E writes as 531...
    // metres.
    options.To = To("sk42/gk:7");
    options.From = Datum::Wgs84;
    ASSERT_EQ(Convert("Version 300\nColumns 1\n  Name Char(10)\nData\nPoint 39.5 55.5\n", options)
                  .message,
              "");
    const std::string written = ReadBytes(Target());
    // rfind with position 0 is a prefix test; it also shows that the output lines end in CR LF.
    EXPECT_EQ(written.rfind("Version 300\r\nCoordSys Earth Projection 8, 9999, 3,", 0), 0u)
        << written;
    EXPECT_NE(written.find("\r\nColumns 1\r\n  Name Char(10)\r\nData\r\nPoint 531"),
              std::string::npos)
        << written;
}

}  // namespace
}  // namespace transform
