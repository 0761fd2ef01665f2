// The standards converter: the version-6 distance text and side tables,
// the steps to 7.1, and the tagged rule text of version 8.
#include "converter_fixture.h"
#include "table_run.h"

#include "catalogue/checks/checks_fixture.h"
#include "catalogue/checks/references/catalogue_tests.h"
#include "common/standard_text.h"
#include "converter/catalogue/catalogue_tables.h"
#include "converter/table_converter.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "standards/corrections/standard_tree.h"

#include <gtest/gtest.h>

using namespace vx::converter;
using vx::common::GetDataTxtStandard;

namespace stdtest {

using convtest::addRow;
using convtest::TableRun;

// Reads the finished rule text back from the target database, so it is of use only after
// convertTable has run. The name is bound as a parameter, which lets it hold quotes.
QString rulesOf(TableRun& run, const QString& name)
{
    return run.target->scalar("SELECT corrections FROM Standart WHERE Name = ?", {name}).toString();
}

// Runs standardRuleText without a database: the members come from a hash and the kit test from a
// set. A member left out of the hash reads as an empty string, so a case lists just the members it
// is about, and without the last argument no id counts as a kit.
QString ruleText(const QHash<QString, QString>& members, QChar sep, const QSet<QString>& kits = {})
{
    return standardRuleText([&](const QString& m) { return members.value(m); },
                            [&](const QString& id) { return kits.contains(id); }, sep);
}

// The worked example: one frame, two keys, byte for byte.
TEST(StandardRuleText, WorkedExample)
{
    // Only f_prof and corrections are filled. The profile brings in the frame B0, while the cell
    // B10 is expected although no member of its own is given. The corrections key is spelled with
    // capitals and blanks around "=", to show that the text is normalised.
    const QString text = ruleText({{"f_prof", "101;102;101;102"}, {"corrections", "\r\npl_frame=5\r\nNodesOverlap = 1\r\n"}}, u'.');
    // pl_frame=5 comes out as pl=5, NodesOverlap = 1 as nodesoverlap=1, and that 1 turns the
    // corners into 1111. A key without a value, here pl_mr, keeps its line with nothing after "=".
    // The tags carry no blanks, and the line breaks are part of the comparison.
    EXPECT_EQ(text, QStringLiteral("<B0>\r\n<D0B0>101;102;101;102</D0B0>\r\n<D2B0></D2B0>\r\n<D3B0>\r\npl=5\r\n"
                                   "nodesoverlap=1\r\npl_mr=</D3B0>\r\n<D4B0>1111</D4B0></B0>\r\n<B10>\r\n"
                                   "<D2B10></D2B10>\r\n<D3B10>\r\ndist_h_gl=\r\ndist_l_gl=</D3B10></B10>\r\n"));
}

// Corners, negated numbers, kits and presence under both decimal separators.
TEST(StandardRuleText, CornersNegationKitsAndPresence)
{
    // The input texts stay the same in both passes; only the separator handed to the converter
    // changes. Input numbers are therefore expected to be read with a point or a comma, whichever
    // separator the output uses.
    for (QChar sep : {u'.', u','}) {
        SCOPED_TRACE(std::string(1, char(sep.unicode())));
        // Corners by nodesoverlap: frame, wing, door.
        for (const auto& [overlap, frame, wing, door] :
             {std::tuple{"", "0000", "0000", "0220"}, {"nodesoverlap=", "0000", "0000", "0220"},
              {"nodesoverlap=0", "0000", "0000", "0220"}, {"nodesoverlap=0.0", "0000", "0000", "0220"},
              {"nodesoverlap=x", "0000", "0000", "0220"}, {"nodesoverlap=1", "1111", "2222", "2222"},
              {"nodesoverlap=-2", "1111", "2222", "2222"}, {"nodesoverlap=0,5", "1111", "2222", "2222"}}) {
            SCOPED_TRACE(overlap);
            // One profile each for frame, window wing and door, so that all three objects are
            // written and their corners can be compared. A missing, zero or non-numeric overlap
            // gives 0000, 0000 and 0220; a value other than zero gives 1111, 2222 and 2222, be it
            // negative or a fraction such as 0,5.
            const QString t = ruleText({{"f_prof", "F"}, {"w_prof", "W"}, {"d_prof", "D"},
                                        {"corrections", QStringLiteral("\r\n") + overlap + "\r\n"}},
                                       sep);
            EXPECT_EQ(GetDataTxtStandard(t, "B0", "D4", 0), frame);
            // Objects with leaves carry the leaf number in the tag, D4C0B1 for leaf 0 of B1,
            // whereas the frame's section is plain D4B0. Searching for the whole element checks
            // this tag form as well as the value.
            EXPECT_TRUE(t.contains(QStringLiteral("<D4C0B1>%1</D4C0B1>").arg(wing)));
            EXPECT_TRUE(t.contains(QStringLiteral("<D4C0B4>%1</D4C0B4>").arg(door)));
        }
        // Negated numbers in the user's format; values lower-cased without blanks.
        for (const auto& [line, negated] : {std::pair{"dist_m_w2=2.5", "-2.5"}, {"dist_m_w2=2,5", "-2.5"},
                                            {"other=1", "0"}, {"dist_m_w2=-4", "4"}}) {
            SCOPED_TRACE(line);
            // Only the second leaf of the double window wing has a profile here, which is enough
            // to bring in the whole of B2. The distance under test stands between two other lines,
            // so it must be found by its key and not by its place.
            const QString t = ruleText({{"dwr_prof", "R"},
                                        {"corrections", QStringLiteral("\r\nAssembly_Use_Rabbet = True\r\n") + line
                                                            + "\r\ndist2bottom=-10\r\n"}},
                                       sep);
            // The table spells the expected numbers with a point; this puts them into the
            // separator of the pass, so -2.5 becomes -2,5 for the comma. The line other=1 leaves
            // dist_m_w2 out, and a key that is missing negates to 0, not to an empty value.
            const QString n = QString::fromLatin1(negated).replace(u'.', sep);
            // True is lower-cased and loses its blanks, while the key is written in a fixed
            // spelling of its own.
            EXPECT_TRUE(t.contains("dist_r=" + n + "\r\nAssembly_Use_Rabbet=true\r\n")) << t.toStdString();
            // dist_b stays empty although the input holds dist2bottom=-10: that distance does not
            // reach the window leaves. The door text below is where it arrives, negated to 10.
            EXPECT_TRUE(t.contains("dist_b=\r\ndist_l=" + n + "\r\n")) << t.toStdString();
            // Both leaves of a double wing, the first empty.
            EXPECT_TRUE(t.contains("<B2>\r\n<C0B2><D0C0B2></D0C0B2>\r\n<D1C0B2></D1C0B2>\r\n<D2C0B2></D2C0B2>\r\n"));
            // The second leaf goes from D0 straight to D2, with no D1 section, unlike the empty
            // first leaf above. A reader of this text can't count on D1 being there for each leaf.
            EXPECT_TRUE(t.contains("<C1B2><D0C1B2>R</D0C1B2>\r\n<D2C1B2></D2C1B2>\r\n"));
            // No member of the door is filled, so its object is left out altogether and not
            // written empty.
            EXPECT_FALSE(t.contains("<B4>"));
        }
        const QString doors = ruleText({{"d_prof", "D"}, {"corrections", "\r\ndist2bottom=-10\r\n"}}, sep);
        EXPECT_TRUE(doors.contains("dist_b=10\r\n"));
        // Kits: named in the leaves' D1 with the leaf's mark, dropped from their D2; kept in frame and cell.
        const QString acc = "A1=2\r\nK1k=1\r\n";
        // The same accessory text goes to a single wing, the left leaf of a double wing, the frame
        // and the cell, so the differences checked below come from the object and not from the
        // data.
        const QString kits = ruleText({{"w_accessories", acc}, {"dwl_accessories", acc}, {"f_accessories", acc},
                                       {"c_accessories", acc}},
                                      sep, {"K1k"});
        EXPECT_EQ(GetDataTxtStandard(kits, "B1", "D1", 0), "K1k");
        EXPECT_EQ(GetDataTxtStandard(kits, "B1", "D2", 0), "A1=2\r\n");
        // The leaf's mark replaces the digit in the kit's name: K1k from the source is named K2k
        // in the first leaf of the double wing, but stays K1k in the single wing.
        EXPECT_EQ(GetDataTxtStandard(kits, "B2", "D1", 0), "K2k");
        // Frame and cell have their kit line left among the accessories, so K1k=1 is still
        // expected here, in its original place after A1=2.
        EXPECT_EQ(GetDataTxtStandard(kits, "B0", "D2", 0), acc);
        EXPECT_EQ(GetDataTxtStandard(kits, "B10", "D2", 0), acc);
        // Presence: profiles of ";" and blanks, accessories of blanks.
        EXPECT_EQ(ruleText({{"f_prof", " ;;; ; "}, {"w_accessories", "  "}, {"b_prof", ";;"}}, sep),
                  "<B10>\r\n<D2B10></D2B10>\r\n<D3B10>\r\ndist_h_gl=\r\ndist_l_gl=</D3B10></B10>\r\n");
    }
}

// Version 6: the distances become key lines, the side tables become the
// profile and accessory texts, and the run writes the six columns.
TEST(StandardTable, Version6StandardsTakeTheirSideTables)
{
    for (QChar sep : {u'.', u','}) {
        SCOPED_TRACE(std::string(1, char(sep.unicode())));
        TableRun run(6, [](vx::db::Database& db) {
            // The quote in the name checks that the key survives each lookup in the side tables.
            // dist_h_gl and pl_frame are the only distances with a value.
            QVariantMap s{{"Name", "S\"1"}, {"del_flag", 1}, {"beam_prof", "BP"}, {"comment", " c "},
                          {"Comment_add_money", "help.chm"}, {"dist_h_gl", 12.5}, {"pl_frame", 4}};
            // These columns are set to null on purpose. A null distance comes out as an empty
            // value, as in "dist_l_gl=", while the standard Plain, whose row leaves the columns
            // out, gets 0 for them.
            for (const char* d : {"dist_h_w", "dist_l_w", "dist_h_d", "dist_l_d", "dist_l_gl", "dist_h_w2", "dist_m_w2",
                                  "dist_l_w2", "dist_h_d2", "dist_m_d2", "dist_l_d2", "dist_h_sw", "dist_l_sw", "pl_t"})
                s.insert(d, QVariant());
            addRow(db, "Standart", s);
            addRow(db, "Standart", {{"Name", "Plain"}, {"del_flag", 0}});
            // The rows name the standard s"1 although its own key is S"1, so the match must ignore
            // case. Kind 1 has two rows to show which one gives the profiles, and the null
            // down_prof must keep its empty place in the list.
            for (auto [typ, up, right] : {std::tuple{0, "A1", "B2"}, {1, "W1", "W2"}, {1, "W3", "W4"}, {8, "X", "X"}})
                addRow(db, "Standart_Frame", {{"name", "s\"1"}, {"typ", typ}, {"up_prof", up}, {"left_prof", "L"},
                                              {"down_prof", QVariant()}, {"right_prof", right}});
            // Each Col value is a different spelling of a quantity: with a leading blank, with its
            // own "=", plain, empty and null. Kinds 3 and 9 are there to be dropped from the
            // result.
            for (auto [typ, id, col] : {std::tuple<int, const char*, QVariant>{0, "F", " 5"}, {1, "W", "= 2"},
                                        {3, "DR", "1"}, {12, "C", ""}, {20, "B", QVariant()}, {9, "N", "1"}})
                addRow(db, "Standart_Attrib", {{"name", "S\"1"}, {"typ", typ}, {"Attrib_id", id}, {"Col", col}});
            // Another standard's rows stay its own.
            addRow(db, "Standart_Frame", {{"name", "Other"}, {"typ", 4}, {"up_prof", "O"}});
            addRow(db, "Standart_Attrib", {{"name", "Other"}, {"typ", 12}, {"Attrib_id", "O"}, {"Col", "1"}});
        });
        // Must be set before convertTable, since the numbers are turned into text during the run.
        run.ctx.decimalSeparator = sep;
        EXPECT_TRUE(convertTable(standardTable(), run.ctx)) << run.error.ErrorsList.toStdString();
        const QVariantMap row = run.row("Standart", "S\"1", "Name");
        ASSERT_FALSE(row.isEmpty());
        // A set flag of 1 in version 6 becomes -1; the 0 of Plain stays 0.
        EXPECT_DOUBLE_EQ(row.value("del_flag").toDouble(), -1);
        EXPECT_DOUBLE_EQ(row.value("hard_lock_flag").toDouble(), 0);
        EXPECT_EQ(row.value("comment").toString(), " c ");
        // The version-6 column Comment_add_money supplies help_file_name.
        EXPECT_EQ(row.value("help_file_name").toString(), "help.chm");
        const QString t = row.value("corrections").toString();
        // The order is up, left, down, right, and the list is filled up to eight places: A1, L, an
        // empty third place for the null, B2 and four empty ones.
        EXPECT_EQ(GetDataTxtStandard(t, "B0", "D0", 0), "A1;L;;B2;;;;");
        EXPECT_EQ(GetDataTxtStandard(t, "B0", "D2", 0), "F=5\r\n");
        // Version 6 has no overlap or pl_mr to give, so both lines are empty, and the corners
        // checked next fall back to 0000.
        EXPECT_EQ(GetDataTxtStandard(t, "B0", "D3", 0), "\r\npl=4\r\nnodesoverlap=\r\npl_mr=");
        EXPECT_EQ(GetDataTxtStandard(t, "B0", "D4", 0), "0000");
        // With two frame rows of kind 1 the later one wins: W3 and W4 replace W1 and W2 and are
        // not added to them.
        EXPECT_EQ(GetDataTxtStandard(t, "B1", "D0", 0), "W3;L;;W4;;;;");
        EXPECT_EQ(GetDataTxtStandard(t, "B1", "D2", 0), "W= 2\r\nW= 2\r\n");  // once per frame row of the kind
        EXPECT_TRUE(t.contains("\r\npl=4\r\n"));  // the wing takes pl_frame under Pl_wing
        EXPECT_FALSE(t.contains("<B2>"));          // kind 3 has no frame row
        EXPECT_FALSE(t.contains("<B4>"));          // another standard's door
        // The beam's profile comes from the standard's own beam_prof column, not from
        // Standart_Frame. Its accessories do come from the side table, under kind 20.
        EXPECT_EQ(GetDataTxtStandard(t, "B20", "D0", 0), "BP");
        // A null Col leaves the bare id without "=", whereas the empty Col of C gives "C=".
        // Treating null and empty alike would change one of these two texts.
        EXPECT_EQ(GetDataTxtStandard(t, "B20", "D2", 0), "B\r\n");
        EXPECT_EQ(GetDataTxtStandard(t, "B10", "D2", 0), "C=\r\n");
        EXPECT_EQ(GetDataTxtStandard(t, "B10", "D3", 0),
                  QStringLiteral("\r\ndist_h_gl=12") + sep + QStringLiteral("5\r\ndist_l_gl="));
        EXPECT_FALSE(t.contains("N=1"));
        const QString plain = rulesOf(run, "Plain");
        // Without profiles or accessories just the cell object is left, here with 0 for both glass
        // distances.
        EXPECT_EQ(plain, "<B10>\r\n<D2B10></D2B10>\r\n<D3B10>\r\ndist_h_gl=0\r\ndist_l_gl=0</D3B10></B10>\r\n");
        EXPECT_DOUBLE_EQ(run.row("Standart", "Plain", "Name").value("del_flag").toDouble(), 0);
        EXPECT_EQ(run.shown.last(), "Standard: Plain");
    }
}

// The version-6 key text itself: seventeen lines, pl_frame twice.
TEST(StandardTable, Version6DistanceText)
{
    // The hook afterRead6 is called by itself, with no database. The record is built from the
    // table's own read6 list, so it has the fields a real reading would supply.
    TableConversion t = standardTable();
    QHash<QString, int> index;
    QVariantList values;
    for (const FieldReading& f : t.read6) {
        // The positions are indexed by case-folded names, in step with the values appended below.
        // An index taken after the append would point one place too far.
        index.insert(f.name.toCaseFolded(), int(values.size()));
        values << QString();
    }
    RecordAccess r(index, values);
    r.set("pl_frame", "4");
    r.set("dist_h_w", "1");
    ConvertContext ctx;
    t.afterRead6(r, ctx);
    // The text opens with a line break, so each key has one on both sides. The 4 of pl_frame
    // appears again under Pl_wing, which is how the wing gets its distance in the next step. Keys
    // without a value keep their lines, and the mixed capitals are part of the expected text.
    EXPECT_EQ(r.get("corrections").toString(),
              "\r\ndist_h_w=1\r\ndist_l_w=\r\nDist_h_d=\r\nDist_l_d=\r\nDist_h_gl=\r\nDist_l_gl=\r\nDist_h_w2=\r\n"
              "Dist_m_w2=\r\nDist_l_w2=\r\nDist_h_d2=\r\nDist_m_d2=\r\nDist_l_d2=\r\nDist_h_sw=\r\nDist_l_sw=\r\n"
              "Pl_t=\r\nPl_frame=4\r\nPl_wing=4\r\n");
}

// A side table the source lacks is reported once for the table, however
// many standards there are.
TEST(StandardTable, AMissingSideTableIsReportedOnce)
{
    for (const char* table : {"Standart_Frame", "Standart_Attrib"}) {
        SCOPED_TRACE(table);
        // The table is dropped before the two standards are added, so each of them would meet the
        // gap. Two rows are needed to tell one report per table from one per standard.
        TableRun run(6, [&](vx::db::Database& db) {
            db.dropTable(table);
            addRow(db, "Standart", {{"Name", "S1"}});
            addRow(db, "Standart", {{"Name", "S2"}});
        });
        EXPECT_FALSE(convertTable(standardTable(), run.ctx));
        EXPECT_EQ(run.error.ErrorsList.count(QStringLiteral("ConvStandard > Convert6_7, No:3078 - %1: ").arg(table)), 1)
            << run.error.ErrorsList.toStdString();
        EXPECT_EQ(run.error.Level, 1);
    }
}

// Versions 7 and 7.1: the six columns, corner_type dropped; a flag beyond
// 16 bits names its table, key and column, and its row is not written.
TEST(StandardTable, Version7StandardsAndFaultyFlags)
{
    for (double version : {7.0, 7.1}) {
        SCOPED_TRACE(version);
        TableRun run(version, [](vx::db::Database& db) {
            // The flags are texts with different decimal signs, and both are halves: 2.5 goes to 2
            // and 3,5 to 4, rounding to the even number.
            addRow(db, "Standart", {{"Name", "S"}, {"Hard_lock_flag", "2.5"}, {"del_flag", "3,5"}, {"comment", "c"},
                                    {"help_file_name", "h"}, {"corner_type", "123"}, {"w_prof", "W"},
                                    {"w_accessories", "A=1\r\n"}, {"corrections", "\r\ndist_h_w=7\r\n"}});
            // 40000 is above 32767, the largest value of a signed 16-bit integer.
            addRow(db, "Standart", {{"Name", "Big"}, {"Hard_lock_flag", 40000}});
            // Differs from the first key only in case, so it counts as a repetition: it is
            // reported as a warning, and the first row, with comment "c", is the one kept.
            addRow(db, "Standart", {{"Name", "s"}, {"comment", "again"}});
            addRow(db, "Standart", {{"Name", " "}});
        });
        EXPECT_FALSE(convertTable(standardTable(), run.ctx));
        const QString list = run.error.ErrorsList;
        EXPECT_TRUE(list.contains("ConvStandard > initRecordObj, No:6 - Overflow: table Standart, key Big, column Hard_lock_flag"))
            << list.toStdString();
        EXPECT_TRUE(list.contains("Warning: Standart: the key s is repeated"));
        // Of the four source rows only S is left: Big overflows, s is repeated and the last has a
        // blank key. A faulty row does not stop the others from being written.
        EXPECT_EQ(run.count("Standart"), 1);
        const QVariantMap row = run.row("Standart", "S", "Name");
        EXPECT_DOUBLE_EQ(row.value("hard_lock_flag").toDouble(), 2);
        EXPECT_DOUBLE_EQ(row.value("del_flag").toDouble(), 4);
        EXPECT_EQ(row.value("comment").toString(), "c");
        EXPECT_EQ(row.value("help_file_name").toString(), "h");
        const QString t = row.value("corrections").toString();
        EXPECT_EQ(GetDataTxtStandard(t, "B1", "D0", 0), "W");
        EXPECT_EQ(GetDataTxtStandard(t, "B1", "D2", 0), "A=1\r\n");
        // The single distance dist_h_w=7 is written twice, as the upper and as the lower distance
        // of the wing.
        EXPECT_TRUE(t.contains("\r\ndist_u=7\r\ndist_b=7\r\n"));
        EXPECT_FALSE(t.contains("123"));
    }
}

}  // namespace stdtest

