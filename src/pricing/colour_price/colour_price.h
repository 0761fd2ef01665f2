#pragma once
// SearchColorPrice: the price a colour price text ("RAL9016=12.5",
// "RAL9016/MAT=14", one a line) gives for one colour[/sub-colour]. A line
// with the colour and the same sub-colour wins over every line with the
// colour only; among equals the first. -1 when no line gives a price (a
// price of 0 or not a number counts as none). The text is not changed.

#include <QString>

namespace vx::pricing {

double SearchColorPrice(const QString& colour, const QString& priceText);

}  // namespace vx::pricing
