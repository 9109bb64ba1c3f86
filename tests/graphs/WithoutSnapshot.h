#pragma once
// Standing values of records that hold no standing snapshot: a standing
// axial force of exactly 0 (a new record's) or no number (a damaged file),
// with moments of 0 and with moments that would place a point.
#include <limits>
#include <ostream>

#include "record/cData.h"

struct StandingValues {
    double ax = 0, lr = 0, ap = 0;
    void applyTo(cData& rec) const
    {
        rec.AXstanding = ax;
        rec.LRstanding = lr;
        rec.APstanding = ap;
    }
};

inline std::ostream& operator<<(std::ostream& os, const StandingValues& v)
{
    return os << "standing " << v.ax << " " << v.lr << " " << v.ap;
}

inline constexpr StandingValues kWithoutSnapshot[] = {
    {0, 0, 0},
    {0, 2, 5},
    {-0.0, 0, 0},
    {std::numeric_limits<double>::quiet_NaN(), 2, 5},
};
