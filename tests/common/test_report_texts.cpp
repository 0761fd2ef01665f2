// The report writers' text helpers: the short form of an article name and
// the store group of an article code.

#include "common/report_texts.h"

#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using vx::common::Get_Short_Text;
using vx::common::MaterialGroups;

TEST(ReportTexts, ShortTextIsTheFirstFortyCharactersOfTheFirstLine)
{
    const QString a40(40, u'a');
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {a40, a40},                                                                  // exactly forty: not cut
        {a40 + u'b', a40},                                                           // forty-one
        {QStringLiteral("\r\nsecond"), QString()},                                   // begins with the break
        {QStringLiteral("Frame\r\nsecond"), QStringLiteral("Frame")},
        {QString(44, u'a') + QStringLiteral("\r\n") + QString(14, u'b'), a40},        // the break is past the forty
        {QString(39, u'a') + QStringLiteral("\r\nb"), QString(39, u'a') + u'\r'},    // only the CR is within the forty
        {QStringLiteral("a\nb"), QStringLiteral("a\nb")},                            // a bare LF is no line break here
        {QStringLiteral("a\rb"), QStringLiteral("a\rb")},                            // nor a bare CR
        {QString(30, u'a') + QStringLiteral("\n") + QString(30, u'b'), QString(30, u'a') + u'\n' + QString(9, u'b')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Get_Short_Text(in), out) << in.toStdString();
}

// A character outside the basic plane is one character of the forty: the
// cut never leaves half of it, which a sheet would print as a stray "?".
TEST(ReportTexts, ShortTextNeverCutsACharacterInTwo)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // U+1F600, two UTF-16 units
    const QString a39(39, u'a');
    const std::pair<QString, QString> cases[] = {
        {a39 + smile + QStringLiteral(" more"), a39 + smile},   // the fortieth character whole
        {a39 + smile, a39 + smile},                             // exactly forty characters: not cut
        {smile + QString(40, u'b'), smile + QString(39, u'b')},
        {smile + QStringLiteral("\r\nsecond"), smile},
    };
    for (const auto& [in, out] : cases) {
        const QString got = Get_Short_Text(in);
        EXPECT_EQ(got, out) << in.toStdString();
        EXPECT_FALSE(!got.isEmpty() && got.back().isHighSurrogate()) << in.toStdString();
    }
}

namespace {

class MaterialGroupLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString path = folder.filePath(QStringLiteral("Stock.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Store, path);
        store = vx::db::Database::open(path);
        const char* rows[][2] = {{"VP7001", "Profiles"}, {"HW-12", "Hardware"}, {"NOGROUP", ""}};
        for (const auto& r : rows)
            store->execute(QStringLiteral("INSERT INTO nomen (nom_N, [Group]) VALUES (?, ?)"),
                           {QString::fromLatin1(r[0]), QString::fromLatin1(r[1])});
        store->execute(QStringLiteral("INSERT INTO nomen (nom_N, [Group]) VALUES (?, NULL)"), {QStringLiteral("NULLGROUP")});
        store->execute(QStringLiteral("INSERT INTO nomen (nom_N, [Group]) VALUES (?, ?)"), {QStringLiteral("125"), QStringLiteral("Numbers")});
    }
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> store;
};

}  // namespace

TEST_F(MaterialGroupLookup, GivesTheItemsGroupOrEmpty)
{
    MaterialGroups groups(*store);
    const std::pair<QVariant, QString> cases[] = {
        {QStringLiteral("VP7001"), QStringLiteral("Profiles")},
        {QStringLiteral("HW-12"), QStringLiteral("Hardware")},
        {QStringLiteral("vp7001"), QStringLiteral("Profiles")},  // item codes compare without letter case
        {QStringLiteral("VP700"), QString()},                    // no such item
        {QString(), QString()},                                  // an empty code
        {QVariant(), QString()},                                 // a Null code
        {QStringLiteral("NOGROUP"), QString()},
        {QStringLiteral("NULLGROUP"), QString()},                // a Null group
        {125, QStringLiteral("Numbers")},                        // the code taken as text
        {QStringLiteral("HW-12"), QStringLiteral("Hardware")},   // a found item after a miss
    };
    for (const auto& [code, group] : cases)
        EXPECT_EQ(groups.Get_Material_Group(code), group) << code.toString().toStdString();
}

TEST_F(MaterialGroupLookup, TheCursorStandsOnTheItemFoundAndSeesLaterChanges)
{
    MaterialGroups groups(*store);
    EXPECT_EQ(groups.Get_Material_Group(QStringLiteral("HW-12")), QStringLiteral("Hardware"));
    EXPECT_EQ(groups.cursor().value(QStringLiteral("nom_N")).toString(), QStringLiteral("HW-12"));
    EXPECT_EQ(groups.Get_Material_Group(QStringLiteral("VP7001")), QStringLiteral("Profiles"));
    EXPECT_EQ(groups.cursor().value(QStringLiteral("nom_N")).toString(), QStringLiteral("VP7001"));
    // One cursor for the program's run: a group changed meanwhile is read as it is now.
    store->execute(QStringLiteral("UPDATE nomen SET [Group] = ? WHERE nom_N = ?"), {QStringLiteral("Steel"), QStringLiteral("VP7001")});
    EXPECT_EQ(groups.Get_Material_Group(QStringLiteral("VP7001")), QStringLiteral("Steel"));
}
