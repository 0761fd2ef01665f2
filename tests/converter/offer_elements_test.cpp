// The offers database's element rows: the key table of version 6, the
// Variables rules of version 8, and whole offers databases converted.
#include "converter_fixture.h"
#include "geometry/working_session.h"
#include "model/storage_fixtures.h"

#include "converter/catalogue/catalogue_tables.h"
#include "converter/convert_context.h"
#include "converter/offers/element_rows.h"
#include "converter/quorbit10.h"
#include "converter/table_converter.h"
#include "database/version8_template.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/write_fault.h"
#include "platform/vb/vb_number.h"

#include <gtest/gtest.h>
#include <tuple>

using namespace vx::converter;
using vx::database::DbKind;

namespace offerelementstest {

using convtest::addRow;
using convtest::makeSource;

// The text opens with a line break and ends each entry with one, so lines({"a=1"}) is
// "\r\na=1\r\n" and an empty list is just "\r\n". The tests compare whole strings, so the leading
// break is part of what they demand of Variables.
QString lines(const QStringList& l)
{
    QString t = "\r\n";
    for (const QString& x : l)
        t += x + "\r\n";
    return t;
}

// Each pair holds the text written before a value and the column of the module row that gives the
// value. The comparison is exact, so spelling, letter case and order of the pairs all count.
// Leaves read the column pl_frame too, but write it as Pl_wing=.
TEST(OfferElementRows, ModuleKeysByElementKind)
{
    using K = QList<QPair<QString, QString>>;
    // An empty list means that the kind takes nothing from its module. That goes for a typ without
    // keys (30), and also for a SubTyp outside the known ones within a known typ, such as 0/8,
    // 0/-1 or 10/11.
    const struct Case {
        int typ, subTyp;
        K keys;
    } cases[] = {
        {0, 0, {{"Pl_frame=", "pl_frame"}}},
        {0, 1, {{"dist_h_w=", "dist_h_w"}, {"dist_l_w=", "dist_l_w"}, {"Pl_wing=", "pl_frame"}}},
        {0, 3, {{"Dist_h_w2=", "dist_h_w2"}, {"Dist_m_w2=", "dist_m_w2"}, {"Dist_l_w2=", "dist_l_w2"}, {"Pl_wing=", "pl_frame"}}},
        {0, 4, {{"Dist_h_d=", "dist_h_d"}, {"Dist_l_d=", "dist_l_d"}, {"Pl_wing=", "pl_frame"}, {"Dist2bottom=", "Dist2bottom"}}},
        {0, 6, {{"Dist_h_d2=", "dist_h_d2"}, {"Dist_m_d2=", "dist_m_d2"}, {"Dist_l_d2=", "dist_l_d2"},
                {"Pl_wing=", "pl_frame"}, {"Dist2bottom=", "Dist2bottom"}}},
        {0, 7, {{"Dist_h_sw=", "dist_h_sw"}, {"Dist_l_sw=", "dist_l_sw"}, {"Pl_wing=", "pl_frame"}}},
        {0, 8, {}},
        {0, -1, {}},
        {10, 12, {{"Dist_h_gl=", "dist_h_gl"}, {"Dist_l_gl=", "dist_l_gl"}}},
        {10, 11, {}},
        {20, 1, {{"Pl_t=", "pl_t"}}},
        {20, 27, {}},
        {20, 28, {}},
        {30, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(moduleKeysOf(c.typ, c.subTyp), c.keys) << c.typ << "/" << c.subTyp;
}

TEST(OfferElementRows, AccessoryLines)
{
    // The line is the id, an equals sign and the column's text without its leading blanks. A text
    // that brings its own equals sign is appended as it stands: "=1" gives A1=1 and " =4" gives
    // "A1 =4" with the blank kept. An empty text still gets the sign, while a Null leaves the id
    // alone on its line.
    const struct Case {
        const char* id;
        QVariant col;
        const char* line;
    } cases[] = {{"A1", "2", "A1=2\r\n"},   {"A1", "  4", "A1=4\r\n"}, {"A1", "=1", "A1=1\r\n"},
                 {"A1", " =4", "A1 =4\r\n"}, {"A1", "", "A1=\r\n"},   {"A1", QVariant(), "A1\r\n"}};
    for (const Case& c : cases)
        EXPECT_EQ(elementAccessoryLine(c.id, c.col), QString(c.line)) << c.id << c.col.toString().toStdString();
}

// The rules of version 8, the worked example under both separators, and a
// slide wing, which gets the lines of its leaf.
TEST(OfferElementRows, Version8VariablesByRule)
{
    // The blanks around the equals sign and the comma in 12,5 are there on purpose: the key must
    // still be found, and the value must come out as the same text under both separators, because
    // it is copied and not read as a number.
    const QString wing71 = lines({"dist_h_w=10", "dist_l_w = 12,5", "Pl_wing=4"});
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        SCOPED_TRACE(QString(sep).toStdString());
        // A plain wing has one height distance and one side distance, so 10 fills both dist_u and
        // dist_b, and 12,5 fills both dist_l and dist_r. Keys the element has no value for are
        // still written, with nothing after the equals sign.
        EXPECT_EQ(version8Variables(0, 1, wing71, sep),
                  lines({"pl=4", "dist_u=10", "dist_b=10", "dist_l=12,5", "dist_r=12,5", "Assembly_Use_Rabbet=",
                         "nodesoverlap=", "pl_mr="}));
        // Two of these values are negated on the way: Dist2bottom=-5 becomes dist_b=5, and
        // Dist_m_d2=2.5 becomes -2.5 on the side where the two leaves meet. A negated value is
        // written anew as a number.
        const QString door = lines({"Dist_h_d2=7", "Dist_m_d2=2.5", "Dist_l_d2=3", "Pl_wing=1", "Dist2bottom=-5"});
        // The negated middle distance is the one value here that follows the separator, so it
        // needs two expected forms, while copied values need only one.
        const QString half = sep == u'.' ? "-2.5" : "-2,5";
        EXPECT_EQ(version8Variables(0, 5, door, sep),
                  lines({"pl=1", "dist_u=7", "dist_b=5", "dist_l=3", "dist_r=" + half, "Assembly_Use_Rabbet=",
                         "nodesoverlap=", "pl_mr="}));
        // SubTyp 6 is the mirror of 5: the same text gives the same dist_u and dist_b, but the
        // negated middle distance moves from dist_r to dist_l.
        EXPECT_EQ(version8Variables(0, 6, door, sep),
                  lines({"pl=1", "dist_u=7", "dist_b=5", "dist_l=" + half, "dist_r=3", "Assembly_Use_Rabbet=",
                         "nodesoverlap=", "pl_mr="}));
    }
    // Keys are found whatever their letter case, and a key without a rule, such as other=9, is
    // dropped. A missing value that is only copied stays empty (pl=), but one that is negated
    // becomes 0: without Dist2bottom the door gets dist_b=0, and dist_m_w2=x gives dist_r=0. Typ
    // 20 takes pl_t and no distances, and 10/12 takes its two distances and nothing else.
    const struct Case {
        int typ, subTyp;
        QString v71, v8;  // a null v8: no rule holds
    } cases[] = {
        {0, 0, lines({"pl_frame=3", "NodesOverlap=1", "other=9"}), lines({"pl=3", "nodesoverlap=1", "pl_mr="})},
        {0, 2, lines({"dist_h_w2=1", "dist_l_w2=2", "dist_m_w2=x"}),
         lines({"pl=", "dist_u=1", "dist_b=1", "dist_l=2", "dist_r=0", "Assembly_Use_Rabbet=", "nodesoverlap=", "pl_mr="})},
        {0, 4, lines({"dist_h_d=1", "dist_l_d=2"}),
         lines({"pl=", "dist_u=1", "dist_b=0", "dist_l=2", "dist_r=2", "Assembly_Use_Rabbet=", "nodesoverlap=", "pl_mr="})},
        {0, 7, lines({"Dist_h_sw=6", "Dist_l_sw=8", "Pl_wing=2"}),
         lines({"pl=2", "dist_u=6", "dist_b=6", "dist_l=8", "dist_r=8", "Assembly_Use_Rabbet=", "nodesoverlap=", "pl_mr="})},
        {20, 1, lines({"pl_t=5", "dist_h_w=1"}), lines({"pl=5", "nodesoverlap=", "pl_mr="})},
        {10, 12, lines({"Dist_h_gl=4", "Dist_l_gl=6"}), lines({"dist_h_gl=4", "dist_l_gl=6"})},
        {0, 8, lines({"pl_frame=3"}), QString()},
        {30, 12, lines({"pl_frame=3"}), QString()},
    };
    // The separator is fixed to the dot here, since no row of the table has a negated value with
    // decimals; the loop above covers both separators.
    for (const Case& c : cases)
        EXPECT_EQ(version8Variables(c.typ, c.subTyp, c.v71, u'.'), c.v8) << c.typ << "/" << c.subTyp;
}

// An element's version-8 Variables are the values section of the standard's
// object or leaf for its kind, under both separators; only a negated number
// too small for plain digits is written differently (the standards keep Str's exponent).
TEST(OfferElementRows, Version8VariablesAreTheStandardsValuesSections)
{
    // No two numbers in this text are the same, so a rule that reads the wrong key shows up in the
    // comparison. The spellings are mixed, and one key has blanks around its equals sign. The key
    // dist_m_w2 is left out because each pass below appends its own.
    const QString common = "\r\nPl_wing=4\r\npl_frame=3\r\npl_t=5\r\nNodesOverlap=1\r\nAssembly_Use_Rabbet = True\r\n"
                           "pl_wing_medial_result=2\r\npl_frame_medial_result=6\r\npl_t_medial_result=7\r\n"
                           "dist_h_w=10\r\ndist_l_w=12,5\r\ndist_h_w2=11\r\ndist_l_w2=13\r\ndist_h_d=14\r\n"
                           "dist_l_d=15\r\ndist_h_d2=16\r\ndist_l_d2=17\r\ndist_m_d2=1.5\r\ndist2bottom=-5\r\n"
                           "dist_h_sw=18\r\ndist_l_sw=19\r\ndist_h_gl=20\r\ndist_l_gl=21\r\n";
    // Each row ties the numbers of an element to the place where the standard's text keeps the
    // same values. Two-leaf kinds share the number after B and differ in the one after C: 0/2 is
    // read from C0B2 and 0/3 from C1B2. A kind added to the Variables rules needs its row here to
    // be compared.
    const struct Kind {
        int typ, subTyp;
        const char *kind, *section;  // the standard's member prefix and values section
    } kinds[] = {{0, 0, "f", "B0"},   {0, 1, "w", "C0B1"},   {0, 2, "dwl", "C0B2"}, {0, 3, "dwr", "C1B2"},
                 {0, 4, "d", "C0B4"}, {0, 5, "ddl", "C0B5"}, {0, 6, "ddr", "C1B5"}, {0, 7, "s", "C0B7"},
                 {20, 0, "b", "B20"}, {10, 0, "c", "B10"}};
    // Returns what stands between the opening and the closing tag, or a null string when either is
    // missing. The result of the second search is not used if the first found nothing, so a start
    // position of -1 does no harm.
    auto section = [](const QString& text, const QString& tag) {
        const QString open = "<D3" + tag + ">", close = "</D3" + tag + ">";
        const qsizetype from = text.indexOf(open);
        const qsizetype to = text.indexOf(close, from);
        return from < 0 || to < 0 ? QString() : text.mid(from + open.size(), to - from - open.size());
    };
    for (QChar sep : {QChar(u'.'), QChar(u',')}) {
        // Each entry gives the middle distance in the source, its negation in plain digits and its
        // negation as the standard's text writes it. Only 0.0000001 makes the last two differ:
        // -0.0000001 against -1E-07. The first entry names std::tuple because the element type is
        // deduced from it; the shorter braces after it rely on that.
        for (const auto& [m2, plain, exponent] : {std::tuple{"2.5", "-2.5", "-2.5"}, {"x", "0", "0"},
                                                  {"0.0000001", "-0.0000001", "-1E-07"}}) {
            const QString v71 = common + "dist_m_w2=" + m2 + "\r\n";
            for (const Kind& k : kinds) {
                SCOPED_TRACE(std::string(1, char(sep.unicode())) + " " + m2 + " " + k.section);
                // The standard is played by two callbacks. The first hands out the whole
                // version-7.1 text as the member "corrections" and a profile "P" for the kind
                // under test, and a null string for any other member. The second answers false
                // throughout. So the rule text depends on this kind and this text alone.
                const QString rules = standardRuleText(
                    [&](const QString& m) {
                        if (m == "corrections")
                            return v71;
                        return m == QLatin1String(k.kind) + "_prof" ? QStringLiteral("P") : QString();
                    },
                    [](const QString&) { return false; }, sep);
                const QString values = section(rules, k.section);
                // The check stops the test here because a tag that was not found also gives an
                // empty string, and the comparison below would then report a difference in values
                // instead of the missing section.
                ASSERT_FALSE(values.isEmpty()) << rules.toStdString();
                // The section ends before its last line break, while version8Variables closes its
                // last line, so one break is added to make the two comparable.
                QString expected = values + "\r\n";
                // Only SubTyp 2 and 3 negate dist_m_w2, so only they can hold the exponent form.
                // The equals sign is part of the search so that a whole value is met from its
                // start. With the comma as separator, "=-1E-07" is turned into "=-0,0000001"; for
                // the other two entries both texts are the same and nothing changes.
                if (k.subTyp == 2 || k.subTyp == 3)
                    expected.replace(QString("=" + QString(exponent)).replace(u'.', sep),
                                     QString("=" + QString(plain)).replace(u'.', sep));
                EXPECT_EQ(version8Variables(k.typ, k.subTyp, v71, sep), expected);
                // Proves that the standard's text really holds the exponent form, without which
                // the replacement above would have nothing to do and would hide a change in how
                // the standards write numbers. In the left leaf the middle distance lands in
                // dist_r.
                if (k.subTyp == 2)
                    EXPECT_TRUE(values.contains(QString("dist_r=" + QString(exponent)).replace(u'.', sep)));
            }
        }
    }
}

// One conversion of a single table, without the run around it. The context holds plain pointers to
// the other members, so an object must stay where it was built. Members are destroyed from the
// last to the first, which closes both databases before the folder that holds their files goes.
struct ElementRun {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> source, target;
    AConvError error;
    ConvertContext ctx;

    ElementRun(double version, const std::function<void(vx::db::Database&)>& fill)
    {
        const QString src = folder.filePath("source.mdb"), dst = folder.filePath("target.mdb");
        // Version 5 has no layout of its own here: the file is made in the layout of version 6 and
        // only its version text and the context say 5. The source is filled before it is opened
        // for the conversion.
        makeSource(src, version == 5 ? 6 : version, "Offerts", vx::vb::Str(version, u'.'), fill, DbKind::Offers);
        vx::database::createVersion8Database(DbKind::Offers, dst);
        source = vx::db::Database::open(src);
        target = vx::db::Database::open(dst);
        ctx.source = source.get();
        ctx.target = target.get();
        ctx.SourceDbVersion = version;
        ctx.error = &error;
        // With the separator fixed, expected texts such as dist_l=12.5 hold on any machine,
        // whatever its regional settings.
        ctx.decimalSeparator = u'.';
    }
    // Gives the row as a map from lower-case column names to values, so callers must ask for
    // "x_up" or "variables" in lower case. A row that is not there gives an empty map, whose
    // values read as an empty text or 0.
    QVariantMap element(int o, int m, int id)
    {
        auto rs = target->openRecordset("SELECT * FROM Main WHERE Offerta_id = ? AND Modul_id = ? AND Id = ?",
                                        vx::db::RecordsetType::Snapshot, {o, m, id});
        QVariantMap out;
        if (!rs->eof())
            for (int i = 0; i < rs->fieldCount(); ++i)
                out.insert(rs->fieldName(i).toLower(), rs->value(i));
        return out;
    }
};

// A module with a frame, a wing, a door and a slide wing, and an element of
// a module without a row; accessories in Attrib.
void fillVersion6(vx::db::Database& db)
{
    // The module's values differ from one another, so each expected line can be traced to one
    // column. Dist2bottom is 20 here and 35 in the door's own row below, which tells the two apart
    // after the conversion.
    addRow(db, "Modul_propertis", {{"offerta_Id", 1}, {"modul_id", 1}, {"pl_frame", 12.0}, {"dist_h_w", 10.0},
                                   {"dist_l_w", 12.5}, {"dist_h_d", 3.0}, {"dist_l_d", 4.0}, {"Dist2bottom", 20.0},
                                   {"dist_h_sw", 6.0}, {"dist_l_sw", 8.0}});
    // The map is taken by value because the key columns are added to it; the caller names only
    // what is special about its element.
    auto element = [&](int m, int id, int typ, int sub, QVariantMap more = {}) {
        more.insert("offerta_Id", 1);
        more.insert("modul_id", m);
        more.insert("id", id);
        more.insert("typ", typ);
        more.insert("SubTyp", sub);
        addRow(db, "Main", more);
    };
    // Element 2 is written before element 1, so the rows do not lie in the order of their keys.
    // The sum 0.1 + 0.2 is a double just above 0.3, which shows whether numbers are cut to 15
    // digits on their way.
    element(1, 2, 0, 1, {{"x_up", 0.1 + 0.2}, {"y_up", -5}, {"open_dir_up", 1}, {"path", "1.2"}});
    element(1, 1, 0, 0);
    element(1, 3, 0, 4, {{"Dist2bottom", 35}});
    element(1, 4, 0, 7);
    element(2, 1, 0, 0);  // module 2 has no row
    // The two accessories of element 2 cover both forms of col, a number after a blank and one
    // with its own equals sign. Element 1 has one accessory, and the others have none.
    addRow(db, "Attrib", {{"Offerta_id", 1}, {"Modul_id", 1}, {"id", 2}, {"Attrib_id", "H1"}, {"col", " 2"}});
    addRow(db, "Attrib", {{"Offerta_id", 1}, {"Modul_id", 1}, {"id", 2}, {"Attrib_id", "S"}, {"col", "=3"}});
    addRow(db, "Attrib", {{"Offerta_id", 1}, {"Modul_id", 1}, {"id", 1}, {"Attrib_id", "F"}, {"col", "1"}});
}

TEST(OfferElementRows, Version6ElementsTakeTheirModulesValues)
{
    ElementRun run(6, fillVersion6);
    EXPECT_TRUE(convertTable(offerMainTable(), run.ctx)) << run.error.ErrorsList.toStdString();
    // The element without a module row is logged and still converted, so the table counts as
    // converted and the error level stays 0. Level 1 belongs to faults that make convertTable
    // return false.
    EXPECT_EQ(run.error.Level, 0);
    const QVariantMap frame = run.element(1, 1, 1), wing = run.element(1, 1, 2), door = run.element(1, 1, 3),
                      slide = run.element(1, 1, 4), lone = run.element(1, 2, 1);
    // The value goes through two steps: the module's pl_frame of 12.0 becomes a version-7 line for
    // a frame, and the rules of version 8 turn that line into pl=12. A version-6 module has no key
    // for nodesoverlap, so that line stays empty.
    EXPECT_EQ(frame.value("variables").toString(), lines({"pl=12", "nodesoverlap=", "pl_mr="}));
    EXPECT_EQ(frame.value("accessories").toString(), "F=1\r\n");
    // Accessories are joined line after line with no break in front, unlike Variables.
    EXPECT_EQ(wing.value("accessories").toString(), "H1=2\r\nS=3\r\n");
    EXPECT_EQ(wing.value("variables").toString(),
              lines({"pl=12", "dist_u=10", "dist_b=10", "dist_l=12.5", "dist_r=12.5", "Assembly_Use_Rabbet=",
                     "nodesoverlap=", "pl_mr="}));
    // Numbers travel with 15 digits; whole numbers become digits in a text column.
    EXPECT_DOUBLE_EQ(wing.value("x_up").toDouble(), 0.3);
    // The check above allows a few units in the last place and would also pass for the unrounded
    // sum, 0.30000000000000004. Only this exact comparison shows that the value was rounded to 15
    // digits.
    EXPECT_EQ(wing.value("x_up").toDouble(), 0.3);
    EXPECT_EQ(wing.value("y_up").toDouble(), -5.0);
    EXPECT_EQ(wing.value("open_dir_up").toString(), "1");
    EXPECT_EQ(wing.value("path").toString(), "1.2");
    // The door's own distance to the bottom is kept; the module's travels in Variables.
    EXPECT_EQ(door.value("dist2bottom").toDouble(), 35.0);
    // The door's dist_b is the negated Dist2bottom of the module, 20 to -20, and not the 35 from
    // its own row. The distances 3 and 4 come from dist_h_d and dist_l_d.
    EXPECT_EQ(door.value("variables").toString(),
              lines({"pl=12", "dist_u=3", "dist_b=-20", "dist_l=4", "dist_r=4", "Assembly_Use_Rabbet=",
                     "nodesoverlap=", "pl_mr="}));
    EXPECT_EQ(slide.value("variables").toString(),
              lines({"pl=12", "dist_u=6", "dist_b=6", "dist_l=8", "dist_r=8", "Assembly_Use_Rabbet=",
                     "nodesoverlap=", "pl_mr="}));
    // No module row: no values of another module, and a warning that names the element.
    EXPECT_EQ(lone.value("variables").toString(), lines({"pl=", "nodesoverlap=", "pl_mr="}));
    EXPECT_TRUE(run.error.ErrorsList.contains("Main: the element 1 : 2 : 1 has no row in Modul_propertis"))
        << run.error.ErrorsList.toStdString();
}

TEST(OfferElementRows, BadElementsAreReported)
{
    // Three kinds of failure are covered: a table that is needed beside Main is gone, a column of
    // the module row is gone, and a value does not fit its field. In each of them the text logged
    // must name the place.
    const struct Case {
        const char* name;
        std::function<void(vx::db::Database&)> fill;
        const char* logged;
    } cases[] = {
        {"no Attrib",
         [](vx::db::Database& db) {
             db.execute("DROP TABLE Attrib");
             // Two elements meet the same missing table, which gives the check for a single
             // message something to count.
             addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}});
             addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 2}});
         },
         "Attrib: "},
        {"a module column missing",
         [](vx::db::Database& db) {
             // The element has no typ and so does not ask for pl_t itself, yet the missing column
             // is reported.
             db.execute("ALTER TABLE Modul_propertis DROP COLUMN pl_t");
             addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}});
         },
         "Modul_propertis: "},
        {"overflow", [](vx::db::Database& db) { addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}, {"typ", 40000}}); },
         "Overflow: table Main, key 1 : 1 : 1, column typ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ElementRun run(6, c.fill);
        EXPECT_FALSE(convertTable(offerMainTable(), run.ctx));
        // Level 1 marks a failed table, in contrast to the warning about a missing module row,
        // which leaves the level at 0.
        EXPECT_EQ(run.error.Level, 1);
        EXPECT_TRUE(run.error.ErrorsList.contains(c.logged)) << run.error.ErrorsList.toStdString();
        // Told once however many rows meet it.
        EXPECT_EQ(run.error.ErrorsList.count(c.logged), 1) << run.error.ErrorsList.toStdString();
        // The failing row is not written (the run keeps nothing of a table that reported).
        EXPECT_EQ(run.target->scalar("SELECT COUNT(*) FROM Main WHERE Id = 1").toInt(), 0);
    }
}

