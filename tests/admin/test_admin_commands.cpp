// The database commands of the import and store tabs: the structure listing,
// languages taken from an older work database, and the stock items made from
// the catalogue.

#include "admin_fixture.h"

#include "admin/admin_commands.h"
#include "admin/languages_workbook.h"
#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/office/workbook.h"
#include "platform/system/system_services.h"

#include "admin/Conv.h"

#include "support/stored_rows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QProcess>

namespace vx::admin::test {
namespace {

using vx::db::FieldDef;
using vx::db::FieldType;
using vx::db::TableDef;

// An omitted def stays an invalid QVariant, which means "no default value"; the listing then shows
// a single blank in column G, where a default of 1.5 shows "1.5".
FieldDef field(const char* name, FieldType type, int size = 0, QVariant def = {})
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    f.defaultValue = std::move(def);
    return f;
}

// Sets the name and the fields alone; everything else in the TableDef keeps its initial state.
TableDef table(const char* name, QList<FieldDef> fields)
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.fields = std::move(fields);
    return t;
}

// The listing's lines: "row:C|D|E|F|G" for each row that holds a cell.
QStringList listing(const vx::office::Sheet& sheet, int rows)
{
    QStringList out;
    // Rows and columns count from 0 here, so columns 2 to 6 are C to G and the row numbers in the
    // expected texts are one less than those an office program shows.
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        bool any = false;
        for (int c = 2; c <= 6; ++c) {
            const QVariant v = sheet.value(r, c);
            // A row counts when a cell holds a value, even an empty text. Cells without a value
            // still join as empty text, which keeps the columns in place: a table's line with only
            // its name reads "8:Beam||||".
            any = any || v.isValid();
            cells << v.toString();
        }
        // Columns A, B and H do not appear in the joined text, so a stray value there would go
        // unnoticed without this check. It runs for rows that are otherwise empty too.
        for (int c : {0, 1, 7})
            EXPECT_FALSE(sheet.value(r, c).isValid()) << "row " << r << " column " << c;
        if (any)
            out << QString::number(r) + u':' + cells.join(u'|');
    }
    return out;
}

TEST(StructureListing, TablesFieldsTypeWordsAndSkippedTables)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("s.mdb")));
    // Three skipped tables first: the first listed one starts in row 8.
    for (const char* skipped : {"MSysACEs", "MSysObjects", "Paste Errors"})
        db->createTable(table(skipped, {field("x", FieldType::Long)}));
    db->createTable(table("Beam", {field("Id", FieldType::Text, 50, QStringLiteral("a\"b")), field("flag", FieldType::Boolean, 0, false)}));
    db->createTable(table("propertis", {field("n", FieldType::Counter), field("price", FieldType::Currency, 0, 1.5),
                                        field("note", FieldType::Memo), field("at", FieldType::Date)}));
    db->createTable(table("all", {field("b", FieldType::Byte), field("i", FieldType::Integer, 0, 7), field("s", FieldType::Single),
                                  field("d", FieldType::Double), field("o", FieldType::Binary)}));
    vx::office::Workbook book;
    writeDatabaseStructure(*db, book.appendSheet(QStringLiteral("S")));
    // Row numbers follow from the layout: the listing starts at row 2 and a skipped table still
    // moves it on by two, so Beam stands at 2 + 3 * 2 = 8. A listed table takes its name line, one
    // line a field and two empty lines: Beam with two fields puts propertis at 8 + 1 + 2 + 2 = 13,
    // and its four fields put all at 20. Tables come in the order they were made. Only the text
    // field prints the size it was given; the others were made with size 0 and print the width of
    // their type.
    EXPECT_EQ(listing(book.sheet(0), 40),
              (QStringList{
                  QStringLiteral("8:Beam||||"),
                  QStringLiteral("9:Id| as string |' dbText, |50, |\"a\"\"b\""),
                  QStringLiteral("10:flag| as integer |' dbBoolean , |1, |0"),
                  // Only the exact name "Propertis" would be skipped.
                  QStringLiteral("13:propertis||||"),
                  QStringLiteral("14:n| as long |' dbLong , |4, | "),
                  // No declaration words: column D stays empty, not even a blank.
                  QStringLiteral("15:price||' dbCurrency , |8, |1.5"),
                  QStringLiteral("16:note| as string |' dbMemo , |0, | "),
                  QStringLiteral("17:at||' dbDate , |8, | "),
                  QStringLiteral("20:all||||"),
                  QStringLiteral("21:b| as integer |'  dbByte, |1, | "),
                  QStringLiteral("22:i| as integer |' dbInteger , |2, |7"),
                  QStringLiteral("23:s||' dbSingle , |4, | "),
                  QStringLiteral("24:d| as double |' dbDouble , |8, | "),
                  QStringLiteral("25:o||' dbLongBinary , |0, | "),
              }));
}

// A 16-bit line counter would stop here with an overflow; the listing goes
// on to the last field of the last table.
TEST(StructureListing, AListingPastLine32767IsWrittenWhole)
{
    vx::test::TempProgramFolder folder;
    auto db = vx::db::Database::create(folder.filePath(QStringLiteral("big.mdb")));
    // 1,000 fields a table, each table 1,003 lines: the 33rd passes line 32,767.
    QList<FieldDef> fields;
    // The same thousand fields serve each of the 33 tables, so a field's name tells its offset
    // from the table's line: f0 is one row below it, f999 a thousand rows below.
    for (int i = 0; i < 1000; ++i)
        fields << field(qPrintable(QStringLiteral("f%1").arg(i)), FieldType::Long);
    for (int t = 0; t < 33; ++t) {
        TableDef def;
        def.name = QStringLiteral("T%1").arg(t);
        def.fields = fields;
        db->createTable(def);
    }
    vx::office::Workbook book;
    vx::office::Sheet& sheet = book.appendSheet(QStringLiteral("S"));
    EXPECT_NO_THROW(writeDatabaseStructure(*db, sheet));
    // The line of table T32: the listing starts at row 2 and 32 tables of 1,003 lines stand before
    // it, which gives 2 + 32096 = 32098.
    const int last = 2 + 32 * 1003;
    EXPECT_EQ(sheet.value(last, 2).toString(), QStringLiteral("T32"));
    // Row 32768 is the first one a signed 16-bit counter cannot reach. It lies 670 rows below
    // T32's own line, so it holds field f669.
    EXPECT_EQ(sheet.value(32768, 2).toString(), QStringLiteral("f%1").arg(32768 - last - 1));
    EXPECT_EQ(sheet.value(last + 1000, 2).toString(), QStringLiteral("f999"));
    // Column F of the last field, row 33098: the width of a Long with its comma. It shows that the
    // last row was written across its columns and not just begun.
    EXPECT_EQ(sheet.value(last + 1000, 5).toString(), QStringLiteral("4, "));
}

