// The copy of a Jet database into a temporary SQLite file: a faithful copy
// with the kind's indexes, and every kind of bad input refused with a message
// naming the file, the source untouched and no file left anywhere.
#include "converter/jet/jet_import.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/jet/jet_structure.h"
#include "support/jet/jet_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace vx::jettest {

using namespace vx::testjet;
using vx::converter::copyJetDatabase;
using vx::converter::JetImportError;
using vx::converter::JetImportOptions;
using vx::db::Database;
using vx::db::FieldType;

namespace {

// A catalogue of version 12: Propertis, Accessories as the structure has it,
// Kits without the column its keys are on, and a table the structure lacks.
QList<Table> catalogue()
{
    using vx::database::builtInStructure;
    using vx::database::DbKind;
    const auto& s = builtInStructure(DbKind::Catalog);
    Table acc = jetTableOf(*s.table(QStringLiteral("Accessories")));
    acc.columns[0].name = QStringLiteral("ID");  // the key's column, spelled otherwise than the structure
    for (int i = 0; i < 40; ++i) {
        QVariantList row;
        for (const Column& c : acc.columns) {
            if (c.name == QLatin1String("ID"))
                row.append(i == 0 ? QStringLiteral("ABC-1") : QStringLiteral("Фурнитура %1").arg(i));
            else if (c.type == Type::Text)
                row.append(QStringLiteral("т%1").arg(i).left(c.size));
            else if (c.type == Type::Memo)
                row.append(i == 3 ? QString(QStringLiteral("Операция; ")).repeated(300) : QStringLiteral("x"));
            else
                row.append(i);
        }
        acc.rows.append(row);
    }
    Table kits = jetTableOf(*s.table(QStringLiteral("Kits")));
    kits.columns.removeFirst();  // Kit_Name
    kits.rows = {QVariantList(kits.columns.size())};
    Table extra;
    extra.name = QStringLiteral("Old_notes");
    extra.columns = {{QStringLiteral("When"), Type::Date}, {QStringLiteral("Done"), Type::Bool},
                     {QStringLiteral("Sum"), Type::Currency}, {QStringLiteral("Nr"), Type::Long, 0, true}};
    extra.rows = {{QDateTime(QDate(1999, 12, 31), QTime(23, 0)), true, 12.34, 41}};
    return {jetPropertis(QStringLiteral("Vexlanv12"), QStringLiteral("12")), acc, kits, extra};
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

}  // namespace

class JetCopyTest : public ::testing::TestWithParam<Format> {};

TEST_P(JetCopyTest, EveryTableAndColumnWithTheKindsIndexes)
{
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Vexlan.mdb"));
    const QList<Table> tables = catalogue();
    Options o;
    o.format = GetParam();
    ASSERT_TRUE(writeJetFile(source, tables, o));
    ASSERT_EQ(checkWithMdbTools(source, tables), QString());
    const QByteArray before = fileBytes(source);

    JetImportOptions options;
    options.tempFolder = temp.path();
    const auto copy = copyJetDatabase(source, options);
    EXPECT_EQ(copy.kind, QStringLiteral("catalog"));
    EXPECT_EQ(copy.marker, QStringLiteral("Vexlanv12"));
    EXPECT_EQ(copy.version, 12.0);
    EXPECT_EQ(copy.format, GetParam() == Format::Jet3 ? 3 : 4);
    EXPECT_TRUE(copy.path.startsWith(temp.path())) << copy.path.toStdString();
    EXPECT_EQ(fileBytes(source), before);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Vexlan.mdb")});

    auto db = Database::open(copy.path, Database::OpenMode::ReadOnly);
    QStringList names = db->tableNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Accessories"), QStringLiteral("Kits"), QStringLiteral("Old_notes"),
                                  QStringLiteral("Propertis")}));
    const auto& structure = vx::database::builtInStructure(vx::database::DbKind::Catalog);
    for (const QString& name : {QStringLiteral("Accessories"), QStringLiteral("Kits")}) {
        const vx::db::TableDef have = db->tableDef(name);
        const vx::db::TableDef* want = structure.table(name);
        for (const vx::db::FieldDef& f : have.fields) {
            SCOPED_TRACE(QString(name + QLatin1Char('.') + f.name).toStdString());
            const vx::db::FieldDef* w = want->field(f.name);
            ASSERT_TRUE(w);
            EXPECT_EQ(f.type, w->type);
            if (f.type == FieldType::Text) {
                EXPECT_EQ(f.size, w->size > 0 ? w->size : 255);
            }
        }
    }
    // Indexes: Accessories has its key; Kits lacks the column its keys are on.
    const vx::db::TableDef acc = db->tableDef(QStringLiteral("Accessories"));
    ASSERT_TRUE(acc.primaryKey());
    EXPECT_EQ(acc.primaryKey()->fields, QStringList{QStringLiteral("ID")});
    EXPECT_TRUE(db->tableDef(QStringLiteral("Kits")).indexes.isEmpty());
    EXPECT_TRUE(db->tableDef(QStringLiteral("Old_notes")).indexes.isEmpty());
    // Values, and keys that do not mind letter case.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories")).toInt(), 40);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Name FROM Accessories WHERE Id = ?"), {QStringLiteral("abc-1")}),
              QVariant(QStringLiteral("т0")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Accessories WHERE Id = ?"), {QStringLiteral("ФУРНИТУРА 7")})
                  .toInt(),
              1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Operations FROM Accessories WHERE Id = ?"), {QStringLiteral("Фурнитура 3")}),
              QVariant(QString(QStringLiteral("Операция; ")).repeated(300)));
    auto rs = db->openRecordset(QStringLiteral("Old_notes"));
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(QStringLiteral("When")).toDateTime(), QDateTime(QDate(1999, 12, 31), QTime(23, 0)));
    EXPECT_EQ(rs->value(QStringLiteral("Done")), QVariant(true));
    EXPECT_DOUBLE_EQ(rs->value(QStringLiteral("Sum")).toDouble(), 12.34);
    EXPECT_EQ(rs->value(QStringLiteral("Nr")).toInt(), 41);  // an autonumber keeps its values
    EXPECT_EQ(db->tableDef(QStringLiteral("Old_notes")).field(QStringLiteral("Nr"))->type, FieldType::Counter);
    rs.reset();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Old_notes WHERE Done = -1")).toInt(), 1);
    db->close();
    db.reset();
    QFile::remove(copy.path);
}

