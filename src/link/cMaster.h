#pragma once
// The master unit's state as the core sees it: the stream (sample time, start,
// rate, streaming flag) and the battery. The serial exchanges that change it
// belong to the application's link.

#include <cstdint>
#include <optional>
#include <string>

#include "shell/GlobalsEnums.h"

class cMaster {
public:
    // The model before a unit has identified itself; it counts as the first.
    static constexpr int64_t kNotIdentified = 0;
    // The second model has its own battery scale and takes a text into the
    // sensor unit in one bulk write; the first writes it a byte at a time.
    static constexpr int64_t kSecondModel = 2;
    // The battery's warning stages, from none to exhausted.
    static constexpr int64_t kBatteryFine = 0;
    static constexpr int64_t kBatteryLow = 1;
    static constexpr int64_t kBatteryVeryLow = 2;
    static constexpr int64_t kBatteryExhausted = 3;

    int64_t mversion = kNotIdentified; // model of the master unit
    std::string id;          // its identity ("U"), or the port's name for a version-1 unit
    std::string firmware;    // the firmware line of its last banner
    double sampleTime = 0;   // seconds between samples; 0 until a rate was set
    int64_t goTime = 0;      // ticks (1/60 s) when the stream started
    double dataRate = 0;     // samples per second since the stream started
    int64_t lastSwitch = 0;  // ticks of the last frame with the Check button pressed
    bool streaming = false;
    bool laserpowered = false;

    // Battery.
    int64_t battReading = 0;      // raw reading; on model 2 already offset by 128
    double batteryvoltage = 0;
    double batterylevel = 0;      // 0 empty to 1 full
    int64_t batteryWarnState = kBatteryFine; // the highest stage announced

    bool isStreaming() const { return streaming; }
    bool isSecondModel() const { return mversion == kSecondModel; }

    // The sample time of a rate code; an unknown code leaves it unchanged and answers false.
    bool setSampleRate(Globals::rate code);

    // Averages a battery reading from the stream (status byte mod 128) into the
    // state and answers the warning stage newly reached (low to exhausted), if
    // any. The caller announces it; when exhausted it powers the master unit
    // off first.
    std::optional<int64_t> agebattery(int64_t reading, Globals::batterytype type);
    // Takes a reading answered to "B" (the number in the reply), without averaging or warning.
    void setBatteryReading(double replyNumber, Globals::batterytype type);
    void clearBattery() { batterylevel = 0; }
    double getBatteryLevel() const { return batterylevel; }

    // Conversions from a raw reading to volts, and from volts to a level 0 to 1.
    double toVolts(double reading) const;
    double toLevel(double volts, Globals::batterytype type) const;
    // The warning stage of a level: above 0.4 none, above 0.2 low, above 0 very low, else exhausted.
    static int64_t stageOf(double level);
};
