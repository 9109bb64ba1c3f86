#pragma once
// The texts of a trial window's value labels, from the record's numbers, the
// display units and the user's decimal separator. A label whose text depends
// on the units keeps what it shows for a units setting other than imperial or
// metric: those functions then answer nothing.

#include <optional>
#include <string>
#include <string_view>

#include "shell/GlobalsEnums.h"

namespace TrialLabels {

// A moment in Nm for the extreme labels of the walking graphs: "+12.3 Nm", or
// in ft-lb: "+9.1 ft-lb".
std::optional<std::string> moment(double nm, Globals::myunits units, std::string_view decimalPoint);

// The largest axial force of the Standing tab. By the weight pop-up: 0 in
// weight units ("71.2 kg", "157 lb"), 1 as a share of body weight ("89%").
// A body weight that gives no finite share shows "--%".
std::optional<std::string> axial(double maxAxialKg, double bodyWeightKg, int weightChoice, Globals::myunits units,
                                 std::string_view decimalPoint);

// A bias preference of the standing target: "+1.2", no unit.
std::string bias(double value, std::string_view decimalPoint);

// The angle field beside the pyramid angle indicator: the trial's angle
// correction in degrees, "+2.5°"; nothing while the window shows no trial
// (or the angle is no number).
std::string angle(std::optional<double> degrees, std::string_view decimalPoint);

// The words above and below the anterior-posterior graph: "Toe" and "Heel"
// for a transtibial trial, "Extension" and "Flexion" for a transfemoral one;
// nothing for another level.
struct APWords {
    std::string top, bottom;
};
std::optional<APWords> apWords(Globals::amputationlevel level);

} // namespace TrialLabels