namespace stdtest {

// A small catalogue of each older version, every table filled, converted
// whole to the current version.
TEST(CatalogueRun, OlderCataloguesConvertToTheCurrentVersion)
{
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        convtest::RunEnv run;
        const QString src = run.dataPath("old.mdb"), dst = run.dataPath("new.mdb");
        const bool six = version < 7;
        // The lambda fills the source in the layout of its version; what version 6 holds in side
        // tables, the later ones hold in columns.
        convtest::makeSource(src, version, "Vexlan", vx::vb::Str(version, u'.'), [&](vx::db::Database& db) {
            convtest::fillSmallCatalogue(db, version);
            addRow(db, "Brak_group", {{"id", "G"}, {"Brak", 3.0}});
            // The kit names its group G, whose Brak is 3. After the conversion Kits.Brak_group is
            // expected to hold that number itself, not the name.
            addRow(db, "Kits", {{"Kit_name", "K1k1o"}, {"brak_group", "G"}});
            addRow(db, "Kit_types", {{"Kit_name", "K1k1o"}, {"Lmin", 400}, {"Lmax", 800}, {"Hmin", 500}, {"Hmax", 1200},
                                     {"price", "10"}});
            addRow(db, "Standart", {{"Name", "S"}, {six ? "beam_prof" : "w_prof", "P"}});
            if (six) {
                // Kit_type repeats the limits of the Kit_types row above, L400-800 x H500-1200.
                // That text is the link between an accessory and its size, so changing a limit in
                // one place means changing it in the other.
                addRow(db, "Kit_accessory", {{"Kit_type", "L400-800 x H500-1200"}, {"Kit_name", "K1k1o"},
                                             {"Accessoar_id", "A1"}, {"kol", "2"}});
                addRow(db, "Standart_Frame", {{"name", "S"}, {"typ", 1}, {"up_prof", "W"}});
                addRow(db, "Standart_Attrib", {{"name", "S"}, {"typ", 1}, {"Attrib_id", "K1k1o"}, {"Col", "1"}});
            } else {
                addRow(db, "ColorType", {{"id", "CT"}});
                addRow(db, "groups", {{"id", "PG"}});
            }
        });
        // The answer has to be queued before ConvertDB asks its question.
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = vx::database::kCurrentVersion;
        ASSERT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        // The gate every database passes takes it as it is, asking nothing.
        const qsizetype asked = run.dialogs.calls.size();
        vx::database::UpgradeServices services;
        // The same dialogs object serves the check, so a question it asked would raise the call
        // count compared below.
        services.dialogs = &run.dialogs;
        EXPECT_EQ(vx::database::TestDatabases(dst, false, false, services), "catalog");
        EXPECT_EQ(run.dialogs.calls.size(), asked);
        auto db = vx::db::Database::open(dst);
        EXPECT_DOUBLE_EQ(db->scalar("SELECT Brak_group FROM Kits WHERE Kit_name = 'K1k1o'").toDouble(), 3.0);
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Kit_types").toInt(), 1);
        // One row is expected for each version, although the branch above adds a groups row only
        // for versions 7 and 7.1.
        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM groups").toInt(), 1);
        const QString rules = db->scalar("SELECT corrections FROM Standart WHERE Name = 'S'").toString();
        EXPECT_TRUE(rules.contains("<B1>")) << rules.toStdString();
        if (six) {
            // The Kit_accessory row has been folded into the text of its size: accessory A1 with
            // kol 2 gives the line A1=2.
            EXPECT_EQ(db->scalar("SELECT accessories FROM Kit_types").toString(), "A1=2\r\n");
            EXPECT_EQ(GetDataTxtStandard(rules, "B1", "D1", 0), "K1k1o");
        }
        db->closeWhole();
    }
}

}  // namespace stdtest


