#pragma once
// The MIF layer conversions of Datumer's window: one list item per target form, each taking the
// layer's system from its CoordSys and the datums from the selected preset.

#include <span>
#include <string>

#include "common/batch.hpp"
#include "common/converter.hpp"
#include "datumer/state.hpp"
#include "transform/chain.hpp"

namespace transform {

struct MifLayerFormat {
    common::BatchFormatInfo Info;
    Form Target;  // Geodetic, GaussKruger or Utm (the zone of the layer, with its number)
};

std::span<const MifLayerFormat> MifLayerFormats();

// The converter with the selected preset: its source system settles the layer's datum where the
// clause leaves it open, its target is the datum written.
common::FileConverter MifLayerConverter(const datumer::DatumerState& state, Form target);

}  // namespace transform
