// The Jet reader: every Jet type and its value in both formats, through the
// helper process, from files the test-only writer makes.
#include "platform/mdb/jet_reader.h"
#include "support/jet/jet_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QUuid>

#include <cmath>
#include <cstring>
#include <random>

namespace vx::jettest {

using namespace vx::testjet;
using vx::mdb::JetError;
using vx::mdb::JetTable;
using vx::mdb::JetType;

// Every table and row the reader hands over.
struct Collected : vx::mdb::JetVisitor {
    // Runs parallel to rows: rows[i] holds the rows of tables[i].
    QList<JetTable> tables;
    QList<QList<QVariantList>> rows;
    void table(const JetTable& t) override
    {
        tables.append(t);
        // An empty list is added even before any row comes, so a table without rows still keeps
        // the two lists in step.
        rows.append(QList<QVariantList>());
    }
    // Relies on table() having been called first, since last() needs a list to append to.
    void row(const QVariantList& values) override { rows.last().append(values); }
};

// One column with the value put into it and the value expected back. The two differ where the
// reader changes the type, for example a Bool written as true and read as -1.
struct ValueCase {
    const char* name;
    Column column;
    QVariant written;
    QVariant read;  // what the reader gives; invalid: Null
};

QString longText(int n)
{
    // Each word is followed by the length reached so far, giving "ДВ-0 ", "ДВ-17 ", "ДВ-35 " and
    // so on. No two stretches are alike, so a piece of a memo chain that is lost, repeated or out
    // of order changes the text.
    const QString word = QStringLiteral("Стеклопакет ДВ-");
    QString s;
    while (s.size() < n)
        s += word + QString::number(s.size()) + QLatin1Char(' ');
    // The loop may run past n, so the text is cut to exactly n characters.
    return s.left(n);
}

// Jet keeps a date as a count of days with the time as a fraction. 13:45:30 is 49530 of 86400
// seconds, which has no exact binary form, so the reader has to round to the second to give back
// an equal value.
const QDateTime kDay(QDate(1998, 7, 14), QTime(13, 45, 30));

// The expected values fix the reader's types: a Bool is an int of -1 or 0 and never Null, whole
// numbers widen to qint64, Currency and Single become double, and a Guid becomes text in upper
// case with braces. An empty text stays apart from a Null one. The memo lengths are chosen to
// cover the ways a long value is stored: within the row, on one page and on a chain of pages.
QList<ValueCase> valueCases()
{
    return {
        {"yes", {QStringLiteral("B1"), Type::Bool}, true, -1},
        {"no", {QStringLiteral("B2"), Type::Bool}, false, 0},
        {"no_when_null", {QStringLiteral("B3"), Type::Bool}, QVariant(), 0},
        {"byte", {QStringLiteral("Y1"), Type::Byte}, 200, qint64(200)},
        {"byte_null", {QStringLiteral("Y2"), Type::Byte}, QVariant(), QVariant()},
        {"integer", {QStringLiteral("I1"), Type::Integer}, -12345, qint64(-12345)},
        {"long", {QStringLiteral("L1"), Type::Long}, -2000000000, qint64(-2000000000)},
        {"long_zero", {QStringLiteral("L2"), Type::Long}, 0, qint64(0)},
        {"counter", {QStringLiteral("L3"), Type::Long, 0, true}, 77, qint64(77)},
        {"currency", {QStringLiteral("M1"), Type::Currency}, 1234.5678, 1234.5678},
        {"currency_negative", {QStringLiteral("M2"), Type::Currency}, -0.0001, -0.0001},
        {"single", {QStringLiteral("S1"), Type::Single}, 0.375, 0.375},
        {"double", {QStringLiteral("D1"), Type::Double}, 1.0 / 3.0, 1.0 / 3.0},
        {"double_null", {QStringLiteral("D2"), Type::Double}, QVariant(), QVariant()},
        {"date", {QStringLiteral("T1"), Type::Date}, kDay, kDay},
        {"date_only", {QStringLiteral("T2"), Type::Date}, QDateTime(QDate(2003, 1, 31), QTime(0, 0)),
         QDateTime(QDate(2003, 1, 31), QTime(0, 0))},
        {"text_latin", {QStringLiteral("X1"), Type::Text, 50}, QStringLiteral("Frame 60"), QStringLiteral("Frame 60")},
        {"text_cyrillic", {QStringLiteral("X2"), Type::Text, 50}, QStringLiteral("Створка Ёж"),
         QStringLiteral("Створка Ёж")},
        {"text_empty", {QStringLiteral("X3"), Type::Text, 50}, QString(QLatin1String("")), QString(QLatin1String(""))},
        {"text_null", {QStringLiteral("X4"), Type::Text, 50}, QVariant(), QVariant()},
        {"memo_inline", {QStringLiteral("N1"), Type::Memo}, QStringLiteral("Короткая заметка"),
         QStringLiteral("Короткая заметка")},
        {"memo_one_page", {QStringLiteral("N2"), Type::Memo}, longText(700), longText(700)},
        {"memo_chain", {QStringLiteral("N3"), Type::Memo}, longText(9000), longText(9000)},
        {"memo_null", {QStringLiteral("N4"), Type::Memo}, QVariant(), QVariant()},
        {"ole", {QStringLiteral("O1"), Type::Ole}, QByteArray(5000, 'z'), QByteArray(5000, 'z')},
        {"binary", {QStringLiteral("R1"), Type::Binary, 16}, QByteArray("\x01\x00\xff", 3), QByteArray("\x01\x00\xff", 3)},
        {"replication_id", {QStringLiteral("G1"), Type::Guid},
         QVariant::fromValue(QUuid(QStringLiteral("{6a1b2c3d-4e5f-4071-8293-a4b5c6d7e8f9}"))),
         QStringLiteral("{6A1B2C3D-4E5F-4071-8293-A4B5C6D7E8F9}")},
    };
}

class JetValues : public ::testing::TestWithParam<Format> {};

TEST_P(JetValues, EveryTypeReadsAsTheSystemKeepsIt)
{
    const QList<ValueCase> cases = valueCases();
    Table t;
    t.name = QStringLiteral("Values");
    QVariantList row;
    // All the cases become columns of one table, so fixed, variable and long values also have to
    // be told apart within a single row.
    for (const ValueCase& c : cases) {
        t.columns.append(c.column);
        row.append(c.written);
    }
    // The same row is written twice and the second is the one compared below, so the reader must
    // also find its way past the first.
    t.rows = {row, row};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.mdb"));
    Options o;
    o.format = GetParam();
    ASSERT_TRUE(writeJetFile(path, {t}, o));
    // A second, independent reader confirms the file first, so that a mismatch further down points
    // to the reader under test and not to the writer.
    ASSERT_EQ(checkWithMdbTools(path, {t}), QString());

    Collected got;
    EXPECT_EQ(vx::mdb::readJet(path, got), GetParam() == Format::Jet3 ? 3 : 4);
    // These size checks are assertions because the indexing that follows depends on them.
    ASSERT_EQ(got.tables.size(), 1);
    ASSERT_EQ(got.rows[0].size(), 2);
    const JetTable& read = got.tables[0];
    ASSERT_EQ(read.columns.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        const ValueCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(read.columns[i].name, c.column.name);
        // The reader and the writer have separate enums, compared here by number, so the two must
        // keep the same values.
        EXPECT_EQ(int(read.columns[i].type), int(c.column.type));
        EXPECT_EQ(read.columns[i].autoNumber, c.column.autoNumber);
        if (c.column.type == Type::Text)
            EXPECT_EQ(read.columns[i].size, c.column.size);
        // Table 0, its second row, column i.
        const QVariant v = got.rows[0][1][i];
        if (!c.read.isValid()) {
            EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
        } else if (c.read.typeId() == QMetaType::Double) {
            EXPECT_EQ(v.typeId(), QMetaType::Double);
            // Doubles get a small tolerance, since Currency is kept as a scaled integer: 1234.5678
            // is 12345678 divided by 10000.
            EXPECT_NEAR(v.toDouble(), c.read.toDouble(), 1e-12);
        } else {
            // The type is compared apart from the value because QVariant treats an int and a
            // qint64 of the same number as equal.
            EXPECT_EQ(v.typeId(), c.read.typeId());
            EXPECT_EQ(v, c.read);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, JetValues, ::testing::Values(Format::Jet3, Format::Jet4),
                         [](const auto& info) { return info.param == Format::Jet3 ? "Jet3" : "Jet4"; });

// Numeric (Decimal) came with Jet 4: a scaled 128-bit integer and a sign.
TEST(JetNumeric, Jet4DecimalsReadAsNumbers)
{
    Table t;
    t.name = QStringLiteral("Prices");
    // The last two numbers are the precision and the scale. With a scale of 3, 12345.678 is kept
    // as the integer 12345678, and -0.005 as 5 with the sign set.
    t.columns = {{QStringLiteral("Amount"), Type::Numeric, 0, false, 18, 3}};
    t.rows = {{12345.678}, {-0.005}, {QVariant()}, {0}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("n.mdb"));
    Options o;
    o.format = Format::Jet4;
    ASSERT_TRUE(writeJetFile(path, {t}, o));
    ASSERT_EQ(checkWithMdbTools(path, {t}), QString());
    Collected got;
    vx::mdb::readJet(path, got);
    ASSERT_EQ(got.rows[0].size(), 4);
    EXPECT_EQ(got.tables[0].columns[0].scale, 3);
    EXPECT_DOUBLE_EQ(got.rows[0][0][0].toDouble(), 12345.678);
    EXPECT_DOUBLE_EQ(got.rows[0][1][0].toDouble(), -0.005);
    EXPECT_FALSE(got.rows[0][2][0].isValid());
    // The zero is written as an int but must come back as a double, and it must not be taken for
    // the Null of the row before.
    EXPECT_EQ(got.rows[0][3][0], QVariant(0.0));
}

// Jet flags a deleted row 0x8000 and leaves it on its page; a deleted table
// keeps its catalogue row, flagged the same. (mdbtools 1.0 reads that flag as
// a moved row and brings such rows as if they stood, so these files are not
// held to it.)
TEST(JetReader, DeletedRowsAndTablesAreNotRead)
{
    for (Format f : {Format::Jet3, Format::Jet4}) {
        SCOPED_TRACE(int(f));
        Table kept, gone, last;
        kept.name = QStringLiteral("Kept");
        kept.columns = {{QStringLiteral("Id"), Type::Long}, {QStringLiteral("Name"), Type::Text, 20}};
        for (int i = 0; i < 10; ++i)
            kept.rows.append({i, QStringLiteral("n%1").arg(i)});
        // These are positions in the list of rows, counted from 0: the first row and two in the
        // middle. As the Ids equal the positions, the Ids left are 1, 3, 4, 6, 7, 8 and 9.
        kept.deletedRows = {0, 2, 5};
        gone = kept;
        gone.name = QStringLiteral("Gone");
        gone.deletedRows.clear();
        gone.deleted = true;
        // The deleted table stands between two live ones, so the test also shows that the reader
        // goes on after skipping it. Since last is copied from gone, its deleted flag has to be
        // cleared again.
        last = gone;
        last.name = QStringLiteral("Last");
        last.deleted = false;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("d.mdb"));
        Options o;
        o.format = f;
        ASSERT_TRUE(writeJetFile(path, {kept, gone, last}, o));
        Collected got;
        vx::mdb::readJet(path, got);
        ASSERT_EQ(got.tables.size(), 2);
        EXPECT_EQ(got.tables[0].name, QStringLiteral("Kept"));
        EXPECT_EQ(got.tables[1].name, QStringLiteral("Last"));
        QList<qint64> ids;
        for (const QVariantList& r : got.rows[0])
            ids.append(r[0].toLongLong());
        EXPECT_EQ(ids, (QList<qint64>{1, 3, 4, 6, 7, 8, 9}));
        EXPECT_EQ(got.rows[1].size(), 10);
    }
}

// A row Access moved to another page leaves a pointer where it stood; it is
// read once, from where it now stands, and a pointer to a row the pages lack
// names the file damaged.
TEST(JetReader, RowsMovedToOtherPagesAreReadOnce)
{
    for (Format f : {Format::Jet3, Format::Jet4}) {
        SCOPED_TRACE(int(f));
        Table t;
        t.name = QStringLiteral("Moved");
        t.columns = {{QStringLiteral("Id"), Type::Long}, {QStringLiteral("Name"), Type::Text, 20}};
        for (int i = 0; i < 6; ++i)
            t.rows.append({i, QStringLiteral("Имя %1").arg(i)});
        // Two moved rows with a deleted one between them, so both flags occur in the same row
        // table.
        t.movedRows = {1, 4};
        t.deletedRows = {2};
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("moved.mdb"));
        Options o;
        o.format = f;
        // The file is built in memory because its bytes are needed again below, where the pointers
        // are altered.
        const QByteArray bytes = writeJet({t}, o);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Collected got;
        vx::mdb::readJet(path, got);
        ASSERT_EQ(got.tables.size(), 1);
        // The map sorts the rows by Id, so the test does not depend on where moved rows appear in
        // the reading order. It would also hide a row read twice, which is why the length of the
        // list is checked separately: 6 rows less 1 deleted makes 5.
        QMap<qint64, QString> rows;
        for (const QVariantList& r : got.rows[0])
            rows.insert(r[0].toLongLong(), r[1].toString());
        EXPECT_EQ(got.rows[0].size(), 5);
        EXPECT_EQ(rows.keys(), (QList<qint64>{0, 1, 3, 4, 5}));
        EXPECT_EQ(rows.value(4), QStringLiteral("Имя 4"));

        // The pointers sent to other rows of the page they point to.
        const int ps = pageSize(f);
        // The offset of the row count in a data page. The row table follows it, with two bytes for
        // each row.
        const int rco = f == Format::Jet3 ? 8 : 12;
        QByteArray broken = bytes;
        for (qsizetype p = 1; p < broken.size() / ps; ++p) {
            const uchar* pg = reinterpret_cast<const uchar*>(broken.constData() + p * ps);
            // Only data pages of tables are wanted. Long-value pages have the same type byte 1 but
            // carry "LVAL" where the others name their table's definition page.
            if (pg[0] != 1 || std::memcmp(pg + 4, "LVAL", 4) == 0)
                continue;
            const int n = pg[rco] | pg[rco + 1] << 8;
            for (int r = 0; r < n; ++r) {
                const int entry = pg[rco + 2 + 2 * r] | pg[rco + 3 + 2 * r] << 8;
                // The top bits of an entry are flags, 0x8000 for deleted and 0x4000 for moved, and
                // the low 13 bits are the row's offset in the page. An entry of 0x47f0 is
                // therefore a moved row whose pointer stands at offset 0x7f0, or 2032. Testing
                // both bits leaves out rows that are also deleted.
                if ((entry & 0xc000) == 0x4000) {
                    const qsizetype at = p * ps + (entry & 0x1fff);
                    // The pointer's lowest byte is the row number and the other three are the
                    // page, so adding 7 turns row 0 into row 7 of the same page, a row that page
                    // does not have.
                    broken[at] = char(uchar(broken[at]) + 7);
                }
            }
        }
        // Guards the loop above: had it found no moved row, the file would be unchanged and the
        // read below would rightly succeed.
        ASSERT_NE(broken, bytes);
        QFile again(path);
        ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Truncate));
        again.write(broken);
        again.close();
        try {
            Collected none;
            vx::mdb::readJet(path, none);
            ADD_FAILURE() << "read";
        } catch (const JetError& e) {
            EXPECT_TRUE(e.damaged()) << e.text().toStdString();
            EXPECT_TRUE(e.text().contains(QLatin1String("moved row"))) << e.text().toStdString();
        }
    }
}