namespace stdtest {

// What the step to version 8 writes loads in the standards editor's tree,
// every object shown, and saves back unchanged.
TEST(StandardRuleText, LoadsInTheEditorsTreeAndSavesUnchanged)
{
    // The text mixes a plain accessory, a kit and a conditional block, so the tree has to keep the
    // IF and ENDIF lines and their order as well as the quantities.
    const QString acc = "A1=2\r\nK1k=1\r\nIF x=1\r\nA2=1\r\nENDIF\r\n";
    QHash<QString, QString> all{{"corrections", "\r\npl_frame=5\r\npl_wing=4\r\nnodesoverlap=1\r\ndist_h_w=12\r\n"
                                                "dist_m_w2=2.5\r\ndist2bottom=-10\r\nassembly_use_rabbet=1\r\n"
                                                "pl_t=3\r\ndist_h_gl=1\r\ndist_l_gl=2\r\n"}};
    for (const char* k : {"f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s", "b"})
        all.insert(QLatin1String(k) + QStringLiteral("_prof"), "P1;P2;P1;P2;;;;");
    // The cell c is in this list but not in the one for profiles, as it has accessories only.
    for (const char* k : {"f", "w", "dwl", "dwr", "d", "ddl", "ddr", "s", "b", "c"})
        all.insert(QLatin1String(k) + QStringLiteral("_accessories"), acc);
    // From full to bare: each object filled, a frame alone, and a standard with no members, which
    // still yields the cell.
    const QList<QHash<QString, QString>> standards = {
        all, {{"f_prof", "101;102;101;102"}, {"corrections", "\r\npl_frame=5\r\n"}}, {}};
    for (QChar sep : {u'.', u','})
        for (const auto& members : standards) {
            const QString text = ruleText(members, sep, {"K1k"});
            vx::standards::corrections::StandardTree tree;
            tree.load("S", text);
            EXPECT_TRUE(tree.errors().isEmpty()) << tree.errors().join(" | ").toStdString();
            EXPECT_EQ(tree.save(), text);
            int objects = 0;
            // An object counts as present when its D2 section is found. For B2 and B5 the second
            // leaf is asked, for the others leaf 0.
            for (const char* tag : {"B0", "B1", "B2", "B4", "B5", "B7", "B20", "B10"})
                objects += vx::common::GetDataTxtStandardTag(text, tag, "D2", tag == QLatin1String("B2") || tag == QLatin1String("B5") ? 1 : 0) ? 1 : 0;
            EXPECT_EQ(int(tree.objects().size()), objects) << text.toStdString();
        }
}

}  // namespace stdtest

