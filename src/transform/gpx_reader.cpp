/*
 * Parses GPX bytes with pugixml and flattens every waypoint, route point and track point into
 * GpxPoint records in the order of the file, stopping at the first problem. ReadGpx walks the
 * direct children of the root and matches elements by local name, so a prefixed namespace reads as
 * the plain one. It numbers waypoints, routes, tracks, segments and points from 1. Reader keeps a
 * view of the original bytes so that parser offsets become line numbers for points and problems;
 * the bytes must outlive it.
 */
#include "transform/gpx_reader.hpp"

#include <pugixml.hpp>

#include <algorithm>

namespace transform {

namespace {

// The name without its namespace prefix.
std::string_view LocalName(const pugi::xml_node& node) {
    const std::string_view name = node.name();
    // The last colon is taken, so "gpx:wpt" gives "wpt" and a name without a colon is returned
    // whole.
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first child element of that local name.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view name) {
    // Only element nodes count; the empty node returned when none matches makes TextOf give an
    // empty string.
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == name) return child;
    return {};
}

// An attribute by its local name (an attribute of the GPX namespace may be prefixed).
pugi::xml_attribute Attribute(const pugi::xml_node& node, std::string_view name) {
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view full = attribute.name();
        // Attributes are not nodes, so the prefix stripping of LocalName is repeated here.
        const std::size_t colon = full.rfind(':');
        if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name)
            return attribute;
    }
    return {};
}

std::string Trimmed(std::string_view text) {
    // Empty or all-whitespace text gives an empty string; " 55.7 \n" gives "55.7".
    const std::size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// The text of an element, CDATA included.
std::string TextOf(const pugi::xml_node& node) {
    return node ? Trimmed(node.text().get()) : std::string();
}

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    std::uint64_t LineAt(std::ptrdiff_t offset) const {
        const std::size_t end =
            std::min(bytes_.size(), static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)));
        return 1 + static_cast<std::uint64_t>(std::count(
                       bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
    }

    // One point element; false when it lacks a coordinate.
    bool Take(const pugi::xml_node& node, std::string kind, std::uint64_t number,
              std::vector<GpxPoint>& points, GpxProblem& problem) const {
        GpxPoint point;
        // The line is recorded before the check so that a refusal can report it too.
        point.Line = LineAt(node.offset_debug());
        point.Kind = std::move(kind);
        point.Number = number;
        const pugi::xml_attribute lat = Attribute(node, "lat"), lon = Attribute(node, "lon");
        point.Latitude = Trimmed(lat.value());
        point.Longitude = Trimmed(lon.value());
        // A missing attribute and one that is only blanks are refused alike; when both coordinates
        // are missing, the latitude is named.
        if (!lat || !lon || point.Latitude.empty() || point.Longitude.empty()) {
            problem = {"точка <" + std::string(node.name()) + "> без " +
                           (!lat || point.Latitude.empty() ? "широты (lat)" : "долготы (lon)"),
                       point.Line};
            return false;
        }
        // The coordinates stay as text; name, ele and time are optional and read from the first
        // child of that local name.
        point.Name = TextOf(Child(node, "name"));
        point.Elevation = TextOf(Child(node, "ele"));
        point.Time = TextOf(Child(node, "time"));
        points.push_back(std::move(point));
        return true;
    }

  private:
    std::string_view bytes_;
};

}  // namespace

GpxProblem ReadGpx(std::string_view bytes, std::vector<GpxPoint>& points) {
    points.clear();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_auto);
    const Reader reader(bytes);
    if (!parsed)
        return {std::string("файл не XML: ") + parsed.description(), reader.LineAt(parsed.offset)};
    const pugi::xml_node root = document.document_element();
    if (!root || LocalName(root) != "gpx")
        return {"не GPX-файл: корневой элемент <" + std::string(root ? root.name() : "") + ">",
                root ? reader.LineAt(root.offset_debug()) : 1};
    GpxProblem problem;
    // A route or track is counted even when it holds no points, so numbers follow the position in
    // the file.
    std::uint64_t waypoints = 0, routes = 0, tracks = 0;
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) continue;
        const std::string_view name = LocalName(node);
        if (name == "wpt") {
            // The number is raised before Take, so the first waypoint is "wpt" number 1; a refused
            // point ends the whole read at once.
            if (!reader.Take(node, "wpt", ++waypoints, points, problem)) return problem;
        } else if (name == "rte") {
            ++routes;
            std::uint64_t number = 0;
            // Only rtept children are taken; name, extensions and other elements of a route are
            // passed over.
            for (pugi::xml_node point : node.children())
                if (point.type() == pugi::node_element && LocalName(point) == "rtept" &&
                    !reader.Take(point, "rte" + std::to_string(routes), ++number, points, problem))
                    return problem;
        } else if (name == "trk") {
            ++tracks;
            std::uint64_t segments = 0;
            for (pugi::xml_node segment : node.children()) {
                // Only trkseg children count as segments, so the segment number skips other
                // elements.
                if (segment.type() != pugi::node_element || LocalName(segment) != "trkseg")
                    continue;
                ++segments;
                std::uint64_t number = 0;
                for (pugi::xml_node point : segment.children())
                    if (point.type() == pugi::node_element && LocalName(point) == "trkpt" &&
                        !reader.Take(
                            point, "trk" + std::to_string(tracks) + "-" + std::to_string(segments),
                            ++number, points, problem))
                        return problem;
            }
        }
    }
    return {};
}

}  // namespace transform