// A row whose offer, module or element number is missing or no number cannot
// be placed: as 0 it would take another element's place (a Null sorts first)
// or be dropped for it. It is passed over and said; the rest of the table,
// the element 0 of its module included, converts and the run keeps it.
TEST(OfferElementRows, ARowThatCannotBePlacedIsPassedOverAndSaid)
{
    // Each case spoils one part of the key. The message shows the key as it was found, with a
    // blank where a part is missing, and tells a missing value ("no value") from a text that is
    // not a number, which it quotes.
    const struct Case {
        const char* name;
        QVariant offer, module, id;
        const char* logged;
    } cases[] = {
        {"no element number", 1, 1, QVariant(), "Main: the row 1 : 1 :  is not converted: its id holds no value, no number"},
        {"element number no number", 1, 1, "x", "Main: the row 1 : 1 : x is not converted: its id holds \"x\", no number"},
        {"empty offer number", "", 1, 0, "Main: the row  : 1 : 0 is not converted: its offerta_Id holds \"\", no number"},
        {"no module number", 1, QVariant(), 0, "Main: the row 1 :  : 0 is not converted: its modul_id holds no value, no number"},
    };
    // Version 6 builds Variables from the module row and 7.1 from the element's own text, so the
    // rule for bad keys is tried on both ways.
    for (double version : {6.0, 7.1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(version));
            ElementRun run(version, [&](vx::db::Database& db) {
                // Element 0 is a genuine row and has the very key that a bad number would get if
                // it were read as 0. The spoiled row carries x_up 7.0, so the check for 1273.5
                // would show if it had taken that place.
                addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 0}, {"typ", 0}, {"x_up", 1273.5}});
                addRow(db, "Main", {{"offerta_Id", c.offer}, {"modul_id", c.module}, {"id", c.id}, {"x_up", 7.0}});
                addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 2}, {"typ", 20}, {"x_up", 636.75}});
            });
            EXPECT_TRUE(convertTable(offerMainTable(), run.ctx)) << run.error.ErrorsList.toStdString();
            EXPECT_EQ(run.error.Level, 0);
            EXPECT_EQ(run.error.ErrorsList.count(c.logged), 1) << run.error.ErrorsList.toStdString();
            // Only the two good rows arrive: the spoiled one is not stored under another key
            // either.
            EXPECT_EQ(run.target->scalar("SELECT COUNT(*) FROM Main").toInt(), 2);
            EXPECT_EQ(run.target->scalar("SELECT x_up FROM Main WHERE Offerta_id = 1 AND Modul_id = 1 AND id = 0").toDouble(),
                      1273.5);
            EXPECT_EQ(run.target->scalar("SELECT x_up FROM Main WHERE Offerta_id = 1 AND Modul_id = 1 AND id = 2").toDouble(),
                      636.75);
        }
    }
}

