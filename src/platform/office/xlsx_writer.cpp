/*
 * Turns a Workbook into an xlsx package through libxlsxwriter. writeXlsx fixes the thread's number
 * form and has a one-use XlsxWriter fill a temporary path, which replaces the target after write
 * returns. Sheets are added in index order; within one, widths, heights and merges come first,
 * then cells with their comments, then pictures. Numbers whose 16-digit text would not read back
 * equal are noted on the way. Once the library has closed the file, the package is reread and
 * those values are replaced.
 */
#include "platform/office/workbook_io.h"

#include "platform/office/office_error.h"
#include "platform/office/xml_util.h"
#include "platform/office/zip_package.h"
#include "platform/files/atomic_file.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLocale>
#include <cerrno>
#include <cstdio>
#include <list>
#include <vector>
#include <xlsxwriter.h>

namespace vx::office {
namespace {

constexpr double kPixelsPerPoint = 96.0 / 72.0;
constexpr int kMaxCellText = 32767;  // the spreadsheet limit of one cell

// The text a number cell must hold to read back as the number, when the one
// the library writes does not: it keeps 16 significant digits (a number's
// 17th is lost, the largest ones overflow). Empty when the library's text
// serves.
QByteArray fullNumberText(double v)
{
    // 0.1 prints as 0.1, reads back equal and gives an empty result. 0.1 + 0.2 prints as 0.3,
    // which is another double, so 0.30000000000000004 is returned. The largest double rounds up to
    // 1.797693134862316E+308, which overflows and clears ok.
    char written[64];
    std::snprintf(written, sizeof written, "%.16G", v);
    bool ok = false;
    if (QByteArray(written).toDouble(&ok) == v && ok)
        return QByteArray();
    return QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
}

// The sheet part with each listed number cell's value replaced.
QByteArray withFullNumbers(const QByteArray& part, const QHash<QByteArray, QByteArray>& numbers, const QString& name)
{
    // The extra flags keep the part's own XML declaration and its whitespace-only text, both of
    // which the default flags drop.
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(part.constData(), size_t(part.size()),
                                                     pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata);
    if (!r)
        throw OfficeError(QStringLiteral("%1 cannot be completed: %2").arg(name, QString::fromUtf8(r.description())));
    // Cells are matched by their r attribute, and the text of the v child alone is changed, so
    // style and type attributes stay as the library wrote them.
    for (pugi::xml_node row : doc.document_element().child("sheetData").children("row"))
        for (pugi::xml_node c : row.children("c"))
            if (const auto it = numbers.constFind(QByteArray(c.attribute("r").value())); it != numbers.constEnd())
                c.child("v").text().set(it->constData());
    return xml::serialize(doc);
}

// One object serves one save: the library's workbook, its formats and the lent buffers all belong
// to a single write call. The book is held by reference and must outlive the object.
class XlsxWriter {
public:
    XlsxWriter(const Workbook& book, const QString& path) : m_book(book), m_path(path) {}
    ~XlsxWriter()
    {
        // Only reached without close() after an error: drop the half-built
        // workbook without writing it.
        if (m_wb)
            lxw_workbook_free(m_wb);
    }

