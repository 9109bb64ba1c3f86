#pragma once
// Texts measured without a painter, as the painter sets them in the family
// every drawing uses (kSans): a drawing that must place a text where it
// keeps clear of others (a graph's names on a narrow page) knows its width
// and height before it is drawn. The family is fixed so that a text fits the
// same everywhere; its advances and its ascent and descent are kept here at
// its design size and scaled to a text's size.
//
// A character outside ASCII is taken as wide as the family's widest, so a
// text is never set narrower than it stands; a bold text as bold text of
// the family stands, a little wider.

#include "drawing/TextLines.h"

namespace Drawing {

const TextMeasure& sansMeasure();

} // namespace Drawing