// Jet 4 keeps a text compressed when every character fits a byte, else as
// UCS-2; a compressed text may switch between the two with a zero byte.
TEST(JetText, Jet4TextsReadCompressedOrNot)
{
    using vx::mdb::decodeJet4Text;
    // The bytes ff fe mark a compressed text. The literal is split in two because the letters a, b
    // and c are hex digits and would otherwise be taken into the escape.
    EXPECT_EQ(decodeJet4Text(QByteArray("\xff\xfe" "abc", 5)), QStringLiteral("abc"));
    // Without the mark the text is UCS-2, low byte first. The length is passed explicitly since
    // the literal contains zero bytes.
    EXPECT_EQ(decodeJet4Text(QByteArray("a\0b\0", 4)), QStringLiteral("ab"));
    // After "ab" the zero byte switches to two-byte characters, 16 04 is U+0416 or Ж, and the next
    // zero switches back for the "c".
    EXPECT_EQ(decodeJet4Text(QByteArray("\xff\xfe" "ab\0\x16\x04\0c", 9)), QStringLiteral("abЖc"));
    EXPECT_EQ(decodeJet4Text(QByteArray()), QString());
}

// Jet 3 texts are in the legacy code page of the setting.
TEST(JetText, Jet3TextsFollowTheCodePage)
{
    Table t;
    t.name = QStringLiteral("Words");
    t.columns = {{QStringLiteral("Word"), Type::Text, 20}};
    t.rows = {{QStringLiteral("Grüße")}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.mdb"));
    Options o;
    o.codePage = QStringLiteral("windows-1252");
    ASSERT_TRUE(writeJetFile(path, {t}, o));
    Collected western;
    vx::mdb::JetReaderOptions r;
    r.codePage = QStringLiteral("windows-1252");
    vx::mdb::readJet(path, western, r);
    EXPECT_EQ(western.rows[0][0][0].toString(), QStringLiteral("Grüße"));
    Collected cyrillic;  // the default: windows-1251
    vx::mdb::readJet(path, cyrillic);
    // The same bytes read under the other code page: ü is 0xfc, which is ь in windows-1251, and ß
    // is 0xdf, which is Я. The ASCII letters are the same in both.
    EXPECT_EQ(cyrillic.rows[0][0][0].toString(), QStringLiteral("GrьЯe"));
}

// Tables come in the catalogue's order with all their rows, also when a
// definition spans pages, the rows fill many and the usage maps point to map
// pages (Jet 4 here).
TEST(JetReader, ManyTablesColumnsAndRows)
{
    for (Format f : {Format::Jet3, Format::Jet4}) {
        SCOPED_TRACE(int(f));
        Table wide;
        wide.name = QStringLiteral("Wide");
        // The 120 names come to 3130 characters, more than a Jet 3 page of 2048 bytes and, at two
        // bytes each, more than a Jet 4 page of 4096. That is what makes the definition run over
        // several pages. Even columns are texts and odd ones are numbers.
        for (int i = 0; i < 120; ++i)
            wide.columns.append({QStringLiteral("Column_with_a_long_name_%1").arg(i), i % 2 ? Type::Long : Type::Text, 10});
        QVariantList row;
        for (int i = 0; i < 120; ++i)
            row.append(i % 2 ? QVariant(i) : QVariant(QStringLiteral("v%1").arg(i)));
        wide.rows = {row, row};
        Table tall;
        tall.name = QStringLiteral("Tall");
        tall.columns = {{QStringLiteral("Id"), Type::Long}, {QStringLiteral("Name"), Type::Text, 40}};
        for (int i = 0; i < 3000; ++i)
            tall.rows.append({i, QStringLiteral("Профиль %1").arg(i)});
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.mdb"));
        Options o;
        o.format = f;
        o.indirectMaps = f == Format::Jet4;
        ASSERT_TRUE(writeJetFile(path, {wide, tall}, o));
        ASSERT_EQ(checkWithMdbTools(path, {wide, tall}), QString());
        Collected got;
        vx::mdb::readJet(path, got);
        ASSERT_EQ(got.tables.size(), 2);
        EXPECT_EQ(got.tables[0].name, QStringLiteral("Wide"));
        EXPECT_EQ(got.tables[0].columns.size(), 120);
        EXPECT_EQ(got.tables[0].columns[119].name, QStringLiteral("Column_with_a_long_name_119"));
        // The last text and the last number of the second row are checked, as a mistake in
        // locating any earlier column tends to shift these.
        EXPECT_EQ(got.rows[0][1][118], QVariant(QStringLiteral("v118")));
        EXPECT_EQ(got.rows[0][1][119], QVariant(qint64(119)));
        ASSERT_EQ(got.rows[1].size(), 3000);
        // The last row carries its own number, so a page that was skipped or read out of order
        // shows here even if the count is right.
        EXPECT_EQ(got.rows[1][2999][1], QVariant(QStringLiteral("Профиль 2999")));
    }
}

}  // namespace vx::jettest

