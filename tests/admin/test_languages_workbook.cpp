// The languages workbook: exported for the user, read by other programs'
// libraries, imported back whole or not at all.

#include "admin_fixture.h"

#include "admin/languages_workbook.h"
#include "common/language_texts.h"
#include "platform/db/recordset.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"
#include "platform/system/system_services.h"

#include "support/stored_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace vx::admin::test {
namespace {

// Opens the language database for the tests and builds the language texts on that same open
// database. The helpers give the two views an import is judged by: rows() reads back what the
// table holds, and python() shows what a foreign library makes of an exported file. book() builds
// a workbook in memory without an export, for input no export would write.
class LanguagesTest : public AdminFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the next line takes the database path from the shared
        // state; the texts come last because they dereference the opened database.
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
    }
    QStringList rows()
    {
        // Each row becomes one string, ordered by key, so two results compare equal whatever the
        // stored order. Null and empty text both come out as an empty cell here; storedTable() is
        // the view that tells them apart.
        QStringList out;
        auto rs = state.LangDb->openRecordset(QStringLiteral("SELECT * FROM Languages ORDER BY form_id, msg_id"),
                                              vx::db::RecordsetType::Snapshot);
        // Cells are fetched by position, and form_id, msg_id and note stand ahead of the language
        // columns. With the languages Sr and De that makes 5 cells, as in
        // "Conv|4|c|Promeni|Aendern".
        const int n = int(languageColumns(*state.LangDb).size()) + 3;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int c = 0; c < n; ++c)
                cells << rs->value(c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // A small workbook: header and rows as given.
    static vx::office::Workbook book(const QList<QStringList>& lines)
    {
        vx::office::Workbook b;
        auto& s = b.appendSheet(QStringLiteral("Languages"));
        // Lines may differ in length; a short line leaves its remaining cells unset. Every value
        // goes in as text, so a message number such as "1.5" reaches the import as a string.
        for (int r = 0; r < lines.size(); ++r)
            for (int c = 0; c < lines.at(r).size(); ++c)
                s.setValue(r, c, lines.at(r).at(c));
        return b;
    }
    // A Python script's output over a written file.
    static QString python(const QString& code, const QString& file)
    {
        QProcess p;
        // The distribution's interpreter holds the packages.
        const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        // With -c the script text is the program, and the file that follows it is what the script
        // reads as sys.argv[1].
        p.start(interpreter, {QStringLiteral("-c"), code, file});
        p.waitForFinished(60000);
        // Error output is appended to the result, so a missing package or a traceback shows up in
        // the caller's comparison instead of passing unseen.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
    }
};

