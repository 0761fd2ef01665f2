#pragma once
// What .ods and .odt share: namespaces, text with ODF's white-space rules,
// the manifest, and length units.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <pugixml.hpp>

namespace vx::office::odf {

// Declares every namespace the writers use on a root element.
void declareNamespaces(pugi::xml_node root);

// Starts an ODF part in an empty document: declaration and root element
// with every namespace declared; returns the root.
pugi::xml_node beginPart(pugi::xml_document& doc, const char* rootName);

// Appends text to a text:p or text:span: runs of blanks become text:s,
// tabs text:tab, LF text:line-break (ODF collapses plain white space).
void appendText(pugi::xml_node parent, const QString& text);

// The text of a paragraph-like element: text:s, text:tab, text:line-break,
// spans and links included.
QString readText(const pugi::xml_node& paragraph);
// The paragraphs of an element (a cell, an annotation) joined by LF.
QString readParagraphs(const pugi::xml_node& parent);

// META-INF/manifest.xml for these (path, media type) entries.
QByteArray manifest(const QString& packageMediaType, const QList<QPair<QString, QString>>& entries);

// "2.5cm", "10mm", "1in", "12pt", "96px" -> millimetres (0 when unreadable).
double lengthToMm(const QString& length);
QString mm(double value);   // "12.345mm"

}  // namespace vx::office::odf
