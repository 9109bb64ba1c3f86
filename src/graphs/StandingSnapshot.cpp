/*
 * Decides a standing snapshot exists only when the record's standing axial force is finite and
 * nonzero.
 */
#include "graphs/StandingSnapshot.h"

#include <cmath>

#include "record/cData.h"

namespace Graphs {

bool hasStandingSnapshot(const cData& rec) { return std::isfinite(rec.AXstanding) && rec.AXstanding != 0; }

} // namespace Graphs