// Adds the open language database and its texts to the program state, which the language commands
// and the window captions read.
class AdminCommands : public AdminFixture {
protected:
    void SetUp() override
    {
        // The base SetUp makes the program folder with its databases and gives its path to state;
        // the language database can be opened only after that.
        AdminFixture::SetUp();
        state.LangDb = vx::db::Database::open(state.LangDbPath);
        // The texts are built from the open database object, so a test that closes and reopens
        // LangDb has to build them anew as well.
        state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
    }
    // Runs a piece of Python and returns what it printed. Despite its name, file may hold several
    // arguments joined by line feeds: a path, a line feed and "4" arrive as sys.argv[1] and
    // sys.argv[2].
    static QString python(const QString& code, const QString& file)
    {
        QProcess p;
        // The system interpreter is preferred by its full path; the name alone is looked up in
        // PATH when that file does not exist.
        const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                    : QStringLiteral("python3");
        QStringList args = {QStringLiteral("-c"), code};
        args += file.split(u'\n');
        p.start(interpreter, args);
        p.waitForFinished(60000);
        // Error output is appended to the result, so a missing Python module or a traceback makes
        // the comparison fail and shows up in its message, where an empty text would explain
        // nothing.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed() + QString::fromUtf8(p.readAllStandardError());
    }
};

