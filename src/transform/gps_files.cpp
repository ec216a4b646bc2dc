/*
 * Converts GPX files into point lists, and point lists into GPX, KML or GeoJSON point maps,
 * passing each point through a given line function. ConvertGpxToList reads the whole GPX into
 * memory up to 512 MiB, parses it with ReadGpx and builds a "name,B,L,H[,time]" line per point.
 * ConvertListToPointMap reads the list line by line and checks each converted line as WGS84
 * degrees. It writes the points between the format's head and tail. Both replace the target's
 * extension, stop on the job's stop flag, and hand the loop state to FinishFiles for the outcome;
 * a BadLine outcome gets its reason appended to the message.
 */
#include "transform/gps_files.hpp"

#include <array>
#include <cmath>

#include "common/cp1251.hpp"
#include "common/point_line.hpp"
#include "transform/gpx_reader.hpp"

namespace transform {

namespace {

// A GPX file is read whole; past this size it is refused rather than exhausting memory.
constexpr std::uint64_t kMaxGpxBytes = std::uint64_t{512} << 20;

// A copy of the job with only the target's extension replaced; the source path is kept.
common::ConvertJob WithExtension(const common::ConvertJob& job, const char* extension) {
    common::ConvertJob renamed = job;
    renamed.Target.replace_extension(extension);
    return renamed;
}

// Every output line ends in CRLF; false when either write fails.
bool WriteLine(common::ByteSink& target, const std::string& text) {
    return target.Write(text.data(), text.size()) && target.Write("\r\n", 2);
}

// A job without a stop flag never stops.
bool Stopped(const common::ConvertJob& job) {
    return job.Stop != nullptr && job.Stop->load();
}

// The name of a GPX point as a list field.
std::string ListName(const GpxPoint& point) {
    // Unnamed points get "wpt<number>" for waypoints and "<kind>-<number>" otherwise, e.g. kind
    // "trkpt" number 3 gives "trkpt-3".
    std::string name = point.Name;
    if (name.empty())
        name = point.Kind == "wpt" ? "wpt" + std::to_string(point.Number)
                                   : point.Kind + "-" + std::to_string(point.Number);
    // Commas would split the name into extra fields and breaks or tabs would split the line, so
    // they are replaced.
    for (char& c : name) {
        if (c == ',') c = ';';
        if (c == '\r' || c == '\n' || c == '\t') c = ' ';
    }
    return name;
}

// The lead byte gives the length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4), and each
// following byte must be 10xxxxxx; a sequence cut off at the end fails.
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
        i += length;
    }
    return true;
}

// A name as UTF-8 text without the control characters XML 1.0 does not allow.
std::string NameText(std::string_view name) {
    // Names that are not UTF-8 are read as CP1251. Multibyte UTF-8 bytes are all 0x80 or above, so
    // only single control bytes become spaces.
    std::string text = IsUtf8(name) ? std::string(name) : common::Cp1251ToUtf8(name);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

// The five XML special characters become entities, so a name cannot break the element or attribute
// around it.
std::string XmlEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only the quote and backslash need escaping; control characters were already replaced by
// NameText.
std::string JsonEscaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A number of the list as written: the field's own text keeps its decimals.
std::string Field(std::string_view line, int index) {
    std::size_t begin = 0;
    for (int i = 0; i < index; ++i) begin = line.find(',', begin) + 1;
    const std::size_t end = line.find(',', begin);
    return std::string(line.substr(begin, end == std::string_view::npos ? end : end - begin));
}

struct Format {
    const char* extension;
    const char* head;
    const char* tail;
};

// GeoJson leaves the switch and takes the return after it.
Format FormatOf(PointMapFormat format) {
    switch (format) {
        case PointMapFormat::Gpx:
            return {".gpx",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<gpx version=\"1.1\" creator=\"transform\" "
                    "xmlns=\"http://www.topografix.com/GPX/1/1\">",
                    "</gpx>"};
        case PointMapFormat::Kml:
            return {".kml",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                    "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\r\n<Document>",
                    "</Document>\r\n</kml>"};
        case PointMapFormat::GeoJson:
            break;
    }
    return {".geojson", "{\"type\": \"FeatureCollection\", \"features\": [", "]}"};
}

// A WGS84 list line the formats can take; else false with the reason in `line`.
bool CheckPoint(std::string& line) {
    // The negated comparisons also reject NaN. On failure the reason replaces the line.
    bool ok = true;
    const common::PointLine point = common::ReadPointLine(line, ok);
    if (!ok)
        line = "не число в координатах или высоте (имя,B,L,H)";
    else if (!(std::fabs(point.First) <= 90.0))
        line = "широта вне диапазона -90..90";
    else if (!(std::fabs(point.Second) <= 180.0))
        line = "долгота вне диапазона -180..180";
    else
        return true;
    return false;
}

// One point of the format from the list line "name,B,L,H[tail]" in WGS84.
std::string PointText(PointMapFormat format, std::string_view line, bool first) {
    bool ok = true;
    // `ok` is not checked: CheckPoint has already read this line.
    const std::string name = NameText(common::ReadPointLine(line, ok).Name);
    const std::string b = Field(line, 1), l = Field(line, 2), h = Field(line, 3);
    switch (format) {
        case PointMapFormat::Gpx:
            return "<wpt lat=\"" + b + "\" lon=\"" + l + "\"><ele>" + h + "</ele><name>" +
                   XmlEscaped(name) + "</name></wpt>";
        case PointMapFormat::Kml:
            return "<Placemark><name>" + XmlEscaped(name) +
                   "</name><Point><altitudeMode>absolute</altitudeMode><coordinates>" + l + "," +
                   b + "," + h + "</coordinates></Point></Placemark>";
        case PointMapFormat::GeoJson:
            break;
    }
    return std::string(first ? "" : ",") + "{\"type\": \"Feature\", \"properties\": {\"name\": \"" +
           JsonEscaped(name) + "\"}, \"geometry\": {\"type\": \"Point\", \"coordinates\": [" + l +
           ", " + b + ", " + h + "]}}";
}

}  // namespace

