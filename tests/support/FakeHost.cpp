/*
 * Shows a recorded host message as {kind, level, "text"} in test failures.
 */
#include "support/FakeHost.h"

#include <ostream>

void PrintTo(const FakeHost::Message& m, std::ostream* os)
{
    *os << "{" << m.kind << ", " << m.level << ", \"" << m.text << "\"}";
}