TEST_F(AdminCommands, ExportDbFormatLeavesTheListingInReportsForEitherOffice)
{
    const QString offers = folder.filePath(QStringLiteral("Mdb/Offers.mdb"));
    // Where the first listed table of the offers database stands.
    int row = 2;
    QString first;
    for (const QString& t : vx::db::Database::open(offers)->tableNames()) {
        // The walk repeats the listing's own rule: a skipped table takes two rows and no name.
        // With one skipped table in front, the first listed one would stand at row 4, counted from
        // 0.
        if (!skippedStructureTable(t)) {
            first = t;
            break;
        }
        row += 2;
    }
    // Without a listed table the comparison below would look for an empty name and prove nothing.
    ASSERT_FALSE(first.isEmpty());
    vx::sys::RecordingOpener opener;
    for (const char* office : {"1", "2"}) {
        // A new model for each office, so nothing chosen in the first round is carried into the
        // second. The opener is shared, which is why only its last entry is looked at.
        ConvModel conv(context());
        conv.Form_Load();
        conv.setValue(QStringLiteral("OfficeSel"), QString::fromLatin1(office));
        conv.opener = &opener;
        dialogs.calls.clear();
        // Answers the dialog that asks for the database file; Command8_Click returns the path of
        // the workbook it wrote.
        dialogs.queueText(offers);
        const QString file = conv.Command8_Click();
        ASSERT_FALSE(file.isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(folder.filePath(QStringLiteral("Reports"))).absoluteFilePath());
        EXPECT_TRUE(file.endsWith(*office == '1' ? QStringLiteral(".xlsx") : QStringLiteral(".ods"))) << file.toStdString();
        EXPECT_EQ(opener.opened.last(), file);
        // Another program's reader: the cell C of the first table's line and the one above it.
        const QString read = *office == '1'
            ? python(QStringLiteral("import sys, openpyxl\nws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                                    "r = int(sys.argv[2])\nprint(ws.cell(row=r, column=3).value, ws.cell(row=r+1, column=3).value)"),
                     file + u'\n' + QString::number(row))
            : python(QStringLiteral("import sys\nfrom odf.opendocument import load\nfrom odf.table import Table, TableRow, TableCell\n"
                                    "from odf import teletype\n"
                                    "t = load(sys.argv[1]).spreadsheet.getElementsByType(Table)[0]\n"
                                    "rows = []\n"
                                    "for r in t.getElementsByType(TableRow):\n"
                                    "    cells = []\n"
                                    "    for c in r.getElementsByType(TableCell):\n"
                                    "        cells += [teletype.extractText(c) or None] * int(c.getAttribute('numbercolumnsrepeated') or 1)\n"
                                    "    rows += [cells] * int(r.getAttribute('numberrowsrepeated') or 1)\n"
                                    "r = int(sys.argv[2])\nat = lambda i: rows[i][2] if i < len(rows) and len(rows[i]) > 2 else None\n"
                                    "print(at(r - 1), at(r))"),
                     file + u'\n' + QString::number(row));
        // Python prints None for the empty cell above, so the expected text pins the row exactly:
        // a listing that is one line off fails either way.
        EXPECT_EQ(read, QStringLiteral("None ") + first) << office << ' ' << read.toStdString();
    }
}

// The listing is written for the office suite the settings hold; a choice
// made in the window but not yet stored by OK does not count.
TEST_F(AdminCommands, ExportDbFormatFollowsTheStoredOfficeNotAnUnsavedChoice)
{
    // Each case pairs a stored office with a typed one that would give the other extension, so a
    // listing that followed the window would fail all three. Stored "0" shares .ods with "2".
    const struct {
        const char* stored;
        int typed;  // 0 OpenOffice, 1 Microsoft, 2 LibreOffice
        const char* ext;
    } cases[] = {{"1", 2, ".xlsx"}, {"2", 1, ".ods"}, {"0", 1, ".ods"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Stored before the window loads, so the combo box starts from the stored office and the
        // later change of index counts as an edit.
        setStatus(QStringLiteral("OfficeSelect"), QString::fromLatin1(c.stored));
        ConvModel model(context());
        vx::sys::RecordingOpener opener;
        model.opener = &opener;
        Conv window(model);
        window.Form_Load();
        window.show();
        QApplication::processEvents();
        auto* office = qobject_cast<QComboBox*>(window.control(QStringLiteral("OfficeSel")));
        ASSERT_TRUE(office);
        office->setCurrentIndex(c.typed);
        // Makes sure the typed choice really is pending; otherwise the window and the settings
        // would agree and the case would tell nothing.
        ASSERT_TRUE(window.hasUnsavedEdits());
        dialogs.calls.clear();
        dialogs.queueText(folder.filePath(QStringLiteral("Mdb/Offers.mdb")));
        auto* button = window.findChild<QPushButton*>(QStringLiteral("Command8"));
        ASSERT_TRUE(button);
        // click() works on a hidden button as long as it is enabled, so the command can be run
        // although the window does not show it.
        button->click();
        QApplication::processEvents();
        ASSERT_FALSE(opener.opened.isEmpty()) << messages().join(u'|').toStdString();
        EXPECT_TRUE(opener.opened.last().endsWith(QLatin1String(c.ext))) << opener.opened.last().toStdString();
        // The choice stays as typed, for OK to store.
        EXPECT_EQ(office->currentIndex(), c.typed);
    }
}

TEST_F(AdminCommands, ExportOfAFileThatIsNoDatabaseSaysSoAndLeavesAnEmptyWorkbook)
{
    folder.writeFile(QStringLiteral("notes.mdb"), "plain text, no database");
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.calls.clear();
    vx::sys::RecordingOpener opener;
    conv.opener = &opener;
    // The path is passed directly, so no dialog answer is queued. The command still returns a
    // workbook path here, so a caller cannot take a non-empty result as proof that a structure was
    // listed; the single message tells that.
    const QString file = conv.ExportDBStructura_Click(folder.filePath(QStringLiteral("notes.mdb")));
    EXPECT_FALSE(file.isEmpty());
    EXPECT_EQ(messages().size(), 1);
}

// An older work database holding table Languages with the given columns and rows.
QString olderLanguages(vx::test::TempProgramFolder& folder, const QStringList& languages, const QList<QStringList>& rows)
{
    // Builds the file afresh on each call and returns its path. A row lists form_id, msg_id and
    // note first and then one text for each language, in the order of languages.
    const QString path = folder.filePath(QStringLiteral("Old/Zova2017.mdb"));
    QDir().mkpath(QFileInfo(path).path());
    // A file left by an earlier call would still hold its Languages table, so it is removed before
    // the new one is made.
    QFile::remove(path);
    auto db = vx::db::Database::create(path);
    TableDef def = table("Languages", {field("form_id", FieldType::Text, 50), field("msg_id", FieldType::Long),
                                       field("note", FieldType::Text, 255)});
    for (const QString& l : languages)
        def.fields << field(qPrintable(l), FieldType::Text, 255);
    db->createTable(def);
    for (const QStringList& r : rows) {
        QVariantList values;
        QStringList marks;
        for (const QString& v : r) {
            // The text "<null>" stands for a database Null, because a QStringList has no other way
            // to say it apart from an empty text.
            values << (v == QLatin1String("<null>") ? QVariant() : QVariant(v));
            marks << QStringLiteral("?");
        }
        // There are as many marks as the row has cells and no column names, so a row needs exactly
        // 3 + languages.size() cells.
        db->execute(QStringLiteral("INSERT INTO Languages VALUES (%1)").arg(marks.join(u',')), values);
    }
    return path;
}

TEST_F(AdminCommands, OpenDatabaseListsTheLanguagesOfAnOlderWorkDatabase)
{
    ConvModel conv(context());
    conv.Form_Load();
    const QString older = olderLanguages(folder, {QStringLiteral("En"), QStringLiteral("Gr")}, {{QStringLiteral("Conv"), QStringLiteral("4"), QString(), QStringLiteral("a"), QStringLiteral("b")}});
    const QString empty = folder.filePath(QStringLiteral("empty.mdb"));
    {
        auto db = vx::db::Database::create(empty);
        db->createTable(table("Languages", {field("form_id", FieldType::Text, 50), field("msg_id", FieldType::Long),
                                           field("note", FieldType::Text), field("Xx", FieldType::Text)}));
    }
    folder.writeFile(QStringLiteral("text.mdb"), "no database");
    // The order matters: the first case fills the list from the older database, and the cases
    // after it check that nothing they do replaces it.
    const struct {
        QString chosen;
        bool ok;
        int message;  // the Conv text shown, 0 none
    } cases[] = {
        {older, true, 0},
        {QString(), false, 0},                 // cancelled
        {state.LangDbPath, false, 145},        // the language database in use
        {folder.filePath(QStringLiteral("text.mdb")), false, 144},
        {state.WorkDbPath, false, 144},        // a database without table Languages
        {empty, true, 0},                      // no rows: the list stays
    };
    for (const auto& c : cases) {
        dialogs.calls.clear();
        // Each case queues exactly one answer, a cancel or a path, for the one dialog
        // Command6_Click opens; a spare answer would be taken by the next case.
        if (c.chosen.isEmpty())
            dialogs.queueCancel();
        else
            dialogs.queueText(c.chosen);
        EXPECT_EQ(conv.Command6_Click(), c.ok) << c.chosen.toStdString();
        // The expected message is read through conv.text, so the test follows the wording of the
        // language table and checks only which text was chosen.
        EXPECT_EQ(messages(), c.message ? QStringList{conv.text(c.message)} : QStringList()) << c.chosen.toStdString();
        // Checked after each case, so it covers the accepted empty database as well: the command
        // returns true there, yet both the list and the remembered path stay with the older
        // database.
        EXPECT_EQ(conv.oldLanguages(), (QStringList{QStringLiteral("En"), QStringLiteral("Gr")}));
        EXPECT_EQ(conv.oldLanguagesPath(), older);
    }
}

TEST_F(AdminCommands, ALanguageImportReadsTheStoredLanguageAsTheLoadDoes)
{
    const QString older = olderLanguages(folder, {QStringLiteral("En"), QStringLiteral("Gr")},
                                         {{QStringLiteral("Conv"), QStringLiteral("4"), QString(), QStringLiteral("e"),
                                           QStringLiteral("gr")}});
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.queueText(older);
    ASSERT_TRUE(conv.Command6_Click());
    // "1,6" is read with a decimal comma and rounded to 2. "En" is no number and "9" gives no
    // usable index; both fall back to language 0, and one message quotes the stored value.
    const struct {
        const char* stored;
        int index;
        bool told;
    } cases[] = {{"2", 2, false}, {"1,6", 2, false}, {"En", 0, true}, {"9", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setStatus(QStringLiteral("Lang"), QString::fromLatin1(c.stored));
        // 3 is the result of none of the cases, so an import that left the index alone would be
        // noticed.
        state.LangIndex = 3;
        dialogs.calls.clear();
        // The result counts the languages copied. The first round adds column Gr, the later ones
        // copy into the column that is already there, and each counts 1.
        EXPECT_EQ(conv.ImportOldLangCo_Click({QStringLiteral("Gr")}), 1);
        EXPECT_EQ(state.LangIndex, c.index);
        ASSERT_EQ(messages().size(), c.told ? 1 : 0) << messages().join(u'|').toStdString();
        if (c.told)
            EXPECT_TRUE(messages().front().contains(QString::fromLatin1(c.stored))) << messages().front().toStdString();
    }
}

TEST_F(AdminCommands, ImportSelectedCopiesLanguagesByFormAndNumber)
{
    // Reads one text of the language table. The column name has to go into the SQL as a quoted
    // name, since a parameter can stand only for a value.
    auto lang = [this](const QString& column, const char* form, int id) {
        return state.LangDb->scalar(QStringLiteral("SELECT %1 FROM Languages WHERE form_id = ? AND msg_id = ?").arg(vx::db::sqlName(column)),
                                    {QString::fromLatin1(form), id});
    };
    // The source below has no row for Conv 5, so this is the text that has to survive the import.
    const QString keep = lang(QStringLiteral("Bg"), "Conv", 5).toString();
    // Four rows for four situations: "CONV" 4 differs from the table's form_id in letter case,
    // Conv 4 comes a second time with other texts, Conv 23 has Null for Bg, and Only 1 is a pair
    // the language database does not hold.
    const QString older = olderLanguages(
        folder, {QStringLiteral("En"), QStringLiteral("Bg"), QStringLiteral("Gr")},
        {{QStringLiteral("CONV"), QStringLiteral("4"), QString(), QStringLiteral("e4"), QStringLiteral("old bg 4"), QStringLiteral("gr 4")},
         {QStringLiteral("Conv"), QStringLiteral("4"), QString(), QStringLiteral("x"), QStringLiteral("second"), QStringLiteral("x")},
         {QStringLiteral("Conv"), QStringLiteral("23"), QString(), QStringLiteral("e"), QStringLiteral("<null>"), QStringLiteral("gr 23")},
         {QStringLiteral("Only"), QStringLiteral("1"), QString(), QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("g")}});
    ConvModel conv(context());
    conv.Form_Load();
    const qint64 rowsBefore = state.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toLongLong();
    dialogs.queueText(older);
    ASSERT_TRUE(conv.Command6_Click());
    // Two languages copied: Bg into its existing column, Gr into a new one.
    EXPECT_EQ(conv.ImportOldLangCo_Click({QStringLiteral("Bg"), QStringLiteral("Gr")}), 2);

    // The first source row of a pair counts; its form_id matches without letter case.
    EXPECT_EQ(lang(QStringLiteral("Bg"), "Conv", 4).toString(), QStringLiteral("old bg 4"));
    // A text the source lacks becomes empty; a row the source lacks keeps its text.
    EXPECT_EQ(lang(QStringLiteral("Bg"), "Conv", 23).toString(), QString());
    EXPECT_EQ(lang(QStringLiteral("Bg"), "Conv", 5).toString(), keep);
    // A new language is the last column and the last entry of the list; rows only in the source are not added.
    EXPECT_EQ(languageColumns(*state.LangDb).last(), QStringLiteral("Gr"));
    EXPECT_EQ(conv.languages().last(), QStringLiteral("Gr"));
    EXPECT_EQ(lang(QStringLiteral("Gr"), "Conv", 23).toString(), QStringLiteral("gr 23"));
    // Gr had no earlier text to keep, so a row the source lacks is Null in the new column, where
    // the same row in Bg kept its text.
    EXPECT_TRUE(lang(QStringLiteral("Gr"), "Conv", 5).isNull());
    EXPECT_EQ(state.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toLongLong(), rowsBefore);
    // The texts follow at once.
    setStatus(QStringLiteral("Lang"), QString::number(languageColumns(*state.LangDb).indexOf(QStringLiteral("Gr"))));
    // The setting now holds Gr's place among the language columns, and this second import makes
    // the model read its texts again; the next check therefore sees the Gr text of Conv 23.
    EXPECT_TRUE(conv.ImportLangOldMAIN(older, QStringLiteral("Gr")));
    EXPECT_EQ(conv.text(23).trimmed(), QStringLiteral("gr 23"));
}

// Every text of the table as stored, Null marked, rows in stored order.
QString languageDump(vx::db::Database& db) { return vx::test::storedRows(db, QStringLiteral("Languages")); }

// A language copied from a copy of the language database changes nothing:
// a Null text stays Null, CR LF and an empty text stay, no row counts.
TEST_F(AdminCommands, ALanguageCopiedFromACopyChangesNothing)
{
    // Puts a text with a CR LF line break and, one statement on, an empty text into the table, the
    // two values a careless copy would most easily change. They are written before the file is
    // copied, so both databases hold them.
    state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = ? WHERE form_id = 'Conv' AND msg_id = 4"),
                          {QStringLiteral("две\r\nреда")});
    state.LangDb->execute(QStringLiteral("UPDATE Languages SET Bg = '' WHERE form_id = 'Conv' AND msg_id = 5"));
    // The texts go before the database they were built from, and the database is closed before the
    // copy so that the file on disk is complete.
    state.LangTexts.reset();
    state.LangDb.reset();
    const QString copy = folder.filePath(QStringLiteral("Old/Lang2017.mdb"));
    QDir().mkpath(QFileInfo(copy).path());
    ASSERT_TRUE(QFile::copy(state.LangDbPath, copy));
    state.LangDb = vx::db::Database::open(state.LangDbPath);
    state.LangTexts = std::make_shared<vx::common::LanguageTexts>(*state.LangDb);
    // The test is only worth something if many Null texts are there to be kept; this fails when
    // the installed table stops providing them.
    EXPECT_GT(state.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages WHERE Bg IS NULL")).toLongLong(), 100);
    const QString before = languageDump(*state.LangDb);

    // The result counts the rows whose text changed; a copy of the same table gives 0, with Null
    // against Null counted as equal.
    EXPECT_EQ(copyOldLanguage(*state.LangDb, copy, QStringLiteral("Bg")), 0);
    EXPECT_EQ(languageDump(*state.LangDb).toStdString(), before.toStdString());
    ConvModel conv(context());
    conv.Form_Load();
    // The same import through the model reports success although no row changed, so false is left
    // for a failure.
    EXPECT_TRUE(conv.ImportLangOldMAIN(copy, QStringLiteral("Bg")));
    EXPECT_EQ(languageDump(*state.LangDb).toStdString(), before.toStdString());
}

TEST_F(AdminCommands, ALanguageCopyIsAllOrNothing)
{
    const QString older = olderLanguages(
        folder, {QStringLiteral("Gr"), QStringLiteral("sr")},
        {{QStringLiteral("Conv"), QStringLiteral("4"), QString(), QStringLiteral("g4"), QStringLiteral("s4")},
         {QStringLiteral("Conv"), QStringLiteral("5"), QString(), QStringLiteral("g5"), QStringLiteral("s5")}});
    // The language names followed by each row's cells. The names are part of the result so that a
    // column left behind by a failed import shows up even when it holds no text.
    auto snapshot = [this] {
        QStringList out = languageColumns(*state.LangDb);
        // The three further columns are form_id, msg_id and note, which the list of languages does
        // not include.
        const int n = int(out.size()) + 3;
        auto rs = state.LangDb->openRecordset(QStringLiteral("SELECT * FROM Languages ORDER BY form_id, msg_id"),
                                              vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            for (int c = 0; c < n; ++c)
                out << rs->value(c).toString();
        return out;
    };
    ConvModel conv(context());
    conv.Form_Load();
    const QStringList before = snapshot();
    // The source has two rows for Conv, so importing Gr takes three writes: the new column and two
    // texts. Failing the third is the hardest case, because the column and the first text are
    // already written and both have to be taken back. The first two cases are refused without any
    // write being made to fail.
    const struct {
        const char* language;
        int failWrite;      // the write that fails, 0 none
        const char* named;  // what the message names
    } cases[] = {
        {"De", 0, "De"},   // the source lacks it
        {"sr", 0, "Sr"},   // only letter case tells it from a column
        {"Gr", 1, "ImportLangOldMAIN"},  // the new column
        {"Gr", 2, "ImportLangOldMAIN"},  // the first text copied
        {"Gr", 3, "ImportLangOldMAIN"},  // the second text copied
    };
    for (const auto& c : cases) {
        dialogs.calls.clear();
        // The failing write is set just before the import and cleared right after it, so neither
        // the snapshot nor the next case runs into it.
        vx::db::failNthWrite(c.failWrite);
        EXPECT_FALSE(conv.ImportLangOldMAIN(older, QString::fromLatin1(c.language))) << c.language << c.failWrite;
        vx::db::failNthWrite(0);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().front().contains(QString::fromLatin1(c.named))) << messages().front().toStdString();
        // Compared with the state before the first case, so a change left by one case would also
        // fail the cases after it.
        EXPECT_EQ(snapshot(), before) << c.language << c.failWrite;
    }
}

// Starts from an empty catalogue and an empty store, so a test sees only the rows it adds. The
// helpers open the database for each call and close it again, which leaves no connection of the
// test's own open while the model works.
class FillFromCatalogue : public AdminFixture {
protected:
    QString stock() const { return folder.filePath(QStringLiteral("Mdb/Stock.mdb")); }
    QString catalogue() const { return folder.filePath(QStringLiteral("Mdb/Vexlan.mdb")); }
    void SetUp() override
    {
        AdminFixture::SetUp();
        auto cat = vx::db::Database::open(catalogue());
        // The installed catalogue brings demo rows; they are removed from all four tables that
        // become stock items.
        for (const char* t : {"Beam", "Frame", "wing", "Accessories"})
            cat->execute(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        auto st = vx::db::Database::open(stock());
        st->execute(QStringLiteral("DELETE FROM nomen"));
        st->execute(QStringLiteral("DELETE FROM groups"));
    }
    // Adds a profile to Beam, Frame or wing. Its Catalog is made from the id, "cat B1" for B1, so
    // an expected row shows which column a value came from. "Group" is quoted because it is an SQL
    // keyword.
    void profile(const char* table, const QString& id, const QString& comment, const QString& group = QString())
    {
        vx::db::Database::open(catalogue())
            ->execute(QStringLiteral("INSERT INTO %1 (Id, Catalog, comment, \"Group\") VALUES (?, ?, ?, ?)").arg(QLatin1String(table)),
                      {id, QString(QStringLiteral("cat ") + id), comment, group});
    }
    // The two units differ on purpose: cod_m of the resulting item then shows which one was taken,
    // 'mm' from calc_kod_m for a cut accessory and 'pcs' from val_kod_m for one that is not.
    void accessory(const QString& id, int cut, const QString& group = QString())
    {
        vx::db::Database::open(catalogue())
            ->execute(QStringLiteral("INSERT INTO Accessories (Id, Catalog, Name, Cut_Flag, calc_kod_m, val_kod_m, comment, \"Group\") "
                                     "VALUES (?, 'A', ?, ?, 'mm', 'pcs', 'note', ?)"),
                      {id, QString(QStringLiteral("name ") + id), cut, group});
    }
    // nomen rows as "nom_N|Catalog|Name|f_razb|col_all|cod_m|Krit_Col|min_size|max_size|comment|Group".
    QStringList nomen()
    {
        auto db = vx::db::Database::open(stock());
        // Sorted by nom_N, so the expected lists do not depend on the order in which the items
        // were written, and last() is the item with the highest number.
        auto rs = db->openRecordset(QStringLiteral("SELECT nom_N, Catalog, Name, f_razb, col_all, cod_m, Krit_Col, min_size, max_size, "
                                                   "comment, \"Group\" FROM nomen ORDER BY nom_N"),
                                    vx::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int c = 0; c < 11; ++c)
                cells << rs->value(c).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    QStringList groups()
    {
        auto db = vx::db::Database::open(stock());
        auto rs = db->openRecordset(QStringLiteral("SELECT Id FROM groups ORDER BY Id"), vx::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
};

TEST_F(FillFromCatalogue, ProfilesAndAccessoriesBecomeStockItemsOnce)
{
    // 45 characters are more than the 40 a stock name takes from a comment but still fit the
    // comment itself, so the two columns of B2 have to differ.
    const QString fortyFive = QString(45, u'n');
    const QString fiftyLine = QString(50, u'f');
    profile("Beam", QStringLiteral("B1"), QStringLiteral("first line\r\nsecond"), QStringLiteral("PVC"));
    profile("Beam", QStringLiteral("B2"), fortyFive.left(45));
    profile("Frame", QStringLiteral("F1"), QStringLiteral("one\nline"), QStringLiteral("PVC"));
    // The id B1 is in two tables. Beam is read before Frame, so the item keeps Beam's texts and
    // this row adds nothing.
    profile("Frame", QStringLiteral("B1"), QStringLiteral("taken from Beam already"));
    profile("wing", QStringLiteral("W1"), QString(), QStringLiteral("Alu"));
    accessory(QStringLiteral("A1"), 1);
    accessory(QStringLiteral("A2"), 0, QStringLiteral("Hardware"));
    {
        // An existing item keeps everything; its missing group is not added.
        auto st = vx::db::Database::open(stock());
        st->execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, col_all, \"Group\") VALUES ('W1', 'mine', 7, 'Lost')"));
    }
    ConvModel conv(context());
    conv.Form_Load();

    dialogs.calls.clear();
    // The command asks before it fills the store. After No it returns false with the question as
    // its only message, and the one item left is W1 from above.
    dialogs.queueMsgBox(vx::ui::vbNo);
    EXPECT_FALSE(conv.Fill_From_Vexlan_Click());
    EXPECT_EQ(messages(), QStringList{conv.text(80)});
    EXPECT_EQ(nomen().size(), 1);
    // Refusing must not write the default bar sizes either; they are stored only by a run that
    // goes through.
    EXPECT_FALSE(store.contains(QStringLiteral("Vexlan2k"), QStringLiteral("Status"), QStringLiteral("Optima min stick")));

    dialogs.calls.clear();
    EXPECT_TRUE(conv.Fill_From_Vexlan_Click());
    EXPECT_EQ(messages(), (QStringList{conv.text(80), conv.text(181)}));
    // The accessories take f_razb from Cut_Flag: A1 has 1 and A2 has 0. Profiles have f_razb 1 and
    // the unit m. The name is the comment up to the first CR LF, cut to 40 characters; a lone line
    // feed does not end it, so F1 keeps "one\nline" whole. The sizes are 300 and 6000 because no
    // setting is stored yet. W1 was there before and keeps its own values, its missing sizes
    // filled by the table's defaults.
    EXPECT_EQ(nomen(), (QStringList{
                           QStringLiteral("A1|A|name A1|1|0|mm|0|300|6000|note|"),
                           QStringLiteral("A2|A|name A2|0|0|pcs|0|300|6000|note|Hardware"),
                           QStringLiteral("B1|cat B1|first line|1|0|m|0|300|6000|first line\r\nsecond|PVC"),
                           QStringLiteral("B2|cat B2|%1|1|0|m|0|300|6000|%2|").arg(fortyFive.left(40), fortyFive),
                           QStringLiteral("F1|cat F1|one\nline|1|0|m|0|300|6000|one\nline|PVC"),
                           QStringLiteral("W1||mine|0|7||0|300|6000||Lost"),
                       }));
    // Only groups of newly made items are added: W1 was skipped, so neither its own "Lost" nor the
    // catalogue's "Alu" appears, and PVC comes once for its two items.
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("Hardware"), QStringLiteral("PVC")}));
    // The run also writes the sizes it used into the settings that were missing.
    EXPECT_EQ(status(QStringLiteral("Optima min stick")), QStringLiteral("300"));
    EXPECT_EQ(status(QStringLiteral("Optima len stick")), QStringLiteral("6000"));

    // A second run adds nothing and says the same.
    const QStringList items = nomen();
    dialogs.calls.clear();
    // A changed length applies to items made from now on; W2 at the end of the test is the one
    // that shows it.
    setStatus(QStringLiteral("Optima len stick"), QStringLiteral("6500"));
    // 50 characters, a CR LF and "rest" make 56, more than the comment column of a stock item
    // takes.
    profile("wing", QStringLiteral("W2"), fiftyLine + QStringLiteral("\r\nrest"));
    EXPECT_FALSE(conv.Fill_From_Vexlan_Click());  // the comment is too long for nomen
    EXPECT_EQ(nomen(), items);
    // With exactly 50 characters the comment fits and the same profile is accepted.
    vx::db::Database::open(catalogue())->execute(QStringLiteral("UPDATE wing SET comment = ? WHERE Id = 'W2'"), {fiftyLine});
    dialogs.calls.clear();
    EXPECT_TRUE(conv.Fill_From_Vexlan_Click());
    EXPECT_EQ(nomen().size(), items.size() + 1);
    // W2 sorts last. Its name is cut to 40 of the 50 characters, the comment is whole and the
    // length is the changed 6500.
    EXPECT_EQ(nomen().last(), QStringLiteral("W2|cat W2|%1|1|0|m|0|300|6500|%2|").arg(fiftyLine.left(40), fiftyLine)) << nomen().last().toStdString();
}

TEST_F(FillFromCatalogue, AFaultChangesNothingAndNamesTheValue)
{
    // Two groups and three items make five writes, so the cases below can fail one in the middle
    // and the very last.
    profile("Beam", QStringLiteral("B1"), QStringLiteral("beam"), QStringLiteral("G1"));
    profile("Frame", QStringLiteral("F1"), QStringLiteral("frame"), QStringLiteral("G2"));
    accessory(QStringLiteral("A1"), 0);
    const QString longName = QStringLiteral("a first line longer than the fifty characters of a name");
    // What a case arranges stays for the cases after it. The long comment of W9 is still in the
    // catalogue when the index is dropped, and the index is still gone when the catalogue is. Each
    // message must nevertheless name its own cause, so the order of the checks is tested too: the
    // catalogue file, then the index, then the values. Putting the cases in another order would
    // change which cause is met first.
    const struct {
        const char* what;
        std::function<void()> arrange;
        int failWrite;
        const char* named;
    } cases[] = {
        {"second write fails", [] {}, 2, "Fill_From_Vexlan"},
        {"last write fails", [] {}, 5, "Fill_From_Vexlan"},
        {"name too long", [&] { profile("wing", QStringLiteral("W9"), longName + QStringLiteral("\r\nx")); }, 0, "W9"},
        {"store without index nom_N",
         [&] { vx::db::Database::open(stock())->dropIndex(QStringLiteral("nomen"), QStringLiteral("nom_N")); }, 0, "nom_N"},
        {"missing catalogue",
         [&] { setStatus(QStringLiteral("Vexlan DBase"), folder.filePath(QStringLiteral("Mdb/Gone.mdb"))); }, 0, "Gone.mdb"},
    };
    for (const auto& c : cases) {
        c.arrange();
        // Made after arrange(), so the model loads with the settings and files of this case.
        ConvModel conv(context());
        conv.Form_Load();
        dialogs.calls.clear();
        vx::db::failNthWrite(c.failWrite);
        EXPECT_FALSE(conv.Fill_From_Vexlan_Click()) << c.what;
        vx::db::failNthWrite(0);
        // Items and groups are checked apart, since a rollback covering only one of the two tables
        // would leave the other filled.
        EXPECT_TRUE(nomen().isEmpty()) << c.what;
        EXPECT_TRUE(groups().isEmpty()) << c.what;
        // The question and the failure; the closing text must not follow.
        ASSERT_EQ(messages().size(), 2) << c.what;
        EXPECT_TRUE(messages().last().contains(QString::fromLatin1(c.named))) << c.what << messages().last().toStdString();
    }
}

// The bar sizes of new items come from the optimisation settings, with
// either decimal separator; one that is no number would give items of
// length 0, so the run is refused and names the setting.
TEST_F(FillFromCatalogue, BarSizesThatAreNoNumberAreRefused)
{
    profile("Frame", QStringLiteral("F1"), QStringLiteral("frame"));
    // "6 m" and "abc" are no numbers, and "1.234,5" has two separators. The accepted case comes
    // last because the refused ones expect an empty store. There "350,0" and "6500.0" become 350
    // and 6500, one with a comma and one with a point.
    const struct {
        const char* min;
        const char* len;
        bool filled;
        const char* item;  // the item made, or the setting named
    } cases[] = {
        {"300", "6 m", false, "Optima len stick"},
        {"abc", "6000", false, "Optima min stick"},
        {"1.234,5", "6000", false, "Optima min stick"},
        {"350,0", "6500.0", true, "F1|cat F1|frame|1|0|m|0|350|6500|frame|"},
    };
    for (const auto& c : cases) {
        setStatus(QStringLiteral("Optima min stick"), QString::fromLatin1(c.min));
        setStatus(QStringLiteral("Optima len stick"), QString::fromLatin1(c.len));
        ConvModel conv(context());
        conv.Form_Load();
        dialogs.calls.clear();
        EXPECT_EQ(conv.Fill_From_Vexlan_Click(), c.filled) << c.len;
        // Two messages either way: the question, then the closing text or the refusal.
        ASSERT_EQ(messages().size(), 2) << c.len;
        if (c.filled) {
            EXPECT_EQ(nomen(), QStringList{QString::fromLatin1(c.item)});
        } else {
            EXPECT_TRUE(nomen().isEmpty()) << c.len;
            EXPECT_TRUE(messages().last().contains(QString::fromLatin1(c.item))) << messages().last().toStdString();
        }
    }
}

// A new installation fills a new store from the demo catalogue as it
// ships: every profile and accessory becomes a stock item, and the run
// ends with its closing text, not with a value the store cannot hold.
TEST_F(AdminFixture, TheDemoCatalogueFillsANewStoreWhole)
{
    const QString stock = folder.filePath(QStringLiteral("Mdb/Stock.mdb"));
    {
        auto st = vx::db::Database::open(stock);
        st->execute(QStringLiteral("DELETE FROM nomen"));
        st->execute(QStringLiteral("DELETE FROM groups"));
    }
    // The ids that should become items. One that stands in several catalogue tables counts once,
    // because it makes a single item.
    QStringList ids;
    {
        auto cat = vx::db::Database::open(folder.filePath(QStringLiteral("Mdb/Vexlan.mdb")));
        for (const char* t : {"Beam", "Frame", "wing", "Accessories"}) {
            auto rs = cat->openRecordset(QStringLiteral("SELECT Id FROM ") + QLatin1String(t), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext())
                if (!ids.contains(rs->value(0).toString()))
                    ids << rs->value(0).toString();
        }
    }
    // An empty catalogue would match an empty store, so the comparison at the end needs at least
    // one id.
    ASSERT_FALSE(ids.isEmpty());
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.calls.clear();
    EXPECT_TRUE(conv.Fill_From_Vexlan_Click()) << messages().join(u'|').toStdString();
    EXPECT_EQ(messages(), (QStringList{conv.text(80), conv.text(181)}));
    QStringList items;
    {
        auto st = vx::db::Database::open(stock);
        auto rs = st->openRecordset(QStringLiteral("SELECT nom_N FROM nomen"), vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            items << rs->value(0).toString();
    }
    // Neither query asks for an order, so both lists are sorted before they are compared.
    ids.sort();
    items.sort();
    EXPECT_EQ(items, ids);
}

// Works on the offers database through its Variables column, which holds name=value lines
// separated by CR LF.
class OfferIds : public AdminFixture {
protected:
    QString offers() const { return folder.filePath(QStringLiteral("Mdb/Offers.mdb")); }
    // Three offers for three starting points: an oID line between two others, variables without
    // such a line, and Null.
    void fill()
    {
        auto db = vx::db::Database::open(offers());
        db->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
        db->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Variables) VALUES (1, ?)"),
                    {QStringLiteral("Color=white\r\noID=17\r\nW=3")});
        db->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Variables) VALUES (2, 'Color=red')"));
        db->execute(QStringLiteral("INSERT INTO Offerta_propertis (Offerta_id, Variables) VALUES (3, NULL)"));
    }
    // Each offer's oID line state: "id:value" or "id:-" when it has no such line.
    QString ids()
    {
        auto db = vx::db::Database::open(offers());
        auto rs = db->openRecordset(QStringLiteral("SELECT Offerta_id, Variables FROM Offerta_propertis ORDER BY Offerta_id"),
                                    vx::db::RecordsetType::Snapshot);
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            const QString v = rs->value(1).toString();
            // The name must start a line, either at the beginning of the text or after a line
            // feed; a longer name that merely ends in oID does not count. The test is needed
            // because an emptied id and a missing line would otherwise look alike: they read "1:"
            // and "1:-".
            const bool has = v.startsWith(QStringLiteral("oID=")) || v.contains(QStringLiteral("\noID="));
            out << rs->value(0).toString() + u':' + (has ? vx::common::VarGet(QStringLiteral("oID"), v) : QStringLiteral("-"));
        }
        return out.join(u' ');
    }
};

