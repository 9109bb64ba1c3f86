// The stream of frames of a synthetic client: framing, status, battery,
// temperature, gyroscope, and the loads the frames carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "DecoderFormulas.h"
#include "synth/FrameStream.h"

namespace {

using synth::FrameStream;
using synth::Gait;
using synth::PyramidOrientation;

Gait gaitAt(double sampleSeconds)
{
    Gait g;
    g.sampleSeconds = sampleSeconds;
    return g;
}

TEST(SynthFrameStream, FramesAreWholeAndCheckedAndCoverTenSamples)
{
    FrameStream stream(gaitAt(0.01), synth::typicalCalibration(), PyramidOrientation::down);
    stream.client().walk();
    for (int i = 0; i < 40; ++i) {
        const std::string f = stream.nextFrame();
        ASSERT_EQ(f.size(), 52u);
        EXPECT_EQ(decoder::byteAt(f, 1), 0);
        EXPECT_EQ(decoder::byteAt(f, 2), 0);
        int sum = 0;
        for (int b = 1; b <= 51; ++b)
            sum += decoder::byteAt(f, b);
        EXPECT_EQ(decoder::byteAt(f, 52), sum % 256);
    }
    EXPECT_EQ(stream.framesSent(), 40u);
    EXPECT_EQ(stream.client().samples(), 400);
    EXPECT_NEAR(stream.streamSeconds(), 4.0, 1e-9);
}

TEST(SynthFrameStream, FrameRateFollowsTheSampleRate)
{
    struct Case {
        double sampleSeconds, frameSeconds;
    };
    const Case cases[] = {{1.0, 10.0}, {0.1, 1.0}, {0.01, 0.1}, {1.0 / 150, 1.0 / 15}};
    for (const Case& c : cases) {
        const FrameStream stream(gaitAt(c.sampleSeconds), synth::typicalCalibration(), PyramidOrientation::up);
        EXPECT_NEAR(stream.frameSeconds(), c.frameSeconds, 1e-12) << c.sampleSeconds;
    }
}

TEST(SynthFrameStream, StatusByteCarriesBatteryAndCheckButton)
{
    FrameStream stream(gaitAt(0.01), synth::typicalCalibration(), PyramidOrientation::down);
    stream.setBatteryReading(50);
    stream.setCheckButton(true);
    EXPECT_EQ(decoder::byteAt(stream.nextFrame(), 3), 0xB2);
    EXPECT_EQ(decoder::byteAt(stream.nextFrame(), 3), 0xB2) << "held until released";
    stream.setCheckButton(false);
    EXPECT_EQ(decoder::byteAt(stream.nextFrame(), 3), 0x32);
    stream.setBatteryReading(500);
    EXPECT_EQ(decoder::byteAt(stream.nextFrame(), 3), 0x7F);
    stream.setBatteryReading(-3);
    EXPECT_EQ(decoder::byteAt(stream.nextFrame(), 3), 0x00);
}

// The battery drains with stream time, whatever the frame rate.
TEST(SynthFrameStream, BatteryDrainsWithStreamTime)
{
    // One frame is ten seconds at one sample a second; 360 readings an hour is
    // one reading a frame.
    FrameStream slow(gaitAt(1.0), synth::typicalCalibration(), PyramidOrientation::down);
    slow.setBatteryReading(5);
    slow.setBatteryDrain(360);
    for (int expected : {5, 4, 3, 2, 1, 0, 0, 0})
        EXPECT_EQ(decoder::byteAt(slow.nextFrame(), 3), expected);

    // At 100 samples a second: 3600 an hour is one a second, ten frames.
    FrameStream fast(gaitAt(0.01), synth::typicalCalibration(), PyramidOrientation::down);
    fast.setBatteryReading(50);
    fast.setBatteryDrain(3600);
    for (int i = 0; i < 15; ++i)
        fast.nextFrame();
    EXPECT_EQ(fast.batteryReading(), 49) << "48.5 left, shown rounded up";
    for (int i = 0; i < 10; ++i)
        fast.nextFrame();
    EXPECT_EQ(fast.batteryReading(), 48);
}

TEST(SynthFrameStream, TemperatureAndGyroscopeRest)
{
    FrameStream stream(gaitAt(0.01), synth::typicalCalibration(), PyramidOrientation::up);
    stream.client().stand();
    stream.setTemperature(30.25);
    stream.setGyroRest(300);
    const std::string f = stream.nextFrame();
    EXPECT_EQ(decoder::byteAt(f, 4), 121);
    EXPECT_EQ(decoder::byteAt(f, 50) * 256 + decoder::byteAt(f, 51), 300);
}

// What a correct decoder reads from the frames is what the client did: every
// sample within half a count, the gyroscope within half a count of the mean
// rate of the frame's samples.
TEST(SynthFrameStream, FramesDecodeToTheClientsLoads)
{
    for (PyramidOrientation o : {PyramidOrientation::up, PyramidOrientation::down}) {
        Gait g = gaitAt(0.01);
        g.side = synth::Side::left;
        g.alignment = {1, -1};
        g.pyramidTurnDeg = 20;
        synth::Calibration cal = synth::typicalCalibration();
        cal.skew = 0.05;
        cal.angleCorrectionDeg = 4;
        cal.axCorrection = 1.5;
        FrameStream stream(g, cal, o);
        stream.setGyroRest(-40);
        stream.client().walk();
        for (int i = 0; i < 60; ++i) {
            const std::string f = stream.nextFrame();
            EXPECT_FALSE(stream.lastFrameClipped());
            const synth::FrameCounts counts = decoder::unpack(f);
            EXPECT_EQ(counts, stream.lastCounts());
            double meanRate = 0;
            for (std::size_t k = 0; k < 10; ++k) {
                const auto& want = stream.lastLoads()[k];
                const decoder::Calibrated got = decoder::calibrate(counts[k], cal, o);
                EXPECT_NEAR(got.lr, want.lrNm, 0.04);
                EXPECT_NEAR(got.ap, want.apNm, 0.06);
                EXPECT_NEAR(got.ax, want.axialKg, 0.07);
                meanRate += want.gyroDegPerSec / 10;
            }
            EXPECT_NEAR(decoder::gyroRate(f, -40, o), meanRate, 0.012);
        }
    }
}

// The typical calibration carries a walk of 150 kg without clipping; a heavier
// client is clipped, and the stream says so.
TEST(SynthFrameStream, ClippingIsReported)
{
    for (double weight : {150.0, 260.0}) {
        Gait g = gaitAt(0.01);
        g.bodyWeightKg = weight;
        FrameStream stream(g, synth::typicalCalibration(), PyramidOrientation::down);
        stream.client().walk();
        bool clipped = false;
        for (int i = 0; i < 45; ++i) {
            stream.nextFrame();
            clipped = clipped || stream.lastFrameClipped();
            for (const auto& c : stream.lastCounts()) {
                EXPECT_GE(std::min({c.lr, c.ap, c.ax}), 0);
                EXPECT_LE(std::max({c.lr, c.ap, c.ax}), 4095);
            }
        }
        EXPECT_EQ(clipped, weight > 150) << weight;
    }
}

} // namespace