namespace stdtest {

// The catalogue test over a converted catalogue: the same findings the
// source data gives, none lost and none added by the conversion.
struct ConvertedCatalogueCheck : vx::catalogue::test::ChecksFixture {
    // Member initialisers run after the base fixture is constructed and before the test body, so
    // make can be called here. Both databases are shared by all three version passes; only the
    // catalogue is new in each.
    std::unique_ptr<vx::db::Database> glazing = make(vx::database::DbKind::Glazing, "Glasses.mdb");
    std::unique_ptr<vx::db::Database> config = make(vx::database::DbKind::Config, "Config.mdb");
};

TEST_F(ConvertedCatalogueCheck, OlderCataloguesGiveOnlyTheFindingsOfTheirData)
{
    // The currency is entered once, and the rows filled below refer to it, so that the expected
    // findings are down to the kit and the standard alone.
    config->execute("INSERT INTO money_group (Id) VALUES ('EUR')");
    for (double version : {6.0, 7.0, 7.1}) {
        SCOPED_TRACE(version);
        convtest::RunEnv run;
        const QString src = run.dataPath("old.mdb"), dst = run.dataPath("new.mdb");
        const bool six = version < 7;
        convtest::makeSource(src, version, "Vexlan", vx::vb::Str(version, u'.'), [&](vx::db::Database& db) {
            convtest::fillSmallCatalogue(db, version);
            for (const char* t : {"Frame", "Beam", "wing"})
                db.execute(QStringLiteral("UPDATE %1 SET money = 'EUR'").arg(QLatin1String(t)));
            addRow(db, "Brak_group", {{"id", "G"}, {"Brak", 3.0}});
            addRow(db, "Kits", {{"Kit_name", "K1k1o"}, {"brak_group", "G"}});
            QVariantMap size{{"Kit_name", "K1k1o"}, {"Lmin", 400}, {"Lmax", 800}, {"Hmin", 500}, {"Hmax", 1200},
                             {"price", "10"}, {"money", "EUR"}};
            // Later versions keep a size's accessories as text in the row itself; version 6 gets
            // the same two, A1 and X9, as Kit_accessory rows. Both forms must lead to the same
            // finding about X9.
            if (!six)
                size.insert("accessories", "A1=2\r\nX9=1\r\n");
            addRow(db, "Kit_types", size);
            addRow(db, "Standart", {{"Name", "S"}, {six ? "beam_prof" : "w_prof", "P"}});
            if (six) {
                addRow(db, "Kit_accessory", {{"Kit_type", "L400-800 x H500-1200"}, {"Kit_name", "K1k1o"},
                                             {"Accessoar_id", "A1"}, {"kol", "2"}});
                addRow(db, "Kit_accessory", {{"Kit_type", "L400-800 x H500-1200"}, {"Kit_name", "K1k1o"},
                                             {"Accessoar_id", "X9"}, {"kol", "1"}});
                addRow(db, "Standart_Frame", {{"name", "S"}, {"typ", 1}, {"up_prof", "W"}});
                addRow(db, "Standart_Attrib", {{"name", "S"}, {"typ", 1}, {"Attrib_id", "K1k1o"}, {"Col", "1"}});
            }
        });
        run.dialogs.queueMsgBox(vx::ui::vbYes);
        ConvertDatabase conv(run.env());
        conv.DBCurentVersion = vx::database::kCurrentVersion;
        ASSERT_EQ(conv.ConvertDB(src, dst), RunOutcome::Converted) << conv.getLastError()->ErrorsList.toStdString();
        const qsizetype asked = run.dialogs.calls.size();
        vx::database::UpgradeServices services;
        services.dialogs = &run.dialogs;
        EXPECT_EQ(vx::database::TestDatabases(dst, false, false, services), "catalog");
        EXPECT_EQ(run.dialogs.calls.size(), asked);
        auto catalog = vx::db::Database::open(dst);
        vx::catalogue::CatalogueTestContext ctx;
        // The context takes plain pointers, so the databases have to stay open until the test has
        // run; the catalogue is closed only after the findings are compared.
        ctx.catalog = catalog.get();
        ctx.glazing = glazing.get();
        ctx.config = config.get();
        ctx.log = f.log.get();
        // The log belongs to the fixture and outlives a pass, so findings of the previous version
        // would otherwise be counted again.
        clearLog();
        vx::catalogue::mnu_catalog_TestDatabases(ctx);
        // Exactly the source's own dangling references: the kit size's X9,
        // and the window wing's and (version 6) the beam's missing profiles.
        QStringList expected{QStringLiteral("T2K1k1o -> L400-800 x H500-1200:   - X9 ")};
        // The standard's P sits in a different column by version: beam_prof in version 6, reported
        // under T4ST13, and w_prof later, reported under T4ST6. In version 6 the wing's profile is
        // W, from Standart_Frame.
        if (six)
            expected << QStringLiteral("T4ST6 - W") << QStringLiteral("T4ST13()- P");
        else
            expected << QStringLiteral("T4ST6 - P");
        // The whole list is compared, order included, so an extra finding fails the test just as a
        // lost one does.
        EXPECT_EQ(findings(), expected);
        catalog->closeWhole();
    }
}

}  // namespace stdtest