    void write()
    {
        if (m_book.sheetCount() == 0)
            throw OfficeError(QStringLiteral("A workbook without sheets cannot be saved"));
        const QByteArray file = QFile::encodeName(m_path);
        lxw_workbook_options opts{};
        // In constant memory mode the library flushes a row once a later one begins. Here merges
        // are written before the cells, which then go back to earlier rows, so the sheets must
        // stay in memory.
        opts.constant_memory = LXW_FALSE;
        m_wb = workbook_new_opt(file.constData(), &opts);
        if (!m_wb)
            throw OfficeError(QStringLiteral("The file \"%1\" cannot be created").arg(m_path));
        // Without a creation time the library stamps the file with the current one.
        if (m_book.created.isValid()) {
            lxw_doc_properties properties{};
            properties.created = time_t(m_book.created.toSecsSinceEpoch());
            workbook_set_properties(m_wb, &properties);
        }
        // Sized before any cell is written, because writeValue indexes it with m_sheetIndex.
        m_fullNumbers.resize(size_t(m_book.sheetCount()));
        for (int i = 0; i < m_book.sheetCount(); ++i) {
            m_sheetIndex = size_t(i);
            writeSheet(m_book.sheet(i));
        }
        // workbook_close frees the workbook even when it fails. Clearing m_wb first keeps the
        // destructor from freeing it a second time.
        lxw_workbook* wb = m_wb;
        m_wb = nullptr;
        // Zeroed so that an older error is not taken for one of this close, and read straight
        // afterwards, before another call can change it.
        errno = 0;
        lxw_error err = workbook_close(wb);
        // The library writes the file itself: the system's error is the
        // only word of a disk that filled.
        const int systemError = errno;
        if (err != LXW_NO_ERROR)
            throw OfficeError(QStringLiteral("The file \"%1\" cannot be written: %2")
                                  .arg(m_path, QString::fromUtf8(lxw_strerror(err))),
                              vx::files::isNoRoomError(systemError));
        // The package exists on disk only after the close, so the numbers cannot be completed
        // earlier.
        completeNumbers();
    }

private:
    // Turns a library error into an exception that names the sheet and the place. The throw leaves
    // write early, and the destructor then frees the workbook.
    void check(lxw_error err, const Sheet& sheet, const QString& what)
    {
        if (err != LXW_NO_ERROR)
            throw OfficeError(QStringLiteral("Sheet \"%1\", %2: %3")
                                  .arg(sheet.name(), what, QString::fromUtf8(lxw_strerror(err))));
    }

