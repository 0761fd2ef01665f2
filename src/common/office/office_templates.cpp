#include "common/office/office_templates.h"

#include "platform/office/document_io.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vx::common {

using vx::office::OfficeError;

namespace {

QString readSource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw OfficeError(QStringLiteral("The template source \"%1\" cannot be read: %2").arg(path, f.errorString()));
    return QString::fromUtf8(f.readAll());
}

OfficeError lineError(const QString& source, int line, const QString& what)
{
    return OfficeError(QStringLiteral("%1, line %2: %3").arg(source).arg(line).arg(what));
}

int columnIndex(const QString& letters)
{
    int row = 0, col = -1;
    vx::office::parseCellReference(letters + QStringLiteral("1"), &row, &col);
    return col;
}

}  // namespace

vx::office::Workbook workbookFromSource(const QString& text, const QString& sourceName)
{
    using namespace vx::office;
    static const QRegularExpression cellRe(QStringLiteral("^([A-Za-z]+[0-9]+)\\s*([:=])\\s?(.*)$"));
    Workbook book;
    Sheet* sheet = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        try {
            if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
                sheet = &book.appendSheet(trimmed.mid(1, trimmed.size() - 2));
                continue;
            }
            if (!sheet)
                throw lineError(sourceName, n + 1, QStringLiteral("a cell before the first [sheet]"));
            if (auto m = cellRe.match(line); m.hasMatch()) {
                int row = 0, col = 0;
                if (!parseCellReference(m.captured(1), &row, &col))
                    throw lineError(sourceName, n + 1, QStringLiteral("bad cell ") + m.captured(1));
                if (m.captured(2) == QLatin1String("="))
                    sheet->setValue(row, col, vx::vb::Val(m.captured(3)));
                else
                    sheet->setValue(row, col, m.captured(3));
                continue;
            }
            if (!trimmed.startsWith(QLatin1Char('@')))
                throw lineError(sourceName, n + 1, QStringLiteral("neither a cell nor a directive"));
            const QStringList parts = trimmed.mid(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString what = parts.value(0).toLower();
            if (what == QLatin1String("width") && parts.size() == 3 && columnIndex(parts[1]) >= 0) {
                sheet->setColumnWidth(columnIndex(parts[1]), vx::vb::Val(parts[2]));
                continue;
            }
            if (what == QLatin1String("height") && parts.size() == 3 && vx::vb::Val(parts[1]) >= 1) {
                sheet->setRowHeight(int(vx::vb::Val(parts[1])) - 1, vx::vb::Val(parts[2]));
                continue;
            }
            CellRange range;
            const QStringList ends = parts.value(1).split(QLatin1Char(':'));
            if (ends.isEmpty() || !parseCellReference(ends.value(0), &range.firstRow, &range.firstColumn)
                || !parseCellReference(ends.value(ends.size() - 1), &range.lastRow, &range.lastColumn)
                || range.lastRow < range.firstRow || range.lastColumn < range.firstColumn)
                throw lineError(sourceName, n + 1, QStringLiteral("bad directive or range"));
            if (what == QLatin1String("merge")) {
                sheet->merge(range);
                continue;
            }
            for (int r = range.firstRow; r <= range.lastRow; ++r)
                for (int c = range.firstColumn; c <= range.lastColumn; ++c) {
                    CellFormat& f = sheet->cell(r, c).format;
                    if (what == QLatin1String("bold"))
                        f.bold = true;
                    else if (what == QLatin1String("border"))
                        f.border = true;
                    else if (what == QLatin1String("center"))
                        f.hAlign = HAlign::Center;
                    else if (what == QLatin1String("right"))
                        f.hAlign = HAlign::Right;
                    else if (what == QLatin1String("wrap"))
                        f.wrap = true;
                    else if (what == QLatin1String("format") && parts.size() >= 3)
                        f.numberFormat = parts.mid(2).join(QLatin1Char(' '));
                    else
                        throw lineError(sourceName, n + 1, QStringLiteral("unknown directive @") + what);
                }
        } catch (const OfficeError& e) {
            if (e.text().startsWith(sourceName))
                throw;
            throw lineError(sourceName, n + 1, e.text());
        }
    }
    if (book.sheetCount() == 0)
        throw OfficeError(QStringLiteral("%1: no [sheet]").arg(sourceName));
    return book;
}

