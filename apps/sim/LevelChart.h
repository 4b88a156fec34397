#pragma once

// The level a simulated player stood at against the wall-clock hours since its first start, as an
// SVG picture: one chart per profile, stacked, all on the same axes (hours on a logarithmic scale,
// so an hour of play and three days of visits both read).

#include "PlayRecord.h"

#include <iosfwd>
#include <vector>

namespace sim {

void WriteLevelChart(const std::vector<PlayRecord>& records, std::ostream& out);

} // namespace sim