// Whole offers databases of every older version, to the current version.
TEST(OfferConversionRun, OlderOffersConvertWhole)
{
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        convtest::RunEnv run;
        const QString src = run.dataPath("offers.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, version, version < 7 ? "Offerts" : "Dovovuzi7", vx::vb::Str(version, u'.'),
                   [&](vx::db::Database& db) {
                       if (version < 7) {
                           fillVersion6(db);
                       } else {
                           // From version 7 on the element carries its own variables, so the
                           // module row needs only its key. The text leaves out dist_l_w, which
                           // must come out as empty dist_l and dist_r and not as 0.
                           addRow(db, "Modul_propertis", {{"offerta_Id", 1}, {"modul_id", 1}});
                           addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}, {"typ", 0}, {"SubTyp", 1},
                                               {"variables", lines({"dist_h_w=10", "Pl_wing=4"})},
                                               {"Dist2bottom", 7}});
                       }
                       addRow(db, "Offerta_propertis", {{"offerta_Id", 1}, {"Client_name", "C"}, {"Formula", "X*2"}});
                   },
                   DbKind::Offers);
        // The bytes are taken before the run so that the check afterwards can prove that
        // converting never writes to the source file.
        const QByteArray before = convtest::fileBytes(src);
        // The answer to the message box must be waiting before ConvertDB starts, since there is no
        // user to give it.
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        // The conversion itself produces version 8. With a current version of 17 the run goes on
        // to upgrade that result, so the checks below look at the outcome of both stages.
        conv.DBCurentVersion = 17;
        EXPECT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        EXPECT_EQ(convtest::fileBytes(src), before);
        auto db = vx::db::Database::open(dst);
        // The version-6 filling has four elements in module 1 and one in module 2, and the one
        // without a module row is counted too: it is converted, not dropped.
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Main").toInt(), version < 7 ? 5 : 1);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Offerta_propertis").toInt(), 1);
        // The upgrade to the current version moved the offer's formula into its Variables.
        const QString offerVars = db->scalar("SELECT Variables FROM Offerta_propertis").toString();
        EXPECT_TRUE(offerVars.contains("Formula from v9") && offerVars.contains("X*2")) << offerVars.toStdString();
        if (version >= 7) {
            EXPECT_EQ(db->scalar("SELECT Variables FROM Main").toString(),
                      lines({"pl=4", "dist_u=10", "dist_b=10", "dist_l=", "dist_r=", "Assembly_Use_Rabbet=",
                             "nodesoverlap=", "pl_mr="}));
            EXPECT_EQ(db->scalar("SELECT Dist2bottom FROM Main").toDouble(), 7.0);
        }
    }
}

