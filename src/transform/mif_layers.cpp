/*
 * Converts a MapInfo MIF layer line by line from the system its CoordSys clause names into a
 * target system. One MifLayer instance keeps the state: whether the header is still being read,
 * the tokens of a clause that may span several lines, how many column lines remain, and the point
 * chain. Lines must therefore reach the same instance in file order. The source clause is replaced
 * by the target's clause. A header without a clause gets the target's clause inserted before its
 * Columns line, its Data line or its first object, with --from as the source. Pairs of data
 * objects go through the chain. When a projected target has no zone, ConvertMifLayer first runs a
 * geodetic MifLayer over the file to find the longitude of its first position.
 */
#include "transform/mif_layers.hpp"

#include <algorithm>
#include <cmath>

#include "common/line_io.hpp"
#include "common/text.hpp"
#include "datumer/files/datum_labels.hpp"
#include "datumer/files/mif_coordsys.hpp"
#include "datumer/files/mif_header.hpp"
#include "datumer/files/mif_objects.hpp"
#include "transform/map_points.hpp"

namespace transform {

namespace {

// "\"text\" не число", built piece by piece: "\"" + std::string(...) trips a false -Wrestrict of
// GCC 12 for mingw-w64.
std::string NotANumber(std::string_view text) {
    std::string reason(1, '"');
    reason += text;
    reason += "\" не число";
    return reason;
}

using datumer::HeaderTokens;
using datumer::MifLine;
using datumer::MifObjectReader;

// Refusal reasons: the first is used by TargetProjection, the second by ClauseMissing and
// DataLine, the third by EndClause.
constexpr std::string_view kZoneNeeded = "зона целевой системы не задана: укажите её (gk:N, utm:N)";
constexpr std::string_view kNoClause = "в заголовке нет CoordSys: укажите систему (--from)";
constexpr std::string_view kClauseCut = "CoordSys записан не полностью";

// The zone (1..60) whose central meridian is `meridian` in the form's numbering, or 0.
int ZoneOfMeridian(Form form, double meridian) {
    // Central meridians of Gauss-Krueger zones lie at 6N-3 from 0°, and those of UTM zones at
    // 6N-183 from 180°. For example, meridian 39 gives (39+3)/6 = 7 in the gk form and (39+183)/6
    // = 37 in the utm form.
    const double position = (meridian + (form == Form::Utm ? 183.0 : 3.0)) / 6.0;
    // A meridian between zone centres, such as 40 (43/6), names no zone.
    if (position != std::floor(position)) return 0;
    // Wraps positions outside 1..60. In the gk form, meridian 357 gives 60 and fmod gives 0, which
    // becomes 60; meridian -9 gives -1, which becomes 59.
    int zone = static_cast<int>(std::fmod(position, 60.0));
    if (zone <= 0) zone += 60;
    return zone;
}

// The zone (1..60) of a longitude in the form's numbering.
int ZoneOfLongitude(Form form, double longitude) {
    // Brings west longitudes into 0..360: for example, -75 becomes 285.
    const double L = longitude < 0 ? longitude + 360.0 : longitude;
    // Zones counted from 0°: 285 gives 47 + 1 = 48, and 37.6 gives zone 7. The min keeps L values
    // at or near 360 within zone 60.
    int zone = std::min(60, 1 + static_cast<int>(std::floor(L / 6.0)));
    // UTM numbering starts 30 zones away, at 180°: gk zone 48 is UTM 18, and gk zone 7 is UTM 37.
    if (form == Form::Utm) zone = zone > 30 ? zone - 30 : zone + 30;
    return zone;
}

// The target's projection. Without a zone in the form: the zone of the source's projection, or
// else `firstZone`, the zone of the layer's first position (0: not known).
std::string TargetProjection(const SystemAndForm& to, const datumer::MifCoordSys* source,
                             int firstZone, std::optional<common::TransverseMercator>& projection) {
    // Cleared first, so a geodetic target or a refusal leaves no projection behind.
    projection.reset();
    // A geodetic target needs no projection; the empty string means success.
    if (to.form == Form::Geodetic) return {};
    common::TransverseMercator tm;
    tm.Scale = to.form == Form::Utm ? 0.9996 : 1.0;
    int zone = to.zone;
    // An explicit gk:N or utm:N zone is used as is. Otherwise the zone comes from the source
    // clause's central meridian, then from the read-ahead zone.
    if (zone == 0) {
        if (source != nullptr && source->Projection)
            zone = ZoneOfMeridian(to.form, source->Projection->CentralMeridian);
        if (zone == 0) zone = firstZone;
        if (zone == 0) return std::string(kZoneNeeded);
        // Only a derived zone is written into the ordinates. Zone 7, for example, adds 7,000,000
        // to the false easting, while an explicit zone leaves the easting unchanged.
        tm.FalseEasting += zone * 1000000.0;  // the zone number in the ordinates
    }
    tm.CentralMeridian = ZoneMeridian(to.form, zone);
    projection = tm;
    return {};
}

// The line function of one MIF file. HeaderLine runs until the Data line or the first object, and
// DataLine runs after that. The chain is built either when the source clause ends or when a
// missing clause is supplied.
class MifLayer {
  public:
    MifLayer(const MifLayerOptions& options, const datumer::DatumerState& datums)
        : options_(options), datums_(datums) {}