namespace vx::jettest {

// Written files with bytes changed at random (a fixed seed): each is read or
// refused as damaged, and the helper never fails in a way of its own.
TEST(JetReader, ChangedBytesAreReadOrNamedDamaged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.mdb"));
    // The sequence of mt19937 for a given seed is fixed by the C++ standard, and the draws below
    // use plain remainders instead of library distributions, whose results vary between
    // implementations. A failing round can therefore be repeated anywhere.
    std::mt19937 random(61);
    int refused = 0;
    for (Format f : {Format::Jet3, Format::Jet4}) {
        const QList<ValueCase> cases = valueCases();
        Table t;
        t.name = QStringLiteral("Values");
        QVariantList row;
        for (const ValueCase& c : cases) {
            t.columns.append(c.column);
            row.append(c.written);
        }
        t.rows = {row, row, row};
        Options o;
        o.format = f;
        const QByteArray written = writeJet({t}, o);
        const int pages = int(written.size() / pageSize(f));
        for (int round = 0; round < 8; ++round) {
            // Each round starts from the unchanged file, so damage does not add up from one round
            // to the next.
            QByteArray bytes = written;
            // Mostly the heads of pages, where the pointers and row tables are.
            const int changes = 1 + int(random() % 4);
            for (int k = 0; k < changes; ++k) {
                // Page 0 is left alone: changes to the database header can make the file foreign
                // instead of damaged, and the test expects damaged for every refusal.
                const int page = 1 + int(random() % quint32(pages - 1));
                // Only the first 48 bytes of the page are touched.
                const qsizetype at = qsizetype(page) * pageSize(f) + qsizetype(random() % 48);
                bytes[at] = char(random() & 0xff);
            }
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            Collected got;
            try {
                // A read that succeeds is accepted whatever its values, since a changed byte may
                // simply be a different valid value.
                vx::mdb::readJet(path, got);
            } catch (const JetError& e) {
                ++refused;
                SCOPED_TRACE(round);
                EXPECT_TRUE(e.damaged()) << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
                // These two texts belong to a helper that ended with an unknown exit code or died
                // by a signal, as the unknown_failure and crash cases of the helper test expect.
                // Here the helper must notice the damage itself and report it.
                EXPECT_FALSE(e.text().contains(QLatin1String("exit code"))) << e.text().toStdString();
                EXPECT_FALSE(e.text().contains(QLatin1String("stopped on it"))) << e.text().toStdString();
            }
        }
    }
    // Makes sure that the changes reach something that matters: if all 16 files were read, the
    // checks in the handler would never have run.
    EXPECT_GT(refused, 0);
}

}  // namespace vx::jettest