    // Equal cell formats share one library format, found by a linear search over those made so
    // far. Null stands for the default format. The pointers belong to the workbook and end with
    // its close.
    lxw_format* format(const CellFormat& f)
    {
        if (f.isDefault())
            return nullptr;
        for (auto& [key, fmt] : m_formats)
            if (key == f)
                return fmt;
        lxw_format* fmt = workbook_add_format(m_wb);
        if (f.bold)
            format_set_bold(fmt);
        if (f.border)
            format_set_border(fmt, LXW_BORDER_THIN);
        if (f.wrap)
            format_set_text_wrap(fmt);
        switch (f.hAlign) {
        case HAlign::Left: format_set_align(fmt, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(fmt, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(fmt, LXW_ALIGN_RIGHT); break;
        // General here and Bottom below are the spreadsheet's own defaults and need no call.
        case HAlign::General: break;
        }
        switch (f.vAlign) {
        case VAlign::Top: format_set_align(fmt, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Center: format_set_align(fmt, LXW_ALIGN_VERTICAL_CENTER); break;
        case VAlign::Bottom: break;
        }
        if (!f.numberFormat.isEmpty())
            format_set_num_format(fmt, keep(f.numberFormat.toUtf8()));
        m_formats.emplace_back(f, fmt);
        return fmt;
    }

    // A date is stored as a serial number and would show as one without a number format. Going
    // through format() lets all dates without a format share one entry.
    lxw_format* dateFormat()
    {
        CellFormat f;
        f.numberFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
        return format(f);
    }

    // libxlsxwriter keeps pointers to option strings and image buffers until close.
    const char* keep(const QByteArray& bytes)
    {
        // The stored copy shares its bytes with the caller's array and holds them after that array
        // is gone, so the returned pointer outlives the call.
        m_kept.push_back(bytes);
        return m_kept.back().constData();
    }

    // Chooses the library call by the variant's type; row and col count from zero. Types without a
    // case of their own are written as their text.
    void writeValue(lxw_worksheet* ws, const Sheet& sheet, int row, int col, const Cell& c)
    {
        lxw_format* fmt = format(c.format);
        const QVariant& v = c.value;
        const QString where = cellReference(row, col);
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            // An empty cell matters only for its look, such as a border, so one without a format
            // is left out.
            if (fmt)
                check(worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(col), fmt), sheet, where);
            return;
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short: {
            const double d = v.toDouble();
            check(worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), d, fmt), sheet, where);
            // The key must have the form of the part's r attribute, B3 for row 2 and column 1, or
            // withFullNumbers will not find the cell.
            if (QByteArray full = fullNumberText(d); !full.isEmpty())
                m_fullNumbers[m_sheetIndex].insert(where.toLatin1(), full);
            return;
        }
        case QMetaType::Bool:
            check(worksheet_write_boolean(ws, lxw_row_t(row), lxw_col_t(col), v.toBool(), fmt), sheet, where);
            return;
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A plain date converts to midnight. Seconds carry the milliseconds as a fraction: 5 s
            // and 250 ms become 5.25.
            QDateTime dt = v.toDateTime();
            lxw_datetime d{dt.date().year(), dt.date().month(), dt.date().day(),
                           dt.time().hour(), dt.time().minute(), dt.time().second() + dt.time().msec() / 1000.0};
            check(worksheet_write_datetime(ws, lxw_row_t(row), lxw_col_t(col), &d, fmt ? fmt : dateFormat()),
                  sheet, where);
            return;
        }
        default: {
            const QString text = v.toString();
            // The length counts UTF-16 units, so a character outside the basic plane takes two.
            if (text.size() > kMaxCellText)
                throw OfficeError(QStringLiteral("Sheet \"%1\", %2: a cell holds at most %3 characters")
                                      .arg(sheet.name(), where).arg(kMaxCellText));
            const QByteArray utf8 = text.toUtf8();
            check(worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), utf8.constData(), fmt), sheet, where);
        }
        }
    }

    void writeSheet(const Sheet& sheet)
    {
        // The library returns null for a name it refuses, such as a duplicate or one longer than
        // 31 characters.
        lxw_worksheet* ws = workbook_add_worksheet(m_wb, keep(sheet.name().toUtf8()));
        if (!ws)
            throw OfficeError(QStringLiteral("The sheet \"%1\" cannot be added").arg(sheet.name()));
        // The library counts columns and rows from zero and the messages from one: column 0 is
        // reported as "column 1".
        for (const auto& [col, w] : sheet.writtenWidths())
            check(worksheet_set_column(ws, lxw_col_t(col), lxw_col_t(col), w, nullptr), sheet,
                  QStringLiteral("column %1").arg(col + 1));
        for (const auto& [row, height] : sheet.rowHeights())
            check(worksheet_set_row(ws, lxw_row_t(row), height, nullptr), sheet,
                  QStringLiteral("row %1").arg(row + 1));
        // Merging writes the empty text to the first cell and blanks to the rest. The cell loop
        // must follow, so that the real value lands on top; the other way round, a formatted first
        // cell would lose its value.
        for (const CellRange& m : sheet.merges()) {
            const Cell* first = sheet.findCell(m.firstRow, m.firstColumn);
            lxw_format* fmt = first ? format(first->format) : nullptr;
            check(worksheet_merge_range(ws, lxw_row_t(m.firstRow), lxw_col_t(m.firstColumn), lxw_row_t(m.lastRow),
                                        lxw_col_t(m.lastColumn), "", fmt),
                  sheet, QStringLiteral("merged range"));
        }
        for (const auto& [key, c] : sheet.cells()) {
            writeValue(ws, sheet, key.first, key.second, c);
            if (c.hasComment) {
                lxw_comment_options opt{};
                // Points become whole pixels, rounded by the added half: 60 pt gives 80.5, cut to
                // 80. The cap keeps the result within 16 bits. Without a height the option stays
                // zero and the library uses its default.
                if (c.commentHeight > 0)
                    opt.height = uint16_t(std::min(65535.0, c.commentHeight * kPixelsPerPoint + 0.5));
                // The library escapes control characters in cells but not in comments.
                const QByteArray text = xml::xmlSafe(c.comment).toUtf8();
                check(worksheet_write_comment_opt(ws, lxw_row_t(key.first), lxw_col_t(key.second), text.constData(),
                                                  &opt),
                      sheet, QStringLiteral("comment of %1").arg(cellReference(key.first, key.second)));
            }
        }
        for (const SheetPicture& p : sheet.pictures()) {
            // Decoded for its size and density alone; the PNG bytes themselves go into the package
            // unchanged.
            QImage img = QImage::fromData(p.png);
            if (img.isNull())
                throw OfficeError(QStringLiteral("Sheet \"%1\": a picture is no image").arg(sheet.name()));
            lxw_image_options opt{};
            // Dots per metre times 0.0254 gives dots per inch. A picture that states no density
            // counts as 96 dpi.
            double dpiX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() * 0.0254 : 96;
            double dpiY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() * 0.0254 : 96;
            // Shown size in 96-dpi pixels = native pixels * 96 / dpi * scale.
            double nativeW = img.width() * 96.0 / dpiX, nativeH = img.height() * 96.0 / dpiY;
            // 600 pixels at 300 dpi are natively 192 pixels wide; a wanted 25.4 mm is 96 pixels,
            // so the scale is 0.5. Each axis is scaled by itself, and a size of zero or less keeps
            // the native one.
            opt.x_scale = p.widthMm > 0 ? p.widthMm / 25.4 * 96.0 / nativeW : 1;
            opt.y_scale = p.heightMm > 0 ? p.heightMm / 25.4 * 96.0 / nativeH : 1;
            const char* buf = keep(p.png);
            check(worksheet_insert_image_buffer_opt(ws, lxw_row_t(p.row), lxw_col_t(p.column),
                                                    reinterpret_cast<const unsigned char*>(buf), size_t(p.png.size()),
                                                    &opt),
                  sheet, QStringLiteral("picture"));
        }
    }

    // The package rewritten with the number cells the library wrote short:
    // an export read back must give every stored number exactly.
    void completeNumbers()
    {
        // When no number was noted, the library's file stays as it is and the rewrite is spared.
        bool any = false;
        for (const auto& numbers : m_fullNumbers)
            any = any || !numbers.isEmpty();
        if (!any)
            return;
        // The inner scope closes the reader before save replaces the very file it has open.
        ZipWriter out;
        {
            const ZipReader in(m_path);
            // Parts keep their order, and those without noted numbers are copied unchanged. Part
            // names count sheets from one: index 0 is xl/worksheets/sheet1.xml.
            for (const QString& name : in.names()) {
                QByteArray data = in.read(name);
                for (size_t i = 0; i < m_fullNumbers.size(); ++i)
                    if (!m_fullNumbers[i].isEmpty() && name == QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1))
                        data = withFullNumbers(data, m_fullNumbers[i], name);
                out.add(name, data);
            }
        }
        out.save(m_path);
    }

    const Workbook& m_book;
    QString m_path;
    lxw_workbook* m_wb = nullptr;
    // Set by write before each sheet, so that writeValue knows which hash takes its numbers.
    size_t m_sheetIndex = 0;
    // Per sheet: cell reference -> the number's full text.
    std::vector<QHash<QByteArray, QByteArray>> m_fullNumbers;
    std::vector<std::pair<CellFormat, lxw_format*>> m_formats;
    // A list, because growing it never moves the arrays already held.
    std::list<QByteArray> m_kept;
};

}  // namespace

void writeXlsx(const Workbook& book, const QString& path)
{
    // The library prints margins, widths and heights with printf.
    const xml::CNumbers cNumbers;
    // The writer is a temporary of the lambda: its destructor has freed an unfinished workbook
    // before an error leaves the callback.
    writeAtomically(path, [&](const QString& tmp) { XlsxWriter(book, tmp).write(); });
}

}  // namespace vx::office
