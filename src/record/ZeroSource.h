#pragma once
// A polled reading of the sensor unit, for zeroing while the stream is not
// running: it asks the unit for one reading and decodes it into element 0 of
// the record it is given (parseMeasure). A failed poll has already been
// reported, and leaves the record as it was.

class cData;

class ZeroSource {
public:
    virtual ~ZeroSource() = default;
    virtual bool readADC(cData& into) = 0;
};

// The zero source of a record that no device feeds (a trial read from a file,
// a tool's record): it polls nothing and answers failure, so zeroing such a
// record leaves the sensor unit's corrections alone.
class NoZeroSource final : public ZeroSource {
public:
    bool readADC(cData&) override { return false; }
};