    // Text after any byte order mark goes to the header or data handler. On refusal, whatever was
    // appended to `out` is replaced by the reason.
    bool operator()(std::string_view line, std::string& out) {
        // Clears the reason of a previous line, so a refusal never reports a stale reason.
        refusal_.clear();
        const std::string_view text = common::TakeByteOrderMark(line, out);
        if (inHeader_ ? HeaderLine(text, out) : DataLine(text, out)) return true;
        out = refusal_;
        return false;
    }

    // A line too long to hold is copied when it carries no positions and no part of the header
    // the converter reads.
    bool LongLineHead(std::string_view head, std::string& out) {
        std::string mark;
        const std::string_view text = common::TakeByteOrderMark(head, mark);
        // In the header outside a column list, a truncated line is refused when the converter
        // would need to read it. That is a clause continuation or a header key, unless the line
        // starts an object.
        if (inHeader_ && columnsLeft_ == 0 && !MifObjectReader::IsObjectKeyword(text)) {
            if (clauseActive_ || datumer::IsHeaderKey(datumer::FirstWord(text))) return false;
        } else if (!inHeader_) {
            // Probes a copy of the object reader, so classifying the head does not advance the
            // real reader's state. Any line that would carry positions is refused.
            MifObjectReader probe = objects_;
            if (probe.Next(text).kind != MifLine::Kind::Copied) return false;
        }
        // A head that passes the checks is processed as a normal line, which advances the state.
        return (*this)(head, out);
    }

    // The longitude of the first position converted, when the target is geodetic.
    std::optional<double> FirstLongitude() const { return firstLongitude_; }

  private:
    // Stores the reason and returns false, so callers can write `return Refuse(...)`.
    bool Refuse(std::string_view reason) {
        refusal_ = reason;
        return false;
    }