// A catalogue below version 8 takes the indexes of the tables only version 6
// has from the version-6 source: none for its price groups, whose ids the
// conversion's key test checks for repeats.
TEST(JetCopy, OldVersionsTakeTheVersion6Indexes)
{
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Vexlan6.mdb"));
    const vx::db::TableDef declared =
        *vx::database::builtInStructure(vx::database::DbKind::Catalog, 6).table(QStringLiteral("Price_groups"));
    Table groups = jetTableOf(declared);
    groups.rows = {QVariantList{QStringLiteral("G1"), QStringLiteral("C"), 1.5, QStringLiteral("EUR"),
                                QStringLiteral("m"), false},
                   QVariantList{QStringLiteral("G1"), QStringLiteral("C"), 2.5, QStringLiteral("EUR"),
                                QStringLiteral("m"), false}};
    const QList<Table> tables{jetPropertis(QStringLiteral("Vexlanv6"), QStringLiteral("6")), groups};
    ASSERT_TRUE(writeJetFile(source, tables));
    JetImportOptions options;
    options.tempFolder = temp.path();
    const auto copy = copyJetDatabase(source, options);
    EXPECT_EQ(copy.version, 6.0);
    auto db = Database::open(copy.path, Database::OpenMode::ReadOnly);
    const vx::db::TableDef def = db->tableDef(QStringLiteral("Price_groups"));
    EXPECT_EQ(def.indexes.size(), declared.indexes.size());
    EXPECT_EQ(bool(def.primaryKey()), bool(declared.primaryKey()));
    // A repeated id is copied as it stands, for the key test to report.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Price_groups")).toInt(), 2);
    db.reset();
    QFile::remove(copy.path);
}

