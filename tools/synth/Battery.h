#pragma once
// The battery reading of the master unit, as it reports it in bits 0 to 6 of
// every frame's status byte, for a charge level.
//
// The application turns a reading r into a level 0 (empty) to 1 (full):
//   master model 1: volts = 3 r / 170 + 3,          level = volts - 3.5
//   master model 2: volts = (r + 128) * 3.3 / 255,  level = (volts - 2.1) / 0.65
//                   for NiMH cells, / 0.9 for alkaline cells
// and warns below 0.4, 0.2 and at 0 (where it powers the master unit off).
// So on model 1 a reading of about 28 is empty and 85 full; on model 2 about
// 34 is empty and 85 (NiMH) or 104 (alkaline) full.

namespace synth {

enum class BatteryType { nimh = 0, alkaline = 1 };

// The reading (0 to 127) that the application reads as the nearest level to
// `level` (clamped to 0..1), for a master unit of the given model (2, or any
// other value for model 1) and battery type.
int batteryReadingFor(double level, int masterModel, BatteryType type);

} // namespace synth