TEST_F(OfferIds, ClrOiDEmptiesEveryOffersIdOnlyInAnOffersDatabase)
{
    fill();
    ConvModel conv(context());
    conv.Form_Load();
    const QString before = QStringLiteral("1:17 2:- 3:-");
    ASSERT_EQ(ids(), before);
    // Paths that must be refused come first: an empty one, a missing file and databases of three
    // other kinds. The case that changes the offers is last, because the others compare with the
    // untouched ids.
    const struct {
        QString path;
        int failWrite;
        bool changed;
    } cases[] = {
        {QString(), 0, false},
        {folder.filePath(QStringLiteral("Mdb/Missing.mdb")), 0, false},
        {folder.filePath(QStringLiteral("Mdb/Glasses.mdb")), 0, false},
        {folder.filePath(QStringLiteral("Mdb/Stock.mdb")), 0, false},
        {folder.filePath(QStringLiteral("Mdb/Vexlan.mdb")), 0, false},
        {offers(), 4, false},  // the second offer's write fails: none changes
        {QDir::toNativeSeparators(offers()), 0, true},
    };
    for (const auto& c : cases) {
        // Also starts the count of writes again, so the count read for the last case covers that
        // case alone. It has to be read before the call that clears the failing write.
        vx::db::failNthWrite(c.failWrite);
        EXPECT_EQ(conv.ClrOiD(c.path), c.changed) << c.path.toStdString();
        // The check before writes its offers synchronisation (two writes),
        // then one write an offer: write 4 above is the second offer's.
        if (c.changed)
            EXPECT_EQ(vx::db::writesCounted(), 5);
        vx::db::failNthWrite(0);
        // Afterwards all three offers have an oID line with an empty value, including the two that
        // had none, so the command adds the line where it is missing.
        EXPECT_EQ(ids(), c.changed ? QStringLiteral("1: 2: 3:") : before) << c.path.toStdString();
    }
    // The other variables stay as they were.
    auto db = vx::db::Database::open(offers());
    // Offer 1 had W=3 after its oID line, so this shows that only the value of that one line was
    // replaced.
    EXPECT_EQ(vx::common::VarGet(QStringLiteral("W"), db->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 1")).toString()),
              QStringLiteral("3"));
}

TEST_F(OfferIds, TheNodeMenuEntryTakesThePathAfterTheEqualsSign)
{
    fill();
    ConvModel conv(context());
    conv.Form_Load();
    // No text, a text without an equals sign and one with nothing after it: none gives a path, so
    // the command returns false and the ids stay.
    for (const QString& text : {QString(), QStringLiteral("Offers"), QStringLiteral("Offers = ")})
        EXPECT_FALSE(conv.MastAdmClr_Click(text)) << text.toStdString();
    EXPECT_EQ(ids(), QStringLiteral("1:17 2:- 3:-"));
    // The path is what follows the equals sign, in the form the platform writes it.
    EXPECT_TRUE(conv.MastAdmClr_Click(QStringLiteral("Offerts = ") + QDir::toNativeSeparators(offers())));
    EXPECT_EQ(ids(), QStringLiteral("1: 2: 3:"));
    // An offers database without offers is opened and left as it is.
    vx::db::Database::open(offers())->execute(QStringLiteral("DELETE FROM Offerta_propertis"));
    // Having nothing to change counts as success, unlike the refused paths above.
    EXPECT_TRUE(conv.ClrOiD(offers()));
    EXPECT_EQ(ids(), QString());
}

TEST_F(AdminFixture, InstallByInternetStartsThisProgramAgainAndEndsWithoutItsClose)
{
    // Stored so that a close would have a workstation to start again; without it the check on
    // Form_Unload would have nothing to suppress.
    setStatus(QStringLiteral("Program started"), QStringLiteral("1"));
    ConvModel conv(context());
    conv.Form_Load();
    EXPECT_TRUE(conv.Command16_Click());
    // The program beside this one, not the data folder.
    EXPECT_EQ(system.started, QStringList{QStringLiteral("/opt/vexlan/ostrel2017 10 2")});
    // The workstation is not started again by the close.
    EXPECT_FALSE(conv.Form_Unload());
    // Still the one start from the command: the close added no second one.
    EXPECT_EQ(system.started.size(), 1);
}

// A start that fails is said, and the window stays with its close to come.
TEST_F(AdminFixture, InstallByInternetThatCannotStartSaysSoAndStays)
{
    setStatus(QStringLiteral("Program started"), QStringLiteral("1"));
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    // Set only after the window is up, so the failure meets nothing but the command's own start.
    system.startFails = true;
    dialogs.calls.clear();
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command16")));
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(messages().size(), 1);
    // The message has to name the program that did not start, and the next check that the window
    // stays.
    EXPECT_TRUE(messages().front().contains(QStringLiteral("/opt/vexlan/ostrel2017"))) << messages().front().toStdString();
    EXPECT_TRUE(messages().front().contains(QStringLiteral("stays open"))) << messages().front().toStdString();
    // Its close is still the whole close: the workstation comes back.
    system.startFails = false;
    window.close();
    // The fake layer records only starts that succeed, so the failed one is absent and the list
    // holds just the workstation started by the close.
    EXPECT_EQ(system.started, QStringList{QStringLiteral("/opt/vexlan/vexlan2017 1")});
}

TEST_F(AdminFixture, ConvertDirChecksEveryDatabaseFileOfItsFolder)
{
    const QString dir = folder.filePath(QStringLiteral("Upgrade"));
    // Makes the Upgrade folder and in it a directory whose name ends in .mdb, which must not be
    // taken for a database file.
    QDir().mkpath(dir + QStringLiteral("/folder.mdb"));
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("Mdb/Offers.mdb")), dir + QStringLiteral("/a.mdb")));
    folder.writeFile(QStringLiteral("Upgrade/b.mdb"), "no database");
    folder.writeFile(QStringLiteral("Upgrade/c.txt"), "not listed");
    // Hashed before the command runs, so even a rewrite with the same contents would have to be
    // the same byte for byte to pass.
    const QByteArray a = fileHash(dir + QStringLiteral("/a.mdb"));
    ConvModel conv(context());
    conv.Form_Load();
    dialogs.calls.clear();
    // Two files are counted, a.mdb and b.mdb. The text file and the directory are left out, while
    // b.mdb counts although it is no database.
    EXPECT_EQ(conv.Command18_Click(QDir::toNativeSeparators(dir)), 2);
    // The current one is only checked; the text file is reported.
    EXPECT_EQ(fileHash(dir + QStringLiteral("/a.mdb")), a);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().front().contains(QStringLiteral("b.mdb"))) << messages().front().toStdString();
}

