// Files another program wrote (openpyxl, odfpy) read through our readers, as
// an import meets them: values, dates, comments, repeated empty rows.
#include "support/independent_reader.h"
#include "platform/office/workbook_io.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx::office;

namespace {

// Cell addresses in the script count from one and the assertions below count from zero, so D3 is
// read back as value(2, 3) and B2 as value(1, 1). The C++ raw string passes \n through untouched,
// and Python turns it into the line break.
const char* kWriteXlsx = R"PY(
import sys, datetime, openpyxl
from openpyxl.comments import Comment
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Kits"
ws["A1"] = "K-1"
ws["B1"] = 2.5
ws["C1"] = 7
ws["A2"] = "two\nlines"
ws["A2"].comment = Comment("note 1\nnote 2", "someone")
ws["D3"] = datetime.datetime(2026, 12, 1, 9, 30)
ws["E4"] = True
ws["F5"] = "=1+2"
wb.create_sheet("Second")["B2"] = "x"
wb.save(sys.argv[1])
)PY";

// The first row is row 0, the single repeated row element stands for rows 1 to 3, and the
// commented cell follows two repeated blank columns, which puts it at (4, 2). The float cell
// stores 2.5 but shows 2,5, so a reader that took the shown text would be caught.
const char* kWriteOds = R"PY(
import sys
from odf.opendocument import OpenDocumentSpreadsheet
from odf.table import Table, TableRow, TableCell
from odf.text import P
from odf.office import Annotation
doc = OpenDocumentSpreadsheet()
t = Table(name="Kits")
r = TableRow()
c = TableCell(valuetype="string"); c.addElement(P(text="K-1")); r.addElement(c)
c = TableCell(valuetype="float", value="2.5"); c.addElement(P(text="2,5")); r.addElement(c)
t.addElement(r)
r = TableRow(numberrowsrepeated=3); r.addElement(TableCell(numbercolumnsrepeated=5)); t.addElement(r)
r = TableRow()
r.addElement(TableCell(numbercolumnsrepeated=2))
c = TableCell(valuetype="string")
a = Annotation(); a.addElement(P(text="note 1")); a.addElement(P(text="note 2")); c.addElement(a)
c.addElement(P(text="commented"))
r.addElement(c)
t.addElement(r)
doc.spreadsheet.addElement(t)
t2 = Table(name="Second"); r = TableRow(); c = TableCell(valuetype="string"); c.addElement(P(text="x")); r.addElement(c)
t2.addElement(r); doc.spreadsheet.addElement(t2)
doc.save(sys.argv[1])
)PY";

// Runs the script through -c, which makes path the script's sys.argv[1]. Blocks until Python ends;
// *error is set only when the result is false.
bool writeWith(const char* script, const QString& path, QString* error)
{
    QProcess p;
    p.start(vx::test::debianPython(), {QStringLiteral("-c"), QString::fromUtf8(script), path});
    // waitForFinished is false both after 60 seconds and when Python could not be started, and in
    // the second case the error text can be empty. The exit status is tested before the exit code
    // because the code means nothing after a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

TEST(ForeignFiles, AnXlsxFromAnotherWriterReadsWithValuesDatesAndComments)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kits.xlsx"));
    QString error;
    ASSERT_TRUE(writeWith(kWriteXlsx, path, &error)) << error.toStdString();
    const Workbook book = loadWorkbook(path);
    ASSERT_EQ(book.sheetCount(), 2);
    const Sheet& s = book.sheet(0);
    EXPECT_EQ(s.name(), QStringLiteral("Kits"));
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("K-1"));
    EXPECT_DOUBLE_EQ(s.value(0, 1).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(s.value(0, 2).toDouble(), 7);
    EXPECT_EQ(s.value(1, 0).toString(), QStringLiteral("two\nlines"));
    // Ends the test on a missing cell, since the next lines dereference the pointer.
    ASSERT_NE(s.findCell(1, 0), nullptr);
    EXPECT_TRUE(s.findCell(1, 0)->hasComment);
    EXPECT_EQ(s.findCell(1, 0)->comment, QStringLiteral("note 1\nnote 2"));
    EXPECT_EQ(s.value(2, 3).toDateTime(), QDateTime(QDate(2026, 12, 1), QTime(9, 30)));
    EXPECT_EQ(s.value(3, 4), QVariant(true));
    EXPECT_EQ(book.sheet(1).value(1, 1).toString(), QStringLiteral("x"));
}

TEST(ForeignFiles, AnOdsFromAnotherWriterReadsWithCommentsAfterRepeatedRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kits.ods"));
    QString error;
    ASSERT_TRUE(writeWith(kWriteOds, path, &error)) << error.toStdString();
    const Workbook book = loadWorkbook(path);
    ASSERT_EQ(book.sheetCount(), 2);
    const Sheet& s = book.sheet(0);
    EXPECT_EQ(s.value(0, 0).toString(), QStringLiteral("K-1"));
    EXPECT_DOUBLE_EQ(s.value(0, 1).toDouble(), 2.5) << "the stored value, not the shown text";
    EXPECT_EQ(s.value(4, 2).toString(), QStringLiteral("commented")) << "three repeated empty rows come first";
    ASSERT_NE(s.findCell(4, 2), nullptr);
    EXPECT_EQ(s.findCell(4, 2)->comment, QStringLiteral("note 1\nnote 2"));
    // Rows count from zero, so 4 is the fifth row: one, three repeated, one.
    EXPECT_EQ(s.lastRow(), 4);
    EXPECT_EQ(book.sheet(1).value(0, 0).toString(), QStringLiteral("x"));
}

}  // namespace
