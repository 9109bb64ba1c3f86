#pragma once
// Whether a trial's record holds a standing snapshot: the moments and the
// axial force taken when the client stood still on the live view's Snapshot
// button. A new record holds 0 in all three, so a standing axial force of
// exactly 0 means no snapshot was taken, whatever the moments hold; a force
// that is no number (a damaged file) is none either. Without a snapshot the
// graphs draw no standing figure (no bar, no marker, no number), so nothing
// made up from the zeros can pass for what the client carried.

class cData;

namespace Graphs {

bool hasStandingSnapshot(const cData& rec);

} // namespace Graphs