// Every module of a converted offers database opens through module storage,
// with nothing logged.
TEST(OfferConversionRun, ConvertedModulesOpenThroughModuleStorage)
{
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        convtest::RunEnv run;
        const QString src = run.dataPath("offers.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, version, "Offerts", vx::vb::Str(version, u'.'),
                   [&](vx::db::Database& db) {
                       if (version < 7) {
                           fillVersion6(db);
                       } else {
                           addRow(db, "Modul_propertis", {{"offerta_Id", 1}, {"modul_id", 1}, {"X_dim", 1500}});
                           addRow(db, "Main", {{"offerta_Id", 1}, {"modul_id", 1}, {"id", 1}, {"typ", 0}, {"SubTyp", 0},
                                               {"variables", lines({"pl_frame=4"})}, {"open_dir_up", 2}});
                       }
                       addRow(db, "Offerta_propertis", {{"offerta_Id", 1}, {"Client_name", "C"}});
                   },
                   DbKind::Offers);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 17;
        ASSERT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        vx::test::StorageFixture f;
        auto converted = vx::db::Database::open(dst);
        // The storage context only borrows the database; the local pointer owns it and must live
        // as long as modules are opened through it.
        f.ctx.offersDb = converted.get();
        // The loop follows the module rows and not the elements, so module 2 of the version-6
        // filling, which has an element but no row, is not opened.
        auto modules = converted->openRecordset("SELECT Offerta_id, Modul_id FROM Modul_propertis",
                                                vx::db::RecordsetType::Snapshot);
        int opened = 0;
        for (; !modules->eof(); modules->moveNext()) {
            EXPECT_TRUE(vx::model::Modul_open(f.ctx, f.s, modules->value(0).toInt(), modules->value(1).toInt()))
                << (f.lines.isEmpty() ? QString() : f.lines.last().text).toStdString();
            EXPECT_GT(f.workingRows().size(), 0u);
            ++opened;
        }
        // Without this count the test would also pass if the converted database had no module at
        // all. Each filling has exactly one module row.
        EXPECT_EQ(opened, 1);
        // The text after << is evaluated only when the check fails, and then the list has a first
        // line to show.
        EXPECT_TRUE(f.lines.isEmpty()) << f.lines.first().text.toStdString();
    }
}

