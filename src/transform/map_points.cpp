/*
 * Converts a single map position between two systems. MapPointChain's call operator inverts the
 * source projection or checks the degree ranges, applies the datum step of the preset when there
 * is one, then projects onto the target or returns degrees. BuildMapPointChain sets every field
 * from the chosen preset and the options; on a failed preset choice it leaves the chain as it was.
 * Map positions are x easting or longitude and y northing or latitude, while the library takes B,
 * L and plane x northing, y easting, which explains the swaps.
 */
#include "transform/map_points.hpp"

#include <charconv>
#include <cmath>

#include "gridwise/geodesy/tm_projection.hpp"

namespace transform {

namespace {

// The number is written in its shortest form, or "?" when to_chars fails: latitude 91.5 gives
// "широта 91.5 вне диапазона -90..90".
std::string RangeReason(std::string_view what, double value, std::string_view range) {
    char number[32];
    const auto written = std::to_chars(number, number + sizeof number, value);
    const std::string text = written.ec == std::errc() ? std::string(number, written.ptr) : "?";
    return std::string(what) + " " + text + " вне диапазона " + std::string(range);
}

}  // namespace

std::string MapPointChain::operator()(double x, double y, double& toX, double& toY) const {
    // B is y and L is x, so a geodetic source is used as it is.
    gridwise::GeoCoords geo{y, x};
    if (from_.Projection) {
        if (std::string_view reason =
                gridwise::UnprojectTm({y, x}, fromEll_, *from_.Projection, kruger_, geo);
            !reason.empty())
            return std::string(reason);
    } else if (!(std::fabs(y) <= 90.0)) {
        return RangeReason("широта", y, "-90..90");
    } else if (!(std::fabs(x) <= 180.0)) {
        return RangeReason("долгота", x, "-180..180");
    }
    if (datumStep_) {
        const datumer::GeodeticPoint source{geo.B, geo.L, 0.0};
        datumer::GeodeticPoint target;
        // For a geodetic target the converter of the written decimals is used; otherwise the raw
        // seven-parameter step runs and its shift is not used. The height is always 0.
        if (written_) {
            target = (*written_)(source);
        } else {
            datumer::GeocentricShift shift;
            datumer::TransformDatum(source, params_, shift, target);
        }
        geo = {target.B, target.L};
    }
    if (!to_.Projection) {
        toX = geo.L;
        toY = geo.B;
        return {};
    }
    gridwise::PlaneCoords plane;
    if (std::string_view reason = gridwise::ProjectTm(geo, toEll_, *to_.Projection, kruger_, plane);
        !reason.empty())
        return std::string(reason);
    // The library's plane y (easting) becomes the map's x, and its x (northing) becomes y.
    toX = plane.y;
    toY = plane.x;
    return {};
}

std::string BuildMapPointChain(const MapSystem& from, const MapSystem& to, bool presetGiven,
                               datumer::DatumerState& datums, const ChainOptions& options,
                               MapPointChain& chain) {
    int preset = 0;
    if (std::string problem =
            ChooseDatumStep(SystemOf(from.datum), SystemOf(to.datum), presetGiven, datums, preset);
        !problem.empty())
        return problem;
    // The chain is reset first, so no field of an earlier build is left in it.
    chain = MapPointChain();
    chain.from_ = from;
    chain.to_ = to;
    chain.fromEll_ = gridwise::DeriveEllipsoid(SideEllipsoid(datums, preset, from.datum, true));
    chain.toEll_ = gridwise::DeriveEllipsoid(SideEllipsoid(datums, preset, to.datum, false));
    chain.kruger_ = options.Algorithm == 1;
    // A preset number of 0 means no datum step; the source and target ellipsoids are still those
    // of their own sides.
    chain.datumStep_ = preset != 0;
    chain.params_ = datums.Params;
    // A projected target uses the plane decimals, a geodetic one the angle decimals.
    chain.decimals_ = to.Projection ? options.PlaneDecimals : options.AngleDecimals;
    // A geodetic target is written as the datum converters write it.
    if (chain.datumStep_ && !to.Projection)
        chain.written_.emplace(datums.Params, datumer::WrittenDecimals{chain.decimals_, 0, false});
    return {};
}

}  // namespace transform