    bool HeaderLine(std::string_view line, std::string& out) {
        const std::string_view word = datumer::FirstWord(line);
        const std::size_t wordEnd =
            static_cast<std::size_t>(word.data() - line.data()) + word.size();
        // True when the first word stands alone on the line, with only blanks or tabs after it.
        const bool alone = line.find_first_not_of(" \t", wordEnd) == std::string_view::npos;
        const bool data = common::EqualsIgnoringCase(word, "data");
        // While column definitions remain, every line counts as one, except a bare "Data" line. A
        // column named Data that is followed by its type is still a column.
        if (columnsLeft_ > 0 && !(data && alone)) {
            --columnsLeft_;  // a column definition, whatever its name
            out += line;
            return true;
        }
        const bool key = datumer::IsHeaderKey(word);
        const bool object = !key && MifObjectReader::IsObjectKeyword(line);
        // A header key or an object keyword ends an active clause. The clause must then be
        // complete and readable, and the chain is built from it before the line is handled.
        if ((key || object) && !EndClause()) return false;
        if (common::EqualsIgnoringCase(word, "coordsys")) return ClauseStart(line, wordEnd, out);
        // Continuation lines of the clause only contribute tokens. Nothing is appended, so the
        // clause lines after the first come out empty.
        if (!key && clauseActive_) return ClauseLine(line, 0);
        // A Transform line that is not the identity would scale the coordinates, so the file is
        // refused.
        if (common::EqualsIgnoringCase(word, "transform") &&
            !datumer::IdentityTransform(HeaderTokens(line)))
            return Refuse(datumer::kMifScaled);
        // A header without a clause is in longitude and latitude: the target's clause goes
        // before its columns.
        if ((common::EqualsIgnoringCase(word, "columns") || data || object) && !chain_ &&
            !ClauseMissing(out))
            return false;
        // Sets the number of column-definition lines that follow, which are copied by the branch
        // above.
        if (common::EqualsIgnoringCase(word, "columns"))
            columnsLeft_ = datumer::ReadColumns(HeaderTokens(line));
        // The Data line itself is copied, and later lines go to DataLine.
        if (data) inHeader_ = false;
        if (object) {
            inHeader_ = false;  // a file without its Data line
            return DataLine(line, out);
        }
        out += line;
        return true;
    }

    // The target's clause on the line of the source's; its further lines are left empty.
    bool ClauseStart(std::string_view line, std::size_t wordEnd, std::string& out) {
        clauseActive_ = true;
        clauseSeen_ = true;
        clauseTokens_.clear();
        // Only the tokens after the CoordSys word belong to the clause. They are refused at once
        // if they are already unreadable.
        if (!ClauseLine(line.substr(wordEnd), 0)) return false;
        datumer::MifCoordSys clause;
        datumer::ReadMifCoordSys(clauseTokens_, clause);
        std::string label;
        // The source clause is passed for zone selection only when it is complete on this line.
        // Otherwise the zone comes from options. The target clause is written now even if the
        // source clause continues on later lines.
        if (!TargetClause(clause.Complete ? &clause : nullptr, label)) return false;
        // Keeps the line's leading indentation in front of the target clause.
        out += line.substr(0, static_cast<std::size_t>(line.find_first_not_of(" \t")));
        out += datumer::MifCoordSysText(label, target_.Projection);
        return true;
    }

    // Reparses all tokens collected so far after each line. A clause that is still incomplete but
    // readable passes here, and EndClause checks it for completeness.
    bool ClauseLine(std::string_view line, std::size_t first) {
        const std::vector<datumer::HeaderToken> tokens = HeaderTokens(line);
        for (std::size_t i = first; i < tokens.size(); ++i)
            clauseTokens_.emplace_back(tokens[i].text);
        datumer::MifCoordSys clause;
        const std::string problem = datumer::ReadMifCoordSys(clauseTokens_, clause);
        return problem.empty() || Refuse(problem);
    }

    // The target system and its datum label.
    bool TargetClause(const datumer::MifCoordSys* source, std::string& label) {
        // The target datum is fixed by options. Only the projection depends on the source clause
        // or the first zone.
        target_.datum = options_.To.datum;
        if (std::string problem =
                TargetProjection(options_.To, source, options_.FirstZone, target_.Projection);
            !problem.empty())
            return Refuse(problem);
        std::string_view name = SystemName(options_.To.datum);
        // For the user system, the datum name comes from the selected preset, not from the system
        // list.
        if (options_.To.datum == Datum::User)
            name = datumer::PresetAt(datums_, datums_.SelectedPreset).TargetName;
        label = datumer::MifDatumLabel(name);
        // A system without a MIF datum label cannot be written into CoordSys, so the file is
        // refused.
        if (label.empty())
            return Refuse("для системы " + std::string(name) + " нет обозначения датума MIF");
        return true;
    }

