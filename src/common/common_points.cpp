#include "common/common_points.hpp"

#include <algorithm>
#include <map>
#include <memory>

#include "common/converter.hpp"
#include "common/line_io.hpp"
#include "common/line_reasons.hpp"
#include "common/point_line.hpp"

namespace common {

namespace {

bool Skipped(std::string_view line) {
    return line.empty() || line.front() == '#' ||
           line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::string LineProblem(const std::filesystem::path& path, std::uint64_t number,
                        std::string_view reason) {
    return PathText(path) + ": " + LineError(number) + ": " + std::string(reason);
}

// Calls `take` with every line that is not skipped; the problem of the file, or of `take`.
template <typename Take>
std::string ForEachLine(const std::filesystem::path& path, const FileAccess& files, Take take) {
    std::error_code error;
    const std::unique_ptr<ByteSource> source = files.OpenSource(path, error);
    if (!source) return std::string(kCannotOpenSource) + " (" + FileCause(path, error) + ")";
    LineReader reader(*source);
    std::string_view line;
    std::uint64_t number = 0;
    for (;;) {
        const LineReader::Status status = reader.Next(line);
        if (status == LineReader::Status::End) return {};
        ++number;
        if (status == LineReader::Status::ReadFailed) {
            return std::string(kCannotReadSource) + " (" + FileCause(path, source->Error()) + ")";
        }
        if (status == LineReader::Status::TooLong) return LineProblem(path, number, kLineTooLong);
        if (number == 1) {
            std::string mark;
            line = TakeByteOrderMark(line, mark);
        }
        if (Skipped(line)) continue;
        std::string problem = take(line, number);
        if (!problem.empty()) return LineProblem(path, number, problem);
    }
}

// One side of a point from a point-list line; the reason when the line is bad.
std::string ReadSide(std::string_view line, CoordinateNames names, PointLine& point) {
    bool ok = true;
    point = ReadPointLine(line, ok);
    if (ok) return {};
    std::string reason;
    AppendPointLineReason(line, names.First, names.Second, reason);
    return reason;
}

std::string TooMany() {
    return "больше " + std::to_string(kMaxCommonPoints) + " общих точек";
}

std::string Repeated(std::string_view name, std::uint64_t first) {
    return "точка \"" + std::string(name) + "\" уже есть в строке " + std::to_string(first);
}

}  // namespace

CommonPointsRead ReadCommonPoints(const std::filesystem::path& path, CoordinateNames names,
                                  const FileAccess& files) {
    CommonPointsRead read;
    std::map<std::string, std::uint64_t, std::less<>> seen;
    read.Problem = ForEachLine(path, files, [&](std::string_view line, std::uint64_t number) {
        PointLine first, second;
        std::string reason = ReadSide(line, names, first);
        if (!reason.empty()) return reason;
        if (first.Tail.empty()) return std::string("нет координат точки во второй системе");
        // The tail starts with the comma after H1: read as a line with an empty name.
        reason = ReadSide(first.Tail, names, second);
        if (!reason.empty()) return "вторая система, " + reason;
        if (const auto it = seen.find(first.Name); it != seen.end()) {
            return Repeated(first.Name, it->second);
        }
        if (read.Points.size() == kMaxCommonPoints) return TooMany();
        seen.emplace(std::string(first.Name), number);
        read.Points.push_back({std::string(first.Name), first.First, first.Second, first.Height,
                               second.First, second.Second, second.Height});
        return std::string();
    });
    if (!read.Problem.empty()) read.Points.clear();
    return read;
}

CommonPointsRead PairPointLists(const std::filesystem::path& source,
                                const std::filesystem::path& target, CoordinateNames names,
                                const FileAccess& files) {
    CommonPointsRead read;
    std::map<std::string, std::uint64_t, std::less<>> lineOf;
    read.Problem = ForEachLine(source, files, [&](std::string_view line, std::uint64_t number) {
        PointLine point;
        std::string reason = ReadSide(line, names, point);
        if (!reason.empty()) return reason;
        if (const auto it = lineOf.find(point.Name); it != lineOf.end()) {
            return Repeated(point.Name, it->second);
        }
        if (read.Points.size() == kMaxCommonPoints) return TooMany();
        lineOf.emplace(std::string(point.Name), number);
        read.Points.push_back(
            {std::string(point.Name), point.First, point.Second, point.Height, 0.0, 0.0, 0.0});
        return std::string();
    });
    std::map<std::string, std::size_t, std::less<>> indexOf;
    for (std::size_t i = 0; i < read.Points.size(); ++i) indexOf[read.Points[i].Name] = i;
    std::map<std::string, std::uint64_t, std::less<>> paired;
    if (read.Problem.empty()) {
        read.Problem = ForEachLine(target, files, [&](std::string_view line, std::uint64_t number) {
            PointLine point;
            std::string reason = ReadSide(line, names, point);
            if (!reason.empty()) return reason;
            const auto it = indexOf.find(point.Name);
            if (it == indexOf.end()) {
                return "точки \"" + std::string(point.Name) + "\" нет в исходном списке";
            }
            if (const auto twice = paired.find(point.Name); twice != paired.end()) {
                return Repeated(point.Name, twice->second);
            }
            paired.emplace(std::string(point.Name), number);
            CommonPoint& common = read.Points[it->second];
            common.First2 = point.First, common.Second2 = point.Second;
            common.Height2 = point.Height;
            return std::string();
        });
    }
    if (read.Problem.empty() && paired.size() != read.Points.size()) {
        for (const CommonPoint& point : read.Points) {
            if (paired.count(point.Name) != 0) continue;
            read.Problem = PathText(target) + ": нет точки \"" + point.Name +
                           "\" исходного списка (строка " + std::to_string(lineOf[point.Name]) +
                           ")";
            break;
        }
    }
    if (!read.Problem.empty()) read.Points.clear();
    return read;
}

std::vector<std::string> UnknownNames(const std::vector<CommonPoint>& points,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> unknown;
    for (const std::string& name : names) {
        const bool known = std::any_of(points.begin(), points.end(),
                                       [&](const CommonPoint& p) { return p.Name == name; });
        if (!known) unknown.push_back(name);
    }
    return unknown;
}

}  // namespace common
