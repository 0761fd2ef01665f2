#pragma once
// Reading and writing document files (.docx, .odt). Writers replace the
// target through a temporary file and a rename; readers throw OfficeError on
// anything that is not such a document.

#include "platform/office/document.h"

#include <QString>

namespace vx::office {

enum class DocumentFormat { Docx, Odt };

DocumentFormat documentFormatForName(const QString& path);   // throws for other names

void writeDocx(const Document& doc, const QString& path);
void writeOdt(const Document& doc, const QString& path);
void saveDocument(const Document& doc, const QString& path);  // by the name's extension

// Paragraphs (text, bold, line and page breaks, pictures), tables with their
// cell texts and column widths, and the page margins.
Document readDocx(const QString& path);
Document readOdt(const QString& path);
Document loadDocument(const QString& path);  // by the file's contents

}  // namespace vx::office