// Every marker the conversion takes names its kind, the offers marker of
// version 7 ("Dovovuzi7", which has no kind word in it) included.
TEST(JetCopy, EveryMarkerOfTheSharedKindsNamesItsKind)
{
    const struct {
        const char* marker;
        const char* version;
        const char* kind;
    } cases[] = {
        {"Vexlan", "6", "catalog"},     {"Vexlanv7", "7", "catalog"},    {"Vexlanv17", "17", "catalog"},
        {"Dovovuzi7", "7.1", "offers"}, {"Offerts", "6", "offers"},      {"Glassesv7", "7", "glasses"},
        {"Skladv7", "7", "store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.marker);
        QTemporaryDir dir, temp;
        const QString source = dir.filePath(QStringLiteral("kind.mdb"));
        ASSERT_TRUE(writeJetFile(source, {jetPropertis(QString::fromLatin1(c.marker), QString::fromLatin1(c.version))}));
        JetImportOptions options;
        options.tempFolder = temp.path();
        try {
            const auto copy = copyJetDatabase(source, options);
            EXPECT_EQ(copy.kind, QString::fromLatin1(c.kind));
            EXPECT_EQ(copy.marker, QString::fromLatin1(c.marker));
            QFile::remove(copy.path);
        } catch (const JetImportError& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

// Jet kept the keys the structure declares: rows that break one are a
// damaged file, and the copy made so far is removed.
TEST(JetCopy, RowsBreakingAKeyAreADamagedFile)
{
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Vexlan.mdb"));
    QList<Table> tables = catalogue();
    tables[1].rows[2] = tables[1].rows[1];  // Accessories: the same Id twice
    ASSERT_TRUE(writeJetFile(source, tables));
    JetImportOptions options;
    options.tempFolder = temp.path();
    try {
        copyJetDatabase(source, options);
        ADD_FAILURE() << "copied";
    } catch (const JetImportError& e) {
        EXPECT_TRUE(e.damaged());
        EXPECT_TRUE(e.text().contains(source)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String("Accessories"))) << e.text().toStdString();
    }
    EXPECT_TRUE(entries(temp.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Formats, JetCopyTest, ::testing::Values(Format::Jet3, Format::Jet4),
                         [](const auto& info) { return info.param == Format::Jet3 ? "Jet3" : "Jet4"; });

// ---- bad input --------------------------------------------------------------

namespace {

uint16_t get16(const QByteArray& b, qsizetype at) { return uint16_t(uchar(b[at]) | uchar(b[at + 1]) << 8); }
uint32_t get32(const QByteArray& b, qsizetype at) { return uint32_t(get16(b, at)) | uint32_t(get16(b, at + 2)) << 16; }
void set16(QByteArray& b, qsizetype at, uint32_t v)
{
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}
void set32(QByteArray& b, qsizetype at, uint32_t v)
{
    set16(b, at, v & 0xffff);
    set16(b, at + 2, v >> 16);
}

// The fixture every damage starts from: a Jet 3 offers file whose Notes hold
// a memo on a long-value chain (pieces of at most 600 bytes).
QList<Table> damageFixture()
{
    Table notes;
    notes.name = QStringLiteral("Notes");
    notes.columns = {{QStringLiteral("Id"), Type::Long}, {QStringLiteral("Body"), Type::Memo}};
    for (int i = 0; i < 30; ++i)
        notes.rows.append({i, i == 5 ? QString(QStringLiteral("Заметка ")).repeated(400) : QStringLiteral("short")});
    return {jetPropertis(QStringLiteral("Offertsv10"), QStringLiteral("10")), notes};
}

constexpr int kPage = 2048;
constexpr int kRowCount = 8;  // Jet 3: the row count of a data page
// The writer's layout: the database page, the usage maps, the catalogue's
// definition, Propertis' definition and data page, then Notes' definition.
constexpr uint32_t kPropertisDefinition = 3;
constexpr uint32_t kNotesDefinition = 5;

// Pages of the written fixture by what they are.
int firstPage(const QByteArray& b, const std::function<bool(const char*)>& is)
{
    for (int p = 1; p < b.size() / kPage; ++p)
        if (is(b.constData() + p * kPage))
            return p;
    return -1;
}
int dataPageOf(const QByteArray& b, uint32_t tdef)
{
    return firstPage(b, [tdef](const char* p) {
        uint32_t t;
        std::memcpy(&t, p + 4, 4);
        return p[0] == 1 && t == tdef && std::memcmp(p + 4, "LVAL", 4) != 0;
    });
}
// The first piece of the memo chain: the long-value row whose next pointer is not 0.
qsizetype chainHead(const QByteArray& b, int* nextAt)
{
    for (int p = 1; p < b.size() / kPage; ++p) {
        const char* pg = b.constData() + p * kPage;
        if (pg[0] != 1 || std::memcmp(pg + 4, "LVAL", 4) != 0)
            continue;
        const int rows = get16(b, p * kPage + kRowCount);
        for (int r = 0; r < rows; ++r) {
            const int start = get16(b, p * kPage + kRowCount + 2 + 2 * r) & 0x1fff;
            if (get32(b, p * kPage + start) != 0) {
                *nextAt = p * kPage + start;
                return p;
            }
        }
    }
    return -1;
}

struct Damage {
    const char* name;
    std::function<void(QByteArray&)> apply;
    const char* message;  // a part of the error's text
    bool damaged;         // else foreign or refused
};

QList<Damage> damages()
{
    return {
        {"truncated_inside_a_page", [](QByteArray& b) { b.truncate(b.size() - 700); }, "cut short", true},
        {"truncated_at_a_page", [](QByteArray& b) { b.truncate(b.size() - 3 * kPage); }, "points to page", true},
        // Whole pages, but fewer than the header and catalogue a database begins with.
        {"two_pages_only", [](QByteArray& b) { b.truncate(2 * kPage); }, "fewer than the 3 pages", true},
        {"bad_usage_map_pointer",
         [](QByteArray& b) {
             set32(b, kNotesDefinition * kPage + 35, 0x7fff00);  // the usage map's page and row
         },
         "the usage map of the table Notes points to page 32767", true},
        {"bad_long_value_pointer",
         [](QByteArray& b) {
             int at = 0;
             chainHead(b, &at);
             set32(b, at, 2u << 8);  // the chain goes on at the catalogue's definition
         },
         "no long-value page", true},
        {"definition_chain_loops",
         [](QByteArray& b) { set32(b, kPropertisDefinition * kPage + 4, kPropertisDefinition); },
         "loops", true},
        {"long_value_chain_loops",
         [](QByteArray& b) {
             int at = 0;
             const qsizetype page = chainHead(b, &at);
             // The first piece points back to itself.
             const int rows = get16(b, page * kPage + kRowCount);
             for (int r = 0; r < rows; ++r)
                 if ((get16(b, page * kPage + kRowCount + 2 + 2 * r) & 0x1fff) == at - page * kPage)
                     set32(b, at, uint32_t(page) << 8 | uint32_t(r));
         },
         "loops", true},
        {"wrong_page_size", [](QByteArray& b) { b[0x14] = 1; }, "no definition page", true},
        {"row_longer_than_its_page",
         [](QByteArray& b) {
             const int p = dataPageOf(b, kNotesDefinition);
             set16(b, p * kPage + kRowCount + 2, 3);  // row 0 starts inside the page header
         },
         "longer than its page", true},
        {"long_value_chain_breaks",
         [](QByteArray& b) {
             int at = 0;
             chainHead(b, &at);
             set32(b, at, 0);
         },
         "breaks", true},
        {"memo_claims_a_huge_length",
         [](QByteArray& b) {
             // The memo's head in its row: 3200 bytes on a chain.
             const qsizetype at = b.indexOf(QByteArray("\x80\x0c\x00\x00", 4));
             set32(b, at, 100u << 20);
         },
         "a long value of the table Notes", true},
        {"no_jet_file", [](QByteArray& b) { b = QByteArray("id;name\r\n1;Frame\r\n").repeated(300); }, "no Jet database", false},
        {"empty_file", [](QByteArray& b) { b.clear(); }, "no Jet database", false},
        {"accdb", [](QByteArray& b) { b[0x14] = 3; }, ".accdb", false},
    };
}

class JetBadInput : public ::testing::TestWithParam<Damage> {};

}  // namespace

TEST_P(JetBadInput, GivesItsMessageLeavesTheSourceAndNoFile)
{
    const Damage& d = GetParam();
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Offerts.mdb"));
    QByteArray bytes = writeJet(damageFixture());
    d.apply(bytes);
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    JetImportOptions options;
    options.tempFolder = temp.path();
    try {
        copyJetDatabase(source, options);
        ADD_FAILURE() << "copied";
    } catch (const JetImportError& e) {
        EXPECT_TRUE(e.text().contains(source)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String(d.message))) << e.text().toStdString();
        EXPECT_EQ(e.damaged(), d.damaged) << e.text().toStdString();
        if (d.damaged)
            EXPECT_TRUE(e.text().contains(QLatin1String("damaged"))) << e.text().toStdString();
    }
    EXPECT_EQ(fileBytes(source), bytes);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Offerts.mdb")});
    EXPECT_TRUE(entries(temp.path()).isEmpty()) << entries(temp.path()).join(QLatin1Char(',')).toStdString();
}

// Undamaged, the fixture is read by mdbtools and copied: each case above
// fails by its damage alone.
TEST(JetBadInputFixture, IsSoundBeforeItsDamage)
{
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Offerts.mdb"));
    ASSERT_TRUE(writeJetFile(source, damageFixture()));
    ASSERT_EQ(checkWithMdbTools(source, damageFixture()), QString());
    JetImportOptions options;
    options.tempFolder = temp.path();
    const auto copy = copyJetDatabase(source, options);
    EXPECT_EQ(copy.kind, QStringLiteral("offers"));
    EXPECT_EQ(copy.version, 10.0);
    auto db = Database::open(copy.path, Database::OpenMode::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Body FROM Notes WHERE Id = 5")),
              QVariant(QString(QStringLiteral("Заметка ")).repeated(400)));
    db.reset();
    QFile::remove(copy.path);
}

INSTANTIATE_TEST_SUITE_P(Damages, JetBadInput, ::testing::ValuesIn(damages()),
                         [](const auto& info) { return std::string(info.param.name); });

// Jet files that are well made but no database of the system, or made in a
// way the system never made its files.
struct Foreign {
    const char* name;
    QList<Table> tables;
    Options options;
    const char* message;
};

class JetForeign : public ::testing::TestWithParam<Foreign> {};

TEST_P(JetForeign, IsRefusedWithAMessageSayingWhy)
{
    const Foreign& c = GetParam();
    QTemporaryDir dir, temp;
    const QString source = dir.filePath(QStringLiteral("Other.mdb"));
    ASSERT_TRUE(writeJetFile(source, c.tables, c.options));
    if (c.options.databaseKey == 0 && c.options.password.isEmpty() && c.options.engineName.isEmpty())
        ASSERT_EQ(checkWithMdbTools(source, c.tables), QString());
    const QByteArray before = fileBytes(source);
    JetImportOptions options;
    options.tempFolder = temp.path();
    try {
        copyJetDatabase(source, options);
        ADD_FAILURE() << "copied";
    } catch (const JetImportError& e) {
        EXPECT_TRUE(e.text().contains(source)) << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QLatin1String(c.message))) << e.text().toStdString();
        EXPECT_FALSE(e.damaged()) << e.text().toStdString();
    }
    EXPECT_EQ(fileBytes(source), before);
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("Other.mdb")});
    EXPECT_TRUE(entries(temp.path()).isEmpty());
}

namespace {

Table someTable()
{
    Table t;
    t.name = QStringLiteral("Clients");
    t.columns = {{QStringLiteral("Name"), Type::Text, 50}};
    t.rows = {{QStringLiteral("Иванов")}};
    return t;
}

Options with(const std::function<void(Options&)>& change)
{
    Options o;
    change(o);
    return o;
}

const Foreign kForeign[] = {
    {"no_propertis", {someTable()}, {}, "no table Propertis"},
    {"unknown_marker", {jetPropertis(QStringLiteral("Lang2017"), QStringLiteral("17")), someTable()}, {},
     "names no database kind"},
    {"encrypted", {someTable()}, with([](Options& o) { o.databaseKey = 0x1234567; }), "encrypted"},
    {"password_jet3", {someTable()}, with([](Options& o) { o.password = QStringLiteral("secret"); }), "password"},
    {"password_jet4", {someTable()},
     with([](Options& o) {
         o.format = Format::Jet4;
         o.password = QStringLiteral("secret");
     }),
     "password"},
    {"ace_engine", {someTable()}, with([](Options& o) { o.engineName = "Standard ACE DB"; }), ".accdb"},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Files, JetForeign, ::testing::ValuesIn(kForeign),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace vx::jettest
