#include "drawing/SansMeasure.h"

#include <array>
#include <cstdint>

namespace Drawing {

namespace {

// The family's design units to the em, its rise above the baseline and its
// fall below it.
constexpr double kUnitsPerEm = 2048;
constexpr double kAscent = 1901;
constexpr double kDescent = 483;
// Lines of a wrapped text, as the painter lays them out, stand as far apart
// as the rise and fall together.
constexpr double kSpacing = kAscent + kDescent;
// The widest character of the family, for any character outside ASCII.
constexpr double kWidest = 2048;
// Bold characters of the family stand about this much wider.
constexpr double kBoldWidening = 1.12;

// The advance of each printable ASCII character, from the blank to the tilde.
constexpr std::array<std::uint16_t, 95> kAdvance = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

class SansMeasure final : public TextMeasure {
public:
    double width(const Text& font, std::string_view line) const override
    {
        double units = 0;
        for (const char c : line) {
            if (continuation(c))
                continue;
            const auto code = static_cast<unsigned char>(c);
            units += code >= 32 && code < 127 ? kAdvance[code - 32] : kWidest;
        }
        if (font.weight > kNormal)
            units *= kBoldWidening;
        return units * em(font);
    }
    LineMetrics lines(const Text& font) const override
    {
        const double e = em(font);
        return {kAscent * e, kDescent * e, kSpacing * e};
    }

private:
    // One design unit at the text's size (its size is at least 1, as the painter sets it).
    static double em(const Text& font) { return (font.size < 1 ? 1 : font.size) / kUnitsPerEm; }
};

} // namespace

const TextMeasure& sansMeasure()
{
    static const SansMeasure measure;
    return measure;
}

} // namespace Drawing
