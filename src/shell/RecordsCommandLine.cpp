#include "shell/RecordsCommandLine.h"

#include <cmath>

#include "shell/GlobalsHelpers.h"
#include "shell/Numbers.h"

namespace Globals {

namespace {

// Field `n` (from 1) of the text split at every "/"; empty when missing.
std::string_view field(std::string_view text, int n)
{
    size_t start = 0;
    for (int i = 1; i < n; ++i) {
        const size_t slash = text.find('/', start);
        if (slash == std::string_view::npos)
            return {};
        start = slash + 1;
    }
    const size_t end = text.find('/', start);
    return text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

// A number too large to convert ("1e308" inches) is taken as no number.
double finiteOrZero(double x)
{
    return std::isfinite(x) ? x : 0.0;
}

} // namespace

std::string commandLineText(std::string_view program, const std::vector<std::string>& arguments)
{
    const size_t slash = program.rfind('/');
    std::string text(slash == std::string_view::npos ? program : program.substr(slash + 1));
    for (const std::string& a : arguments) {
        text += ' ';
        text += a;
    }
    return text;
}

void applyRecordsCommandLine(std::string_view commandLine, ClientFields& fields)
{
    // 1: the prescription number follows the field's first blank.
    std::string_view first = field(commandLine, 1);
    if (const size_t blank = first.find(' '); blank != std::string_view::npos)
        first = first.substr(blank + 1);
    fields.prescriptionID = ValInt(first);

    fields.id = std::string(field(commandLine, 2));

    const std::string_view level = field(commandLine, 3);
    if (equalsIgnoringCase(level, "TT"))
        fields.amplevel = amputationlevel::transtibial;
    else if (equalsIgnoringCase(level, "TF"))
        fields.amplevel = amputationlevel::transfemoral;

    fields.ampside = equalsIgnoringCase(field(commandLine, 4), "L") ? amputationside::left : amputationside::right;

    fields.bodywt = finiteOrZero(Val(field(commandLine, 5)) / 2.2);

    const std::string_view orientation = field(commandLine, 6);
    if (equalsIgnoringCase(orientation, "U"))
        fields.Porientation = pyramidorientation::up;
    else if (equalsIgnoringCase(orientation, "D"))
        fields.Porientation = pyramidorientation::down;

    fields.sensorHt = finiteOrZero(Val(field(commandLine, 7)) * 2.54);
}

bool takeOverCommandLine(std::string_view commandLine, std::string& setupStr, ClientFields& fields)
{
    if (equalsIgnoringCase(commandLine, setupStr))
        return false;
    applyRecordsCommandLine(commandLine, fields);
    setupStr.clear();
    return true;
}

} // namespace Globals
