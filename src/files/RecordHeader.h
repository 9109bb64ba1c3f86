#pragma once
// What every record layout, binary or text, begins with: the header fields in
// one order, of which each layout holds some, then the step count. One reader
// serves the binary and the text decoders; each decoder takes its fields in
// order through the same calls: code() (a small whole number: a byte, or a
// line read as an integer), number(), text(), ok() and fail().

#include <optional>
#include <string>
#include <utility>

#include "files/IncludeString.h"
#include "files/RecordCodec.h"
#include "record/cData.h"

namespace RecordCodec {

struct HeaderLayout {
    bool trialName = false; // text records of versions 3 and 4
    bool trialTime = true;  // all but text records of version 1
    bool level = true;      // the amputation level: binary 3 to 5, text 3 and 4
    // The sensor unit's zero corrections at the time of the recording: binary
    // records of version 2 hold them for the record; text records of versions
    // 1 and 2 hold them too, but they are not taken back.
    enum class Corrections { none, stored, skipped } corrections = Corrections::none;
    bool components = true; // the four component strings: binary 3 to 5, text 3 and 4
};

// Stores a value just read into a field of the record, unless the read (or
// one before it) failed: a damaged file leaves the fields from the damage on
// as they were.
template <typename Decoder, typename Field, typename Value>
void put(Decoder& d, Field& field, Value&& value)
{
    if (d.ok())
        field = static_cast<Field>(std::forward<Value>(value));
}

// The header fields a layout holds, into the record; false once one is
// missing or damaged.
template <typename Decoder>
bool readHeader(Decoder& d, cData& rec, const HeaderLayout& h)
{
    put(d, rec.dversion, d.code("the version"));
    if (h.trialName)
        put(d, rec.trialname, d.text("the trial name"));
    put(d, rec.id, d.text("the client id"));
    if (h.trialTime)
        put(d, rec.trialident, d.number("the trial time"));
    if (h.level)
        put(d, rec.amplevel, d.code("the amputation level"));
    put(d, rec.ampside, d.code("the amputation side"));
    put(d, rec.Porientation, d.code("the pyramid orientation"));
    put(d, rec.sensorHt, d.number("the sensor height"));
    put(d, rec.bodywt, d.number("the body weight"));
    using Corrections = HeaderLayout::Corrections;
    if (h.corrections == Corrections::stored) {
        put(d, rec.lrcorrsaved, d.number("the zero corrections"));
        put(d, rec.apcorrsaved, d.number("the zero corrections"));
        put(d, rec.axcorrsaved, d.number("the zero corrections"));
    } else if (h.corrections == Corrections::skipped) {
        for (int i = 0; i < 3; ++i)
            d.text("the zero corrections");
    }
    if (h.components) {
        put(d, rec.FLAGstring, d.text("the flag string"));
        put(d, rec.FOOTstring, d.text("the foot string"));
        put(d, rec.KNEEstring, d.text("the knee string"));
        put(d, rec.SUSPENSIONstring, d.text("the suspension string"));
    }
    put(d, rec.gAngleCorrection, d.number("the angle correction"));
    put(d, rec.sampleTime, d.number("the sample time"));
    return d.ok();
}

// The step count into StanceComplete: the include string with the include
// flags (binary 5, text 4), or a bare count with the default flags; false
// when it is missing or does not fit the record.
template <typename Decoder>
bool readStepCount(Decoder& d, cData& rec, bool includeString)
{
    std::optional<std::string> problem;
    if (includeString) {
        const std::string include = d.text("the include string");
        if (d.ok())
            problem = readIncludeString(rec, include);
    } else {
        const int64_t count = d.code("the step count");
        if (d.ok())
            problem = takeStepCount(rec, count);
    }
    if (problem)
        d.fail(ReadError::outOfBounds, *problem);
    return d.ok();
}

} // namespace RecordCodec
