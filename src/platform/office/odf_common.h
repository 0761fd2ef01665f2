#pragma once
// What .ods and .odt share: namespaces, text with ODF's white-space rules,
// the manifest, and length units.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <pugixml.hpp>

#include "platform/office/read_limits.h"

namespace vx::office::odf {

// Declares every namespace the writers use on a root element.
void declareNamespaces(pugi::xml_node root);

// Starts an ODF part in an empty document: declaration and root element
// with every namespace declared; returns the root.
pugi::xml_node beginPart(pugi::xml_document& doc, const char* rootName);

// Appends text to a text:p or text:span: runs of blanks become text:s,
// tabs text:tab, LF text:line-break (ODF collapses plain white space).
void appendText(pugi::xml_node parent, const QString& text);

// The blanks one file may write as counts (text:s text:c), all together:
// a count of two thousand million must not become that many blanks.
class BlankBudget {
public:
    void take(qint64 count);  // throws OfficeError past the limit
private:
    qint64 m_left = limits::kMaxCountedBlanks;
};
// The blanks a text:s stands for, taken from the budget.
int blankCount(const pugi::xml_node& s, BlankBudget& budget);

// The text of a paragraph-like element: text:s, text:tab, text:line-break,
// spans and links included, nested to any depth.
QString readText(const pugi::xml_node& paragraph, BlankBudget& budget);
// The paragraphs of an element (a cell, an annotation) joined by LF.
QString readParagraphs(const pugi::xml_node& parent, BlankBudget& budget);

// META-INF/manifest.xml for these (path, media type) entries.
QByteArray manifest(const QString& packageMediaType, const QList<QPair<QString, QString>>& entries);

// "2.5cm", "10mm", "1in", "12pt", "96px" -> millimetres (0 when unreadable).
double lengthToMm(const QString& length);
QString mm(double value);   // "12.345mm"

}  // namespace vx::office::odf