TEST_F(LanguagesTest, ExportIsReadByOtherLibrariesAndImportsBackUnchanged)
{
    state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = ? WHERE form_id = 'Conv' AND msg_id = 4"),
                          {QStringLiteral("\u0421\u043c\u0435\u043d\u0438")});
    // A text of digits stays text; the message number goes out as a number.
    state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = '0012' WHERE form_id = 'Conv' AND msg_id = 5"));
    // Taken after both updates, so the Cyrillic text and the digits are part of what every import
    // must give back.
    const QStringList before = rows();
    const QStringList columns = languageColumns(*state.LangDb);
    vx::sys::RecordingOpener opener;
    // OfficeSel decides the format: "1" exports .xlsx and "2" exports .ods. Both passes run on the
    // same database, so the second also starts from what the first import left.
    for (const char* office : {"1", "2"}) {
        ConvModel conv(context());
        conv.Form_Load();
        conv.setValue(QStringLiteral("OfficeSel"), QString::fromLatin1(office));
        // The recording opener notes the path the export asks to have opened, which is checked
        // below against the returned file name.
        conv.opener = &opener;
        const QString file = conv.LangExport_Click();
        ASSERT_FALSE(file.isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(file.endsWith(*office == '1' ? QStringLiteral(".xlsx") : QStringLiteral(".ods"))) << file.toStdString();
        EXPECT_EQ(opener.opened.last(), file);
        {
            const vx::office::Workbook back = vx::office::loadWorkbook(file);
            const vx::office::Sheet& s = back.sheet(0);
            // The sheet has the three fixed columns first, so a language's sheet column is 3 plus
            // its index among the languages. The scripts below use index 4 for Bg, which is
            // language index 1.
            const int bg = int(QStringList{QStringLiteral("form_id"), QStringLiteral("msg_id"), QStringLiteral("note")}.size() +
                               columns.indexOf(QStringLiteral("Bg")));
            int found = 0;
            // Row 0 is the header, and lastRow() is itself a row to be read, hence the <=.
            for (int r = 1; r <= s.lastRow(); ++r) {
                EXPECT_EQ(s.value(r, 1).typeId(), QMetaType::Double) << r;
                if (s.value(r, 0).toString() == QLatin1String("Conv") && s.value(r, 1).toDouble() == 5) {
                    // The expected value holds a string: a cell turned into the number 12 would
                    // have lost its zeros and fail here.
                    EXPECT_EQ(s.value(r, bg), QVariant(QStringLiteral("0012")));
                    ++found;
                }
            }
            // Guards the loop itself: without a matching row the check on "0012" would never have
            // run.
            EXPECT_EQ(found, 1);
        }

        // Another program's reader sees the header and the Cyrillic text.
        const QString read = *office == '1'
            ? python(QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                    "print(ws['A1'].value, ws['B1'].value, ws.max_row)\n"
                                    "print([r for r in ws.iter_rows(values_only=True) if r[0]=='Conv' and str(r[1])=='4'][0][4])"),
                     file)
            : python(QStringLiteral("import sys\nfrom odf.opendocument import load\nfrom odf.table import Table, TableRow, TableCell\n"
                                    "from odf import teletype\n"
                                    "t = load(sys.argv[1]).spreadsheet.getElementsByType(Table)[0]\n"
                                    "rows = [[teletype.extractText(c) for c in r.getElementsByType(TableCell)] for r in t.getElementsByType(TableRow)]\n"
                                    "print(rows[0][0], rows[0][1], len(rows))\n"
                                    "print([r for r in rows if r[0]=='Conv' and r[1]=='4'][0][4])"),
                     file);
        // The first line printed holds two header cells and the row count, which is the table's
        // rows plus one for the header. The second is the Bg text of message 4.
        EXPECT_EQ(read, QStringLiteral("form_id msg_id %1\n\u0421\u043c\u0435\u043d\u0438").arg(before.size() + 1))
            << office << read.toStdString();

        // Drops what the export recorded, so that the first call seen below is the import's own
        // file dialog; the queued text is that dialog's answer.
        dialogs.calls.clear();
        dialogs.queueText(file);
        ASSERT_TRUE(conv.LangImport_Click()) << messages().join(u'|').toStdString();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(languageColumns(*state.LangDb), columns);
        // The window's own language list has to agree with the table's columns after the import,
        // not just the database.
        EXPECT_EQ(conv.languages(), columns);
        // The import's dialog opens where the export left the workbook.
        ASSERT_FALSE(dialogs.calls.isEmpty());
        EXPECT_EQ(dialogs.calls.front().kind, QStringLiteral("openFileName"));
        EXPECT_EQ(QDir::cleanPath(dialogs.calls.front().dir).toStdString(), QFileInfo(file).absolutePath().toStdString());
    }
}

// The table as stored: its columns with their defaults, then every row in
// stored order with Null marked.
QString storedTable(vx::db::Database& db)
{
    // Type and size are listed along with the name, so an import that rebuilt a column differently
    // would show even if all texts survived. A default is put in quotes and a missing one is "-",
    // which keeps an empty default distinct from none.
    QString out;
    for (const vx::db::FieldDef& f : db.tableDef(QStringLiteral("Languages")).fields)
        out += QStringLiteral("%1 %2 %3 %4\n").arg(f.name).arg(int(f.type)).arg(f.size).arg(f.defaultValue.isValid() ? u'\'' + f.defaultValue.toString() + u'\'' : QStringLiteral("-"));
    return out + vx::test::storedRows(db, QStringLiteral("Languages"));
}