    // Ends a clause at the next header key and builds the chain from the system it names.
    bool EndClause() {
        // With no clause open there is nothing to end, and the caller continues.
        if (!clauseActive_) return true;
        // Cleared before parsing, so a refused clause is not ended a second time.
        clauseActive_ = false;
        datumer::MifCoordSys clause;
        if (std::string problem = datumer::ReadMifCoordSys(clauseTokens_, clause); !problem.empty())
            return Refuse(problem);
        if (!clause.Complete) return Refuse(kClauseCut);
        std::optional<Datum> datum;
        if (!SourceDatum(clause, datum)) return false;
        // The source projection is the clause's own, or none when the clause is in longitude and
        // latitude.
        return BuildChain({*datum, clause.Projection});
    }

    // The target's clause where the source has none; the source is in longitude and latitude.
    bool ClauseMissing(std::string& out) {
        // Runs at most once per file: after a clause has been seen or inserted, later Columns,
        // Data or object lines pass through.
        if (clauseSeen_) return true;
        if (!options_.From) return Refuse(kNoClause);
        std::string label;
        if (!TargetClause(nullptr, label)) return false;
        out += datumer::MifCoordSysText(label, target_.Projection);
        // Ends the inserted clause line, so the current line follows on its own line.
        out += "\r\n";
        clauseSeen_ = true;
        // The source is the --from system in longitude and latitude, so no projection is given.
        return BuildChain({*options_.From, std::nullopt});
    }

    // One MIF datum may stand for several systems, such as СК42 and СК95 on Krassovsky's
    // ellipsoid. --from must pick one of them. Without --from, a datum with more than one
    // candidate is refused as ambiguous.
    bool SourceDatum(const datumer::MifCoordSys& clause, std::optional<Datum>& datum) {
        std::vector<Datum> datums;
        for (std::string_view system : datumer::SystemsOfMifDatum(clause.Datum))
            if (const std::optional<Datum> known = DatumNamed(system)) datums.push_back(*known);
        const std::string written = "датум CoordSys (" + clause.DatumText + ")";
        if (datums.empty()) return Refuse(written + " неизвестен");
        if (options_.From) {
            for (Datum d : datums)
                if (d == *options_.From) datum = d;
            if (!datum)
                return Refuse(written + " не означает систему " +
                              std::string(SystemName(*options_.From)));
            return true;
        }
        if (datums.size() > 1) {
            std::string names;
            for (Datum d : datums)
                names += (names.empty() ? "" : " или ") + std::string(SystemName(d));
            return Refuse(written + " может означать " + names + ": укажите систему (--from)");
        }
        datum = datums.front();
        return true;
    }

    bool BuildChain(const MapSystem& from) {
        // Works on a local copy, so nothing BuildMapPointChain changes in the state reaches
        // datums_.
        datumer::DatumerState datums = datums_;
        MapPointChain chain;
        if (std::string problem = BuildMapPointChain(from, target_, options_.PresetGiven, datums,
                                                     options_.Chain, chain);
            !problem.empty())
            return Refuse(problem);
        // From here on, DataLine converts pairs. Before this point, lines with positions are
        // refused.
        chain_ = chain;
        return true;
    }

    bool DataLine(std::string_view line, std::string& out) {
        // The object reader decides whether the line is copied, holds coordinate pairs, or is
        // malformed.
        const MifLine plan = objects_.Next(line);
        switch (plan.kind) {
            case MifLine::Kind::Copied:
                out += line;
                return true;
            case MifLine::Kind::Bad:
                return Refuse(plan.reason);
            case MifLine::Kind::Pairs:
                break;
        }
        // Positions before any clause (or before an inserted one) cannot be placed.
        if (!chain_) return Refuse(kNoClause);
        return AppendConvertedPairs(
            plan, line, out,
            [this](std::string_view first, std::string_view second, std::string& text) {
                return AppendPair(first, second, text);
            });
    }

