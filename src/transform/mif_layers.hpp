#pragma once
// MapInfo MIF layers from the system their CoordSys clause names into any system: longitude and
// latitude on a known datum, or a transverse Mercator (Gauss-Krueger, UTM or any other meridian,
// scale and false origin) on it. Every position of every object is converted as Datumer's MIF
// converter finds them (the same objects, the same refusal of a file whose positions cannot all
// be placed); the clause is replaced by the target's, with its Bounds; other lines are copied.
// A clause that cannot be read exactly refuses the file with its reason. The .mid is not read.

#include <optional>
#include <string>

#include "datumer/files/converters.hpp"
#include "transform/chain.hpp"

namespace transform {

struct MifLayerOptions {
    SystemAndForm To;
    // The source datum where the clause leaves it open (a custom datum on Krassovsky's ellipsoid
    // is СК42 or СК95) or where the header has no clause.
    std::optional<Datum> From;
    bool PresetGiven = false;
    ChainOptions Chain;
    // A projected target without a zone takes the zone of the source's projection, or else this
    // one: the zone of the layer's first position, which ConvertMifLayer reads ahead in the file
    // (a stream has none).
    int FirstZone = 0;
};

// The target system's refusal before any file is read (a form MIF cannot hold); empty when none.
std::string MifTargetProblem(const SystemAndForm& to);

// The line function of one file; `datums` is copied (the preset is chosen per file).
datumer::FileLines MifLayerLines(const MifLayerOptions& options,
                                 const datumer::DatumerState& datums);
common::ConvertResult ConvertMifLayer(const common::ConvertJob& job, const MifLayerOptions& options,
                                      const datumer::DatumerState& datums);

}  // namespace transform
