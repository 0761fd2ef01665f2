#pragma once
// What the price list and the catalogue texts workbooks share: the lengths of
// the catalogue's text columns and the value forms both write and read.

#include <QString>
#include <QVariant>

namespace vx::catalogue::price_lists {

constexpr int kCommentLength = 50;
constexpr int kNameLength = 20;

// A stored value as the workbook shows it: Null as empty, a number as Str gives it.
QString valueText(const QVariant& v);

// Line ends as the catalogue keeps them (CR LF), whatever the file used.
QString catalogueLines(QString text);

}  // namespace vx::catalogue::price_lists
