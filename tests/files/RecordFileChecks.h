#pragma once
// Shared helpers of the record file tests: the golden files and a comparison
// of what a file layout carries.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "record/cData.h"
#include "shell/AtomicFile.h"

namespace files_test {

inline std::filesystem::path fixture(const std::string& name)
{
    return std::filesystem::path(KAVREN_FIXTURES) / "records" / name;
}

inline std::string fixtureBytes(const std::string& name)
{
    auto bytes = readWholeFile(fixture(name));
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or("");
}

// The text with every LF line end replaced by `ending`.
inline std::string withLineEnds(const std::string& text, const std::string& ending)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += ending;
        else
            out += c;
    }
    return out;
}

// What a layout carries, for comparing a record read back with the one written.
struct Carries {
    bool name = false;        // trialname
    bool level = true;        // amplevel
    bool components = true;   // the four component strings
    bool offsets = true;      // pyramid offsets
    bool flags = true;        // include flags (else the defaults)
    bool swing = true;        // swing counts
    bool notes = true;        // notes and prescription id
    bool corrections = false; // saved zero corrections
    bool filler = false;      // past a step's own samples the layout holds 0
};

// Every field the layout carries, exactly, with samples of rows 1 to `rows`.
inline void expectCarried(const cData& want, const cData& got, const Carries& c, int64_t rows)
{
    if (c.name) {
        EXPECT_EQ(got.trialname, want.trialname);
    }
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.trialident, want.trialident);
    if (c.level) {
        EXPECT_EQ(got.amplevel, want.amplevel);
    }
    EXPECT_EQ(got.ampside, want.ampside);
    EXPECT_EQ(got.Porientation, want.Porientation);
    EXPECT_EQ(got.sensorHt, want.sensorHt);
    EXPECT_EQ(got.bodywt, want.bodywt);
    if (c.components) {
        EXPECT_EQ(got.FLAGstring, want.FLAGstring);
        EXPECT_EQ(got.FOOTstring, want.FOOTstring);
        EXPECT_EQ(got.KNEEstring, want.KNEEstring);
        EXPECT_EQ(got.SUSPENSIONstring, want.SUSPENSIONstring);
    }
    EXPECT_EQ(got.gAngleCorrection, want.gAngleCorrection);
    EXPECT_EQ(got.sampleTime, want.sampleTime);
    EXPECT_EQ(got.LRstanding, want.LRstanding);
    EXPECT_EQ(got.APstanding, want.APstanding);
    EXPECT_EQ(got.AXstanding, want.AXstanding);
    if (c.offsets) {
        EXPECT_EQ(got.pyrAPOffset, want.pyrAPOffset);
        EXPECT_EQ(got.pyrLROffset, want.pyrLROffset);
    }
    if (c.corrections) {
        EXPECT_EQ(got.lrcorrsaved, want.lrcorrsaved);
        EXPECT_EQ(got.apcorrsaved, want.apcorrsaved);
        EXPECT_EQ(got.axcorrsaved, want.axcorrsaved);
    }
    if (c.notes) {
        EXPECT_EQ(got.notes, want.notes);
        EXPECT_EQ(got.prescriptionID, want.prescriptionID);
    }
    ASSERT_EQ(got.StanceComplete, want.StanceComplete);
    const int64_t n = want.StanceComplete;
    for (int64_t s = 0; s <= n; ++s) {
        const auto i = static_cast<std::size_t>(s);
        EXPECT_EQ(got.IPSILATERALsymmetry[i], want.IPSILATERALsymmetry[i]) << "step " << s;
        EXPECT_EQ(got.CONTRALATERALsymmetry[i], 1.0 - want.IPSILATERALsymmetry[i]) << "step " << s;
        if (s == 0)
            continue;
        const bool flag = c.flags ? want.includestep[i] : s >= 2 && s <= n - 1;
        EXPECT_EQ(got.includestep[i], flag) << "step " << s;
        EXPECT_EQ(got.STANCEindex[i], want.STANCEindex[i]) << "step " << s;
        if (c.swing) {
            EXPECT_EQ(got.SWINGindex[i], want.SWINGindex[i]) << "step " << s;
        }
        const int64_t own = want.STANCEindex[i] + want.SWINGindex[i];
        for (int64_t k = 1; k <= rows; ++k) {
            const auto col = static_cast<std::size_t>(k);
            const bool zero = c.filler && k > own;
            ASSERT_EQ(got.LRstepdata[i][col], zero ? 0.0 : want.LRstepdata[i][col]) << "step " << s << " row " << k;
            ASSERT_EQ(got.APstepdata[i][col], zero ? 0.0 : want.APstepdata[i][col]) << "step " << s << " row " << k;
            ASSERT_EQ(got.AXstepdata[i][col], zero ? 0.0 : want.AXstepdata[i][col]) << "step " << s << " row " << k;
        }
    }
}

} // namespace files_test
