#pragma once
// One position of a map layer from one system into another, as map files hold positions: x y,
// that is easting northing in a projection, longitude latitude in degrees. The steps are those of
// a point list: the source's projection inverted on its ellipsoid, the seven-parameter step of the
// preset, the target's projection; heights are 0 and dropped, as the map converters take them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/map_projection.hpp"
#include "datumer/geodesy/transform_files.hpp"
#include "gridwise/geodesy/ellipsoid.hpp"
#include "transform/chain.hpp"

namespace transform {

// The system of a layer: its datum and how its positions are written.
struct MapSystem {
    Datum datum = Datum::Wgs84;
    std::optional<common::TransverseMercator> Projection;  // none: longitude, latitude
};

class MapPointChain {
  public:
    // Returns the reason when the position cannot be converted; empty when it is.
    std::string operator()(double x, double y, double& toX, double& toY) const;
    // The decimals the target's numbers are written with.
    std::uint8_t Decimals() const { return decimals_; }

  private:
    friend std::string BuildMapPointChain(const MapSystem&, const MapSystem&, bool,
                                          datumer::DatumerState&, const ChainOptions&,
                                          MapPointChain&);
    MapSystem from_, to_;
    gridwise::TEllConst fromEll_{}, toEll_{};
    bool kruger_ = false;
    bool datumStep_ = false;
    datumer::DatumParams params_{};
    std::optional<datumer::FileDatumTransform> written_;  // for a geodetic target
    std::uint8_t decimals_ = 10;
};

// Builds the chain; the preset as BuildChain chooses it. Returns the reason when there is none.
std::string BuildMapPointChain(const MapSystem& from, const MapSystem& to, bool presetGiven,
                               datumer::DatumerState& datums, const ChainOptions& options,
                               MapPointChain& chain);

}  // namespace transform
