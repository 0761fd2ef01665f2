#pragma once
// Office targets take either a whole package (a file beginning "PK") or the
// XML of its main part, put into an otherwise fixed package here: mutations
// of packed bytes mostly break the package's checksums, while the XML is
// where a reader's own work is.

#include "fuzz_support.h"
#include "platform/office/zip_package.h"

namespace vx::fuzz {

enum class OfficeKind { Xlsx, Ods, Docx, Odt };

inline QString officeFile(const QByteArray& input, OfficeKind kind, const QString& suffix)
{
    if (input.startsWith("PK"))
        return scratchFile(input, suffix);
    vx::office::ZipWriter zip;
    switch (kind) {
    case OfficeKind::Xlsx:
        zip.add(QStringLiteral("xl/workbook.xml"),
                R"(<workbook xmlns:r="r"><sheets><sheet name="S" sheetId="1" r:id="rId1"/></sheets></workbook>)", false);
        zip.add(QStringLiteral("xl/_rels/workbook.xml.rels"),
                R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
                R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/>)"
                R"(<Relationship Id="rId3" Type="x/styles" Target="styles.xml"/></Relationships>)", false);
        zip.add(QStringLiteral("xl/sharedStrings.xml"), R"(<sst><si><t>a</t></si><si><r><t>b</t></r></si></sst>)", false);
        zip.add(QStringLiteral("xl/styles.xml"),
                R"(<styleSheet><fonts><font/><font><b/></font></fonts><cellXfs><xf/><xf fontId="1" numFmtId="14"/></cellXfs></styleSheet>)",
                false);
        zip.add(QStringLiteral("xl/worksheets/sheet1.xml"), input, false);
        break;
    case OfficeKind::Ods:
        zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet", false);
        zip.add(QStringLiteral("content.xml"), input, false);
        break;
    case OfficeKind::Docx:
        zip.add(QStringLiteral("word/document.xml"), input, false);
        break;
    case OfficeKind::Odt:
        zip.add(QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text", false);
        zip.add(QStringLiteral("content.xml"), input, false);
        break;
    }
    return scratchFile(zip.bytes(), suffix);
}

}  // namespace vx::fuzz
