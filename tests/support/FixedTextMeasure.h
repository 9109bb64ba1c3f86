#pragma once
// Texts measured without a font, so that a test can count the lines it
// expects: every character (a UTF-8 sequence) 0.6 of the text size wide; an
// ascent of 0.9, a descent of 0.3 and lines 1.2 of the size apart (at size
// 10: 6 a character, lines 12 apart, 9 above and 3 below the baseline).
#include <string_view>

#include "drawing/TextLines.h"

class FixedTextMeasure final : public Drawing::TextMeasure {
public:
    static double characters(std::string_view line)
    {
        double n = 0;
        for (char c : line)
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
                ++n;
        return n;
    }
    double width(const Drawing::Text& font, std::string_view line) const override
    {
        return 0.6 * font.size * characters(line);
    }
    Drawing::LineMetrics lines(const Drawing::Text& font) const override
    {
        return {0.9 * font.size, 0.3 * font.size, 1.2 * font.size};
    }
};