common::ConvertResult ConvertGpxToList(const common::ConvertJob& given,
                                       const common::LineFunction& lines) {
    const common::ConvertJob job = WithExtension(given, ".txt");
    common::ConvertResult result;
    common::ConverterFiles files = common::PrepareFiles(job, result);
    if (result.Outcome != common::ConvertOutcome::Created) return result;
    common::LineLoopState loop;
    std::string bytes;
    std::array<char, 1 << 16> buffer;
    // Reads 64 KiB chunks until Read returns 0; a negative count is a read failure.
    for (std::ptrdiff_t got = 0; (got = files.Source->Read(buffer.data(), buffer.size())) != 0;) {
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxGpxBytes) {
            loop.ReadFailed = got < 0;
            // Past the cap the loop state is replaced by a bad-line record carrying the size
            // reason, so parsing is skipped.
            if (got >= 0) loop = {false, 1, false, "GPX-файл больше 512 МБ"};
            break;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    // Reports every byte gathered, even when reading stopped early.
    loop.BytesRead = bytes.size();
    std::vector<GpxPoint> points;
    if (loop.LineOk && !loop.ReadFailed) {
        // A parse problem is reported at its line in the GPX file.
        const GpxProblem problem = ReadGpx(bytes, points);
        if (!problem.Reason.empty()) {
            loop.LineOk = false;
            loop.LineCount = problem.Line;
            loop.Reason = problem.Reason;
        }
    }
    std::string out;
    for (std::size_t i = 0; loop.LineOk && i < points.size(); ++i) {
        if (Stopped(job)) {
            loop.Stopped = true;
            break;
        }
        const GpxPoint& point = points[i];
        // A missing elevation is written as 0, and a time becomes an extra field after the height.
        std::string line = ListName(point) + "," + point.Latitude + "," + point.Longitude + "," +
                           (point.Elevation.empty() ? "0" : point.Elevation);
        if (!point.Time.empty()) line += "," + point.Time;
        out = line;
        // CheckPoint overwrites `out` with a reason only on failure; a good point clears it so the
        // line function writes into an empty string.
        const bool read = CheckPoint(out);  // the GPX point itself: numbers in their ranges
        if (read) out.clear();
        if (!read || !lines(line, out)) {
            loop.LineOk = false;
            loop.LineCount = point.Line;
            // Either failure's reason is prefixed with the point's name and reported at the
            // point's GPX line.
            loop.Reason = "точка " + ListName(point) + ": " + out;
        } else if (!WriteLine(*files.Target, out)) {
            loop.WriteFailed = true;
        }
        // A bad point ends the loop through LineOk in its condition; only a failed write breaks
        // here.
        if (loop.WriteFailed) break;
    }
    common::FinishFiles(files, loop, result);
    if (result.Outcome == common::ConvertOutcome::BadLine && !result.LineReason.empty())
        result.message += ": " + result.LineReason;
    return result;
}

common::ConvertResult ConvertListToPointMap(const common::ConvertJob& given,
                                            const common::LineFunction& lines,
                                            PointMapFormat format) {
    const Format parts = FormatOf(format);
    const common::ConvertJob job = WithExtension(given, parts.extension);
    common::ConvertResult result;
    common::ConverterFiles files = common::PrepareFiles(job, result);
    if (result.Outcome != common::ConvertOutcome::Created) return result;
    common::LineLoopState loop;
    common::LineReader reader(*files.Source);
    // The head is written first; if that fails the loop never runs.
    loop.WriteFailed = !WriteLine(*files.Target, parts.head);
    std::string_view line;
    std::string out;
    for (common::LineReader::Status status; !loop.WriteFailed;) {
        status = reader.Next(line);
        if (status == common::LineReader::Status::End) break;
        ++loop.LineCount;
        // A read failure keeps LineOk true so only ReadFailed reports it; any other status marks
        // the line as too long and bad.
        if (status != common::LineReader::Status::Line) {
            loop.ReadFailed = status == common::LineReader::Status::ReadFailed;
            loop.LineOk = loop.ReadFailed;
            loop.LineTooLong = !loop.ReadFailed;
            break;
        }
        if (Stopped(job)) {
            loop.Stopped = true;
            break;
        }
        out.clear();
        // The converted line must read as WGS84 B, L within range; either failure leaves its
        // reason in `out`.
        if (!lines(line, out) || !CheckPoint(out)) {
            loop.LineOk = false;
            loop.Reason = out;
            break;
        }
        loop.WriteFailed = !WriteLine(*files.Target, PointText(format, out, loop.LineCount == 1));
    }
    // The tail is written only when every line went through, so an interrupted file lacks its
    // closing part.
    if (loop.LineOk && !loop.ReadFailed && !loop.Stopped && !loop.WriteFailed)
        loop.WriteFailed = !WriteLine(*files.Target, parts.tail);
    loop.BytesRead = reader.BytesRead();
    common::FinishFiles(files, loop, result);
    if (result.Outcome == common::ConvertOutcome::BadLine && !result.LineReason.empty())
        result.message += ": " + result.LineReason;
    return result;
}

}  // namespace transform