// Copies the rows of a table into the layout of an older version, column by
// column where the older layout has the column.
void copyInto(vx::db::Database& from, vx::db::Database& to, const QString& table)
{
    // Column names are compared without regard to case, because the layouts may spell the same
    // column differently. Columns that the older layout lacks are left out of the row, and columns
    // that only the older layout has stay unset.
    QStringList have;
    for (const auto& f : to.tableDef(table).fields)
        have << f.name.toCaseFolded();
    auto rs = from.openRecordset("SELECT * FROM " + table, vx::db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext()) {
        QVariantMap row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            if (have.contains(rs->fieldName(i).toCaseFolded()))
                row.insert(rs->fieldName(i), rs->value(i));
        addRow(to, table, row);
    }
}

// The demo offer, stored by module storage, written into each older layout,
// converted, opened again and recalculated: no error is logged.
TEST(OfferConversionRun, ConvertedDemoModulesOpenAndRecalculate)
{
    vx::test::StorageFixture stored;
    const vx::test::DemoOffer demo = vx::test::demoOffer();
    // The modules are saved once, through the same storage that later opens them, and each version
    // below copies from this one database.
    for (const auto& m : demo.modules) {
        stored.openInMemory(m, demo);
        ASSERT_TRUE(vx::model::Modul_save(stored.ctx, stored.s));
    }
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        convtest::RunEnv run;
        const QString src = run.dataPath("offers.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, version, "Offerts", vx::vb::Str(version, u'.'),
                   [&](vx::db::Database& db) {
                       // What the older layout has no column for is lost in this copy. That is why
                       // the test asks for the same number of elements and an error-free
                       // recalculation, and not for the same geometry. Attrib is not copied, so
                       // the elements have no accessories.
                       for (const char* t : {"Main", "Modul_propertis", "Offerta_propertis"})
                           copyInto(*stored.offers, db, t);
                   },
                   DbKind::Offers);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 17;
        ASSERT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        vx::test::StorageFixture f;
        auto converted = vx::db::Database::open(dst);
        f.ctx.offersDb = converted.get();
        for (const auto& m : demo.modules) {
            SCOPED_TRACE(m.record.Modul_id);
            ASSERT_TRUE(vx::model::Modul_open(f.ctx, f.s, m.record.Offerta_id, m.record.Modul_id))
                << (f.lines.isEmpty() ? QString() : f.lines.last().text).toStdString();
            // The demo's own construction list gives the count, so an element lost or doubled in
            // the conversion is noticed here before the geometry is calculated.
            EXPECT_EQ(f.workingRows().size(), size_t(m.construction.size()));
            vx::geometry::GeometryContext g;
            QStringList logged;
            g.log = vx::model::EngineLog([&](const vx::model::LogLine& l) { logged << l.text; });
            // The shape comes from the record that Modul_open has just filled, so this has to
            // follow the opening. The context is new for each module, and its error count covers
            // that module alone.
            g.module = f.s.record.shape;
            vx::geometry::WorkingSession session(*f.work, g);
            session.load();
            EXPECT_TRUE(session.recalculate(true));
            EXPECT_EQ(g.log.ErrorCount, 0) << logged.join("\n").toStdString();
        }
        EXPECT_TRUE(f.lines.isEmpty()) << f.lines.first().text.toStdString();
    }
}

