#pragma once
// A polled reading of the sensor unit, for zeroing while the stream is not
// running: it asks the unit for one reading and decodes it into element 0 of
// the live record (parseMeasure). A failed poll has already been reported.

class ZeroSource {
public:
    virtual ~ZeroSource() = default;
    virtual bool readADC() = 0;
};