TEST_F(AdminCommands, TheWindowKeepsItsHiddenCommandsHiddenAndCopiesTheSelectedLanguages)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    // findChild finds hidden buttons too, so the commands are known to exist and only their
    // visibility is in question.
    for (const char* name : {"Command8", "Command16", "Command18"}) {
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->isVisible()) << name;
    }
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command18"))->isEnabled());
    // The new commands take their captions from the language table.
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Fill_From_Vexlan"))->text(), model.text(48));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("Command6"))->text(), model.text(147));

    // Open Database fills the list; Import selected copies the selected entries and clears their selection.
    const QString older = olderLanguages(folder, {QStringLiteral("En"), QStringLiteral("Gr"), QStringLiteral("It")},
                                         {{QStringLiteral("Conv"), QStringLiteral("23"), QString(), QStringLiteral("e"),
                                           QStringLiteral("gr"), QStringLiteral("it")}});
    dialogs.queueText(older);
    // Runs the command by its name as a click on its button would; the queued path answers its
    // file dialog.
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command6")));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ImportOlMainList"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 3);
    // The list carries the path of the database it was filled from, so the import that follows
    // knows which file to read.
    EXPECT_EQ(list->property("tag").toString(), older);
    // Entries 1 and 2 are Gr and It. En at 0 stays unselected and must not be copied.
    list->item(1)->setSelected(true);
    list->item(2)->setSelected(true);
    ASSERT_TRUE(window.runCommand(QStringLiteral("ImportOldLangCo")));
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // The last two columns: new languages are added behind the existing ones, in the order they
    // have in the list.
    EXPECT_EQ(languageColumns(*state.LangDb).mid(languageColumns(*state.LangDb).size() - 2),
              (QStringList{QStringLiteral("Gr"), QStringLiteral("It")}));
    EXPECT_EQ(state.LangDb->scalar(QStringLiteral("SELECT It FROM Languages WHERE form_id = 'Conv' AND msg_id = 23")).toString(),
              QStringLiteral("it"));
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    ASSERT_TRUE(combo);
    // The language choice is filled again after the import, so the new language can be chosen
    // without reopening the window.
    EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("It"));
}

