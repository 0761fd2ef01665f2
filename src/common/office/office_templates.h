#pragma once
// The office templates are kept as text sources (data/templates) and built
// into files of both formats in the Config folder, where the report writers
// find them and where the user may edit them.
//
// Workbook source (Reports.sheets): "[name]" starts a sheet; "A1: text" puts
// a text, "A1= 12.5" a number; directives "@width A 20", "@height 3 24",
// "@bold A1:F1", "@border A1:F3", "@center A1:F1", "@right B2:B9",
// "@wrap A1:A9", "@merge A1:F1", "@format B2:B9 #,##0.00".
// Document source (Name.txt): one line, one paragraph; a line may begin with
// "[b]", "[center]", "[right]" or "[size N]"; "[pagebreak]" on a line of its
// own; "[margins L T R B]" in millimetres. Lines beginning with "#" are comments.

#include "platform/office/document.h"
#include "platform/office/workbook.h"

#include <QString>
#include <QStringList>

namespace vx::common {

// Throw vx::office::OfficeError naming the line of a bad source.
vx::office::Workbook workbookFromSource(const QString& text, const QString& sourceName);
vx::office::Document documentFromSource(const QString& text, const QString& sourceName);

// The document templates the report writers use.
const QStringList& documentTemplateNames();   // Offers, OffersEnd, OffersComp, OffersCompEnd, Scheme, SchemeEnd

// Writes Reports.xlsx/.ods and every document template as .docx/.odt into
// configFolder from the sources in sourcesFolder. Files already there are
// kept (the user may have edited them) unless replace is set. Returns the
// files written. Throws vx::office::OfficeError.
QStringList InstallOfficeTemplates(const QString& sourcesFolder, const QString& configFolder, bool replace = false);

// The sources built into the program.
inline constexpr const char* kTemplateSources = ":/templates";

}  // namespace vx::common