// An unedited workbook leaves the table as stored: Null texts, CR LF, the
// columns' defaults and the rows' order; an edited text changes that text.
TEST_F(LanguagesTest, AnUneditedWorkbookLeavesTheTableAsStored)
{
    // One row carries the texts easily lost in a workbook: a line break of CR LF, a trailing
    // blank, and an empty Rus that must not turn into Null.
    state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = ?, Rus = '' WHERE form_id = 'Conv' AND msg_id = 4"),
                          {QStringLiteral("две\r\nреда ")});
    // A row added last stands after the rows the export sorts it before.
    state.LangDb->execute(QStringLiteral("INSERT INTO Languages (form_id, msg_id, En) VALUES ('AAA', 1, 'first in the workbook')"));
    // Makes sure there are plenty of Null texts to lose; without them the comparison would say
    // nothing about Null.
    ASSERT_GT(state.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages WHERE Bg IS NULL")).toLongLong(), 100);
    const QString before = storedTable(*state.LangDb);
    vx::sys::RecordingOpener opener;
    for (const char* office : {"1", "2"}) {
        SCOPED_TRACE(office);
        ConvModel conv(context());
        conv.Form_Load();
        conv.setValue(QStringLiteral("OfficeSel"), QString::fromLatin1(office));
        conv.opener = &opener;
        const QString file = conv.LangExport_Click();
        ASSERT_FALSE(file.isEmpty());
        dialogs.queueText(file);
        ASSERT_TRUE(conv.LangImport_Click()) << messages().join(u'|').toStdString();
        EXPECT_EQ(storedTable(*state.LangDb).toStdString(), before.toStdString());

        // One text typed anew: only it changes.
        vx::office::Workbook book = vx::office::loadWorkbook(file);
        vx::office::Sheet& s = book.sheet(0);
        // Stays -1 if the message is not found, and row 0 is the header, so only a row above 0 may
        // be edited.
        int row = -1;
        for (int r = 1; r <= s.lastRow(); ++r)
            if (s.value(r, 0).toString() == QLatin1String("Conv") && s.value(r, 1).toDouble() == 5)
                row = r;
        ASSERT_GT(row, 0);
        s.setValue(row, 4, QStringLiteral("нов"));  // Bg
        // Written over the exported file, so the import reads the export with one cell changed.
        vx::office::saveWorkbook(book, file);
        dialogs.queueText(file);
        ASSERT_TRUE(conv.LangImport_Click()) << messages().join(u'|').toStdString();
        EXPECT_EQ(state.LangDb->scalar(QStringLiteral("SELECT Bg FROM Languages WHERE form_id = 'Conv' AND msg_id = 5")).toString(),
                  QStringLiteral("нов"));
        // Message 5 had no Bg text before the edit. Setting it back to Null must give the earlier
        // table exactly, which proves the import touched nothing else, and it restores the start
        // for the next format.
        state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = NULL WHERE form_id = 'Conv' AND msg_id = 5"));
        EXPECT_EQ(storedTable(*state.LangDb).toStdString(), before.toStdString());
    }
}