    bool AppendPair(std::string_view xText, std::string_view yText, std::string& out) {
        double x = 0.0, y = 0.0;
        // Parses x then y, and stops at the first field that is not a number.
        for (const auto& [text, value] : {std::pair{xText, &x}, std::pair{yText, &y}})
            if (!datumer::ReadMifNumber(text, *value)) return Refuse(NotANumber(text));
        double toX = 0.0, toY = 0.0;
        if (std::string problem = (*chain_)(x, y, toX, toY); !problem.empty())
            return Refuse(problem);
        // Only the first converted position is kept. With a geodetic target, x is the longitude.
        if (!firstLongitude_) firstLongitude_ = toX;
        // Both numbers use the chain's decimal count for the target form.
        common::AppendFileNumber(out, toX, chain_->Decimals());
        out += ' ';
        common::AppendFileNumber(out, toY, chain_->Decimals());
        return true;
    }

    MifLayerOptions options_;
    datumer::DatumerState datums_;
    MapSystem target_;
    // Empty until EndClause or ClauseMissing builds it.
    std::optional<MapPointChain> chain_;
    std::string refusal_;
    MifObjectReader objects_;
    // Tokens of the clause currently being read, across its lines.
    std::vector<std::string> clauseTokens_;
    std::optional<double> firstLongitude_;
    // clauseActive_ marks a clause still being read. clauseSeen_ marks that the file already has a
    // target clause.
    bool clauseActive_ = false;
    bool clauseSeen_ = false;
    bool inHeader_ = true;
    // Column-definition lines still expected after Columns.
    int columnsLeft_ = 0;
};

// The zone of the layer's first position in the target's datum, read ahead through the same
// steps with a geodetic target; 0 when the file cannot be read or has no position.
int FirstPositionZone(const common::ConvertJob& job, const MifLayerOptions& options,
                      const datumer::DatumerState& datums) {
    // Reads the file a second time, separately from the conversion.
    std::error_code error;
    const std::unique_ptr<common::ByteSource> source = job.Files->OpenSource(job.Source, error);
    // A source that cannot be opened yields no zone, and conversion then refuses unless the clause
    // gives one.
    if (!source) return 0;
    MifLayerOptions geodetic = options;
    // A geodetic target makes the first converted x a longitude, whatever form the caller wants.
    geodetic.To.form = Form::Geodetic;
    MifLayer layer(geodetic, datums);
    common::LineReader reader(*source, std::size_t{1} << 16, true);
    std::string_view line;
    std::string out;
    // Any status other than a full line ends the read-ahead with 0.
    while (reader.Next(line) == common::LineReader::Status::Line) {
        out.clear();
        // A refused line ends the read-ahead, and the later conversion reports that refusal
        // itself.
        if (!layer(line, out)) return 0;
        if (const std::optional<double> longitude = layer.FirstLongitude())
            return ZoneOfLongitude(options.To.form, *longitude);
    }
    return 0;
}

}  // namespace

std::string MifTargetProblem(const SystemAndForm& to) {
    // The sk63 form cannot be written into a MIF CoordSys, so it is refused before any file is
    // read.
    if (to.form == Form::Sk63) return "Вид sk63 не записывается в CoordSys MIF-файла";
    return {};
}

datumer::FileLines MifLayerLines(const MifLayerOptions& options,
                                 const datumer::DatumerState& datums) {
    // One shared layer instance serves the whole file, so its state persists from line to line.
    datumer::FileLines lines = datumer::MapFileLines(std::make_shared<MifLayer>(options, datums));
    // The refusal reason that operator() places in `out` is kept as the line's output.
    lines.Read.ReasonInOutput = true;
    return lines;
}

common::ConvertResult ConvertMifLayer(const common::ConvertJob& job, const MifLayerOptions& options,
                                      const datumer::DatumerState& datums) {
    const auto notes = std::make_shared<datumer::MapNotes>();
    MifLayerOptions layer = options;
    // The read-ahead runs only when a projected target lacks a zone. Otherwise FirstZone stays as
    // given.
    if (layer.To.form != Form::Geodetic && layer.To.zone == 0)
        layer.FirstZone = FirstPositionZone(job, options, datums);
    return datumer::ConvertMapLines(job, MifLayerLines(layer, datums), notes);
}

}  // namespace transform
