// The module information lists and the window's text, from the rows of a
// small construction and a counted comment look-up.

#include "standards/qstring_print.h"
#include "standards/module_info.h"

#include "common/key_value_text.h"
#include "database/demo_catalogue.h"
#include "platform/db/database.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace vx::standards;
using vx::model::Construction;
using vx::model::Element;

namespace {

// Builds an element from its number, its subtyp and the four side profiles. Sides that are not
// given stay empty, and Relation and Fill are set by the tests that need them.
Element row(int32_t id, int16_t sub, const char* up = "", const char* down = "", const char* left = "",
            const char* right = "")
{
    Element e;
    e.Id = id;
    e.subtyp = sub;
    e.Up_prof = QString::fromLatin1(up);
    e.Down_prof = QString::fromLatin1(down);
    e.Left_prof = QString::fromLatin1(left);
    e.Right_prof = QString::fromLatin1(right);
    return e;
}

// Sets one key in the element's Variables, or in exNodes when the flag is given, and returns the
// same element. Calls can therefore be nested, and the innermost key is written first.
Element& with(Element& e, const char* key, const char* value, bool exNodes = false)
{
    QString& text = exNodes ? e.exNodes : e.Variables;
    text = vx::common::VarSet(QString::fromLatin1(key), QString::fromLatin1(value), text);
    return e;
}

struct CountedComments {
    std::map<QString, QString> comments;  // "table|value" -> comment
    QStringList calls;
    // The returned function keeps this object's address, so the object must outlive it. Each call
    // is noted before the search, so look-ups that find nothing are counted too.
    CommentLookUp lookUp()
    {
        return [this](const QString& value, const QString& table) {
            calls << table + QLatin1Char('|') + value;
            auto it = comments.find(table + QLatin1Char('|') + value);
            // An unknown value and an empty comment both give an empty text, so the list line then
            // ends right after the value.
            return it == comments.end() || it->second.isEmpty() ? QString() : QStringLiteral(" - ") + it->second;
        };
    }
};

TEST(LoadModuleInfo, EachValueOnceWithItsComment)
{
    Construction c;
    Element frame = row(2, 0, "F1", "F1", "F1", "F1");
    c.put(with(with(frame, "StandardID", "STD"), "Sill00", "SL-150", true));
    Element frame2 = row(3, 0, "F1", "F1", "F1", "F1");
    with(with(with(frame2, "StandardID", "STD"), "Sill00", "SL-150", true), "Sill01", "SL-225", true);
    c.put(frame2);
    Element corner = row(4, 0, "112");
    // Relation decides where the profile of a subtyp 0 element goes. With 5, the profile 112 lands
    // in the beam list; with 2 below, X9 lands in no list, although its standard STD2 is still
    // listed.
    corner.Relation = 5;
    c.put(with(corner, "StandardID", "STD"));
    Element other = row(5, 0, "X9", "X9");
    other.Relation = 2;
    c.put(with(other, "StandardID", "STD2"));
    // F1 is listed once more for this wing, since wings have a list of their own. Its comment is
    // sought under wing, where there is none, and the blank left side is passed over.
    Element wing = row(6, 1, "F1", "W1", "  ", "W1");
    with(with(with(wing, "StandardID", "STD"), "obkov", "K1"), "Mosquito00", "MN1", true);
    c.put(with(wing, "Mosquito01", "MN2", true));
    Element wing2 = row(7, 2, "W1", "W1", "W1", "W1");
    c.put(with(with(with(wing2, "StandardID", "STD"), "obkov", "k1"), "Sill01", "SL-GAP", true));
    Element cell = row(8, 12);
    cell.Fill = QStringLiteral("4-16-4");
    c.put(with(with(cell, "BlindS00", " RB-37 ", true), "BlindS00SelStr", "(8)", true));
    Element beam = row(9, 21, "12");
    c.put(with(beam, "StandardID", "STD"));
    Element beam2 = row(10, 22, "112");
    c.put(with(beam2, "StandardID", "STD"));
    Element odd = row(11, 41, "ODD");
    c.put(with(odd, "Sill00", "SL-X", true));
    Element empty = row(12, 13);
    empty.Fill = QStringLiteral("   ");
    c.put(empty);

    CountedComments k;
    k.comments = {{"Standart|STD", "Window standard"}, {"Frame|F1", "Frame 70"}, {"Beam|112", ""},
                  {"Kits|K1", "Tilt-turn"}, {"gl_packed|4-16-4", "Double glazing"}};
    const ModuleInfoLists l = LoadModuleInfo(c, k.lookUp());
    EXPECT_EQ(l.StandardsText, QStringLiteral("STD - Window standard\r\nSTD2\r\n"));
    EXPECT_EQ(l.FrameProfText, QStringLiteral("F1 - Frame 70\r\n"));
    EXPECT_EQ(l.WingProfText, QStringLiteral("F1\r\nW1\r\n"));
    // 12 must appear although 112, which contains it, was listed before: values are compared
    // whole, not as parts of the text. The second 112, from beam2, adds no line.
    EXPECT_EQ(l.BeamProfText, QStringLiteral("112\r\n12\r\n"));
    EXPECT_EQ(l.GlassPacksText, QStringLiteral("4-16-4 - Double glazing\r\n"));
    // Letter case counts here, so K1 and k1 are two kits.
    EXPECT_EQ(l.KitsText, QStringLiteral("K1 - Tilt-turn\r\nk1\r\n"));
    // A sill after a gap in the indexes is still a sill.
    EXPECT_EQ(l.SillsText, QStringLiteral("SL-150\r\nSL-150\r\nSL-225\r\nSL-GAP\r\nSL-X\r\n"));
    EXPECT_EQ(l.BlindsText, QStringLiteral("RB-37\r\n"));
    EXPECT_EQ(l.MosquitoNetsText, QStringLiteral("MN1\r\nMN2\r\n"));
    // One look-up per line of the lists with comments.
    const QStringList expectedCalls = {"Standart|STD", "Frame|F1", "Beam|112", "Standart|STD2", "wing|F1",
                                       "wing|W1", "Kits|K1", "Kits|k1", "gl_packed|4-16-4", "Beam|12"};
    EXPECT_EQ(k.calls, expectedCalls);
}

TEST(LoadModuleInfo, EmptyConstructionGivesNineEmptyTexts)
{
    CountedComments k;
    EXPECT_EQ(LoadModuleInfo(Construction{}, k.lookUp()), ModuleInfoLists{});
    EXPECT_TRUE(k.calls.isEmpty());
}

TEST(ModuleInfoText, HeadingsOnlyForPresentLists)
{
    auto heading = [](int n) { return QStringLiteral("H%1").arg(n); };
    ModuleInfoLists onlyPacks;
    onlyPacks.GlassPacksText = QStringLiteral("4-16-4\r\n");
    // The line break before H4 is there although nothing stands above it, while H2, the heading of
    // the standards, opens without one.
    EXPECT_EQ(moduleInfoText(onlyPacks, heading), QStringLiteral("\r\nH4:\r\n4-16-4\r\n"));
    ModuleInfoLists two;
    two.StandardsText = QStringLiteral("STD\r\n");
    two.MosquitoNetsText = QStringLiteral("MN1\r\n");
    EXPECT_EQ(moduleInfoText(two, heading), QStringLiteral("H2:\r\nSTD\r\n\r\nH11:\r\nMN1\r\n"));
    EXPECT_EQ(moduleInfoText(ModuleInfoLists{}, heading), QString());
    // A standard list of one empty value still shows its heading.
    ModuleInfoLists blank;
    blank.StandardsText = QStringLiteral("\r\n");
    EXPECT_EQ(moduleInfoText(blank, heading), QStringLiteral("H2:\r\n\r\n"));
}

// One function reads two databases: gl_packed comes from the glazing file, the other tables from
// the catalogue. A value or table it does not know gives an empty text without a log line, while a
// failing query is logged.
TEST(LoadComent, CatalogueAndGlazingComments)
{
    vx::test::TempProgramFolder folder;
    const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Catalog, path);
    auto cat = vx::db::Database::open(path);
    const QString gpath = folder.filePath(QStringLiteral("Glasses.mdb"));
    vx::database::createDemoDatabase(vx::database::DbKind::Glazing, gpath);
    auto glazing = vx::db::Database::open(gpath);
    glazing->execute(QStringLiteral("INSERT INTO gl_packed (Id, comment) VALUES (?, ?)"),
                     {QStringLiteral("GP-T"), QStringLiteral("Test pack")});
    QStringList lines;
    vx::model::EngineLog log([&](const vx::model::LogLine& l) { lines << l.text; });
    struct Case {
        const char* value;
        const char* table;
        const char* expected;
    };
    const Case cases[] = {
        {"VX70 Window", "Standart", " - VX70 window: frame 70, sash 78, tilt-turn hardware"},
        {"TT-1W", "Kits", " - Tilt-turn hardware, one sash"},
        {"GP-T", "gl_packed", " - Test pack"},
        {"NOPE", "Frame", ""},
        {"VX70 Window", "standart", ""},  // the table name is compared exactly
        {"TT-1W", "Other", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadComent(QString::fromLatin1(c.value), QString::fromLatin1(c.table), cat.get(), glazing.get(), log),
                  QString::fromLatin1(c.expected))
            << c.value << " " << c.table;
    EXPECT_TRUE(lines.isEmpty());
    // A missing table: logged, empty text.
    cat->dropTable(QStringLiteral("Beam"));
    EXPECT_EQ(LoadComent(QStringLiteral("X"), QStringLiteral("Beam"), cat.get(), glazing.get(), log), QString());
    ASSERT_EQ(lines.size(), 1);
    // The start of the line is compared and the rest left open.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Error LoadComent - ")));
}

}  // namespace