TEST_F(LanguagesTest, AFaultyWorkbookChangesNothing)
{
    const QStringList before = rows();
    // A valid header with one language, shared by the cases whose fault lies in a data row.
    const QStringList good = {QStringLiteral("form_id"), QStringLiteral("msg_id"), QStringLiteral("note"), QStringLiteral("En")};
    // Each case has one fault, and the message must name the header text, the value or the cell.
    // Cells count from A1 with the header as row 1, so -3 as the first data row's msg_id is B2.
    // The 51-letter form_id is A3 because a good row stands before it, which would show up in the
    // table if rows were written before all were checked. "en" beside "En" is refused as E1:
    // language names may not differ in case alone.
    const struct {
        QList<QStringList> lines;
        const char* named;  // what the message names
    } cases[] = {
        {{{QStringLiteral("Form_ID"), QStringLiteral("msg_id"), QStringLiteral("note"), QStringLiteral("En")}, {QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("x")}}, "Form_ID"},
        {{{QStringLiteral("form_id"), QStringLiteral("msg_id"), QStringLiteral("note")}, {QStringLiteral("A"), QStringLiteral("1")}}, "D1"},
        {{good, {QStringLiteral("A"), QStringLiteral("1.5"), QString(), QStringLiteral("x")}}, "1.5"},
        {{good, {QStringLiteral("A"), QStringLiteral("-3"), QString(), QStringLiteral("x")}}, "B2"},
        {{good, {QStringLiteral("A"), QStringLiteral("1"), QString(), QStringLiteral("x")}, {QString(51, u'F'), QStringLiteral("2"), QString(), QString()}}, "A3"},
        {{good, {QStringLiteral("A"), QStringLiteral("1"), QString(), QString(256, u'x')}}, "D2"},
        {{{QStringLiteral("form_id"), QStringLiteral("msg_id"), QStringLiteral("note"), QStringLiteral("En"), QStringLiteral("en")}, {QStringLiteral("A"), QStringLiteral("1")}}, "E1"},
    };
    for (const auto& c : cases) {
        const QString file = folder.filePath(QStringLiteral("bad.xlsx"));
        vx::office::saveWorkbook(book(c.lines), file);
        ConvModel conv(context());
        conv.Form_Load();
        // Cleared for each case, so that the single message counted below belongs to this import.
        dialogs.calls.clear();
        dialogs.queueText(file);
        EXPECT_FALSE(conv.LangImport_Click());
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().front().contains(QString::fromLatin1(c.named))) << messages().front().toStdString();
        EXPECT_EQ(rows(), before);
    }
}

TEST_F(LanguagesTest, ImportTakesTheWorkbooksColumnsAndStopsAtTheFirstEmptyLine)
{
    const QString file = folder.filePath(QStringLiteral("new.csv"));
    // The third column is accepted although it is headed "comment". The empty sixth heading ends
    // the languages, so "Ignored" is not taken. The line without a form_id ends the rows, so
    // message 7 below it is left out.
    folder.writeFile(QStringLiteral("new.csv"),
                     "form_id;msg_id;comment;Sr;De;;Ignored\n"
                     "Conv;4;c;Promeni;Aendern;;x\n"
                     "Conv;5; ;;;;\n"
                     ";6;;;;;\n"
                     "Conv;7;;below the gap;;;\n");
    // Set before the window loads, so the language in use is number 1 while the import replaces
    // the columns.
    setStatus(QStringLiteral("Lang"), QStringLiteral("1"));
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.queueText(file);
    ASSERT_TRUE(conv.LangImport_Click()) << messages().join(u'|').toStdString();
    EXPECT_EQ(languageColumns(*state.LangDb), (QStringList{QStringLiteral("Sr"), QStringLiteral("De")}));
    // The old rows are gone, not merged. Message 5 keeps its note of a single blank and has two
    // empty texts, hence the bars at the end.
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("Conv|4|c|Promeni|Aendern"), QStringLiteral("Conv|5| ||")}));
    // The texts follow at once: language 1 is now De.
    EXPECT_EQ(state.LangIndex, 1);
    // Languages count from 0, so Sr is 0 and De is 1; blanks around the text are disregarded.
    EXPECT_EQ(conv.text(4).trimmed(), QStringLiteral("Aendern"));
}

}  // namespace
}  // namespace vx::admin::test