TEST_F(AdminCommands, LanguageImportsKeepWhatIsTypedInTheWindow)
{
    ConvModel model(context());
    Conv window(model);
    window.Form_Load();
    window.show();
    QApplication::processEvents();
    // Typed, not yet stored by OK.
    auto* pen = qobject_cast<QLineEdit*>(window.control(QStringLiteral("Text2")));
    auto* metal = qobject_cast<QCheckBox*>(window.control(QStringLiteral("OptimMetalByProfiles")));
    auto* office = qobject_cast<QComboBox*>(window.control(QStringLiteral("OfficeSel")));
    ASSERT_TRUE(pen && metal && office);
    pen->setText(QStringLiteral("3"));
    metal->setChecked(true);
    office->setCurrentIndex(2);
    // The three edits must be pending before any import runs; the checks below would otherwise
    // hold for a window that had simply stored or never taken them.
    ASSERT_TRUE(window.hasUnsavedEdits());
    // Run after each of the two imports. An import fills the language lists again, and a reload of
    // the whole window would put the stored values back over what was typed.
    auto typed = [&] {
        EXPECT_EQ(pen->text(), QStringLiteral("3"));
        EXPECT_TRUE(metal->isChecked());
        EXPECT_EQ(office->currentIndex(), 2);
        EXPECT_TRUE(window.hasUnsavedEdits());
    };

    const QString older = olderLanguages(folder, {QStringLiteral("En"), QStringLiteral("Gr")},
                                         {{QStringLiteral("Conv"), QStringLiteral("23"), QString(), QStringLiteral("e"),
                                           QStringLiteral("gr")}});
    dialogs.queueText(older);
    ASSERT_TRUE(window.runCommand(QStringLiteral("Command6")));
    auto* list = window.findChild<QListWidget*>(QStringLiteral("ImportOlMainList"));
    ASSERT_TRUE(list && list->count() == 2);
    // Entry 1 is Gr, a language the installed table does not have, so the import really changes
    // the language columns and has lists to fill again.
    list->item(1)->setSelected(true);
    ASSERT_TRUE(window.runCommand(QStringLiteral("ImportOldLangCo")));
    ASSERT_EQ(languageColumns(*state.LangDb).last(), QStringLiteral("Gr"));
    {
        SCOPED_TRACE("languages from an older work database");
        typed();
    }

    // The workbook is exported after Gr was added and then read straight back, so the second
    // import works on the same set of languages and Gr stays the last entry.
    const QString book = model.LangExport_Click();
    ASSERT_FALSE(book.isEmpty());
    dialogs.queueText(book);
    ASSERT_TRUE(window.runCommand(QStringLiteral("LangImport")));
    auto* combo = window.findChild<QComboBox*>(QStringLiteral("Lang_Combo"));
    ASSERT_TRUE(combo);
    EXPECT_EQ(combo->itemText(combo->count() - 1), QStringLiteral("Gr"));
    {
        SCOPED_TRACE("languages workbook");
        // The same four checks after the second route; the trace text above tells which import
        // lost an edit.
        typed();
    }
}

}  // namespace
}  // namespace vx::admin::test