vx::office::Document documentFromSource(const QString& text, const QString& sourceName)
{
    using namespace vx::office;
    static const QRegularExpression markRe(QStringLiteral("^\\[(b|center|right|size ([0-9.]+))\\]"));
    static const QRegularExpression marginsRe(QStringLiteral("^\\[margins ([0-9.]+) ([0-9.]+) ([0-9.]+) ([0-9.]+)\\]$"));
    std::vector<DocBlock> blocks;
    PageMargins margins;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (n == lines.size() - 1 && line.isEmpty())
            break;   // the line end of the last line
        if (auto m = marginsRe.match(line); m.hasMatch()) {
            margins = {vx::vb::Val(m.captured(1)), vx::vb::Val(m.captured(2)), vx::vb::Val(m.captured(3)),
                       vx::vb::Val(m.captured(4))};
            continue;
        }
        if (line == QLatin1String("[pagebreak]")) {
            if (blocks.empty())
                blocks.emplace_back(Paragraph());
            ParagraphItem br;
            br.kind = ParagraphItem::PageBreak;
            std::get<Paragraph>(blocks.back()).items.push_back(br);
            continue;
        }
        Paragraph p;
        bool bold = false;
        double size = 0;
        for (auto m = markRe.match(line); m.hasMatch(); m = markRe.match(line)) {
            const QString mark = m.captured(1);
            if (mark == QLatin1String("b"))
                bold = true;
            else if (mark == QLatin1String("center"))
                p.align = ParagraphAlign::Center;
            else if (mark == QLatin1String("right"))
                p.align = ParagraphAlign::Right;
            else
                size = vx::vb::Val(m.captured(2));
            line = line.mid(m.capturedLength());
        }
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')) && !line.startsWith(QLatin1String("[[")))
            throw lineError(sourceName, n + 1, QStringLiteral("unknown mark ") + line.left(line.indexOf(QLatin1Char(']')) + 1));
        p.addText(line, bold, size);
        blocks.emplace_back(std::move(p));
    }
    return Document::fromBlocks(std::move(blocks), margins);
}

const QStringList& documentTemplateNames()
{
    static const QStringList names{QStringLiteral("Offers"),        QStringLiteral("OffersEnd"),
                                   QStringLiteral("OffersComp"),    QStringLiteral("OffersCompEnd"),
                                   QStringLiteral("Scheme"),        QStringLiteral("SchemeEnd")};
    return names;
}

QStringList InstallOfficeTemplates(const QString& sourcesFolder, const QString& configFolder, bool replace)
{
    const QDir src(sourcesFolder), dst(configFolder);
    if (!QDir().mkpath(configFolder))
        throw OfficeError(QStringLiteral("The folder \"%1\" cannot be created").arg(configFolder));
    QStringList written;
    auto wanted = [&](const QString& file) { return replace || !QFileInfo::exists(dst.filePath(file)); };

    if (wanted(QStringLiteral("Reports.xlsx")) || wanted(QStringLiteral("Reports.ods"))) {
        const QString source = src.filePath(QStringLiteral("Reports.sheets"));
        const vx::office::Workbook book = workbookFromSource(readSource(source), source);
        for (const QString& file : {QStringLiteral("Reports.xlsx"), QStringLiteral("Reports.ods")})
            if (wanted(file)) {
                vx::office::saveWorkbook(book, dst.filePath(file));
                written << dst.filePath(file);
            }
    }
    for (const QString& name : documentTemplateNames()) {
        const QString docx = name + QStringLiteral(".docx"), odt = name + QStringLiteral(".odt");
        if (!wanted(docx) && !wanted(odt))
            continue;
        const QString source = src.filePath(name + QStringLiteral(".txt"));
        const vx::office::Document doc = documentFromSource(readSource(source), source);
        for (const QString& file : {docx, odt})
            if (wanted(file)) {
                vx::office::saveDocument(doc, dst.filePath(file));
                written << dst.filePath(file);
            }
    }
    return written;
}

}  // namespace vx::common