// The fault hook fails each write of a version-6 offers run in turn.
TEST(OfferConversionRun, AFailedWriteLeavesNoPartialResult)
{
    // The loop has no upper limit because the number of writes is not known beforehand. If a run
    // made 40 writes, passes 1 to 40 would each fail at one of them, and pass 41 would reach its
    // end untouched and leave the loop.
    for (int64_t n = 1;; ++n) {
        SCOPED_TRACE("write " + std::to_string(n));
        convtest::RunEnv run;
        const QString src = run.dataPath("offers.mdb"), dst = run.dataPath("out.mdb");
        makeSource(src, 6, "Offerts", "6", fillVersion6, DbKind::Offers);
        const QByteArray before = convtest::fileBytes(src);
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = 17;
        // The hook is set only now, after the source has been made, so that the writes of the
        // fixture are not the ones that fail.
        vx::db::failNthWrite(n, vx::db::DbError::Kind::DiskFull);
        const RunOutcome outcome = conv.ConvertDB(src, dst);
        // The count is read before the hook is switched off in the next line, which keeps the
        // fault out of whatever is written later.
        const int64_t counted = vx::db::writesCounted();
        vx::db::failNthWrite(0);
        // Fewer writes than n means that the fault never struck, so this run must have succeeded,
        // and every earlier write has had its turn.
        if (counted < n) {
            EXPECT_EQ(outcome, RunOutcome::Converted);
            break;
        }
        EXPECT_EQ(outcome, RunOutcome::Failed);
        // The source must be the only file left in the folder: neither the target nor a working
        // file may remain after a failed write.
        EXPECT_EQ(run.dataFiles(), QStringList({"offers.mdb"}));
        EXPECT_EQ(convtest::fileBytes(src), before);
    }
}

}  // namespace offerelementstest
