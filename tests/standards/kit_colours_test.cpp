#include "standards/kit_colours.h"
#include "standards/qstring_print.h"

#include "database/demo_catalogue.h"
#include "database/structure_source.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/temp_program_folder.h"

#include <gtest/gtest.h>

using namespace vx::standards;

namespace {

const KitColourWords english = KitColourWords::forLanguage(0);
const KitColourWords bulgarian = KitColourWords::forLanguage(1);

QString lines(std::initializer_list<const char*> ls)
{
    QString out;
    for (const char* l : ls)
        out += QString::fromUtf8(l) + QStringLiteral("\r\n");
    return out;
}

}  // namespace

TEST(KitColours, TextTable)
{
    const struct {
        const char* name;
        QString text;
        bool bg;
        QString expected;
        int notices;
    } cases[] = {
        {"white with else", QStringLiteral("IF COLOR = WHITE\r\nA1 = 1\r\nELSE\r\nA2 = 1\r\nENDIF"), false,
         lines({"IF COLOR =", "A1 = 1", "endif", "if color = colored", "A2 = 1", "ENDIF"}), 2},
        {"a colour", QStringLiteral("IF COLOR = K5\r\nA1 = 1\r\nELSE\r\nA2 = 1\r\nENDIF"), false,
         lines({"IF COLOR = K5", "A1 = 1", "endif", "if color = NOTK5", "A2 = 1", "ENDIF"}), 1},
        {"bulgarian", QString::fromUtf8("IF COLOR = \xd0\x91\xd0\xaf\xd0\x9b\r\nA1=1\r\nelse\r\nA2=1\r\nendif"), true,
         lines({"IF COLOR =", "A1=1", "endif", "if color = \xd1\x86\xd0\xb2\xd0\xb5\xd1\x82\xd0\xb5\xd0\xbd", "A2=1",
                "endif"}),
         2},
        {"bulgarian not", QStringLiteral("if color = K5\r\nelse\r\nendif"), true,
         lines({"if color = K5", "endif", "if color = \xd0\x9d\xd0\x95K5", "endif"}), 1},
        {"operator", QStringLiteral("IF COLOR <> white\r\nA=1\r\nENDIF"), false,
         lines({"IF COLOR <>", "A=1", "ENDIF"}), 1},
        {"blanks and empty lines", QStringLiteral("  A1 = 1  \r\n\r\n   \r\n  B=2  "), false,
         lines({"A1 = 1", "", "", "B=2"}), 0},
        {"else outside a block", QStringLiteral("ELSE\r\nA=1\r\nENDIF\r\nENDIF"), false,
         lines({"ELSE", "A=1", "ENDIF", "ENDIF"}), 0},
        {"second else of a block", QStringLiteral("IF COLOR = K5\r\nELSE\r\nELSE\r\nENDIF"), false,
         lines({"IF COLOR = K5", "endif", "if color = NOTK5", "ELSE", "ENDIF"}), 1},
        {"nested block keeps its else", QStringLiteral("IF COLOR = K5\r\nIF L > 100\r\nA=1\r\nELSE\r\nB=1\r\nENDIF\r\nELSE\r\nC=1\r\nENDIF"),
         false,
         lines({"IF COLOR = K5", "IF L > 100", "A=1", "ELSE", "B=1", "ENDIF", "endif", "if color = NOTK5", "C=1", "ENDIF"}),
         1},
        {"colour block inside another block", QStringLiteral("IF H > 1\r\nIF COLOR = K5\r\nA=1\r\nELSE\r\nB=1\r\nENDIF\r\nELSE\r\nC=1\r\nENDIF"),
         false,
         lines({"IF H > 1", "IF COLOR = K5", "A=1", "endif", "if color = NOTK5", "B=1", "ENDIF", "ELSE", "C=1", "ENDIF"}),
         1},
        {"accessory id holding COLOR is no condition", QStringLiteral("COLORCAP=1\r\nELSE\r\nENDIF"), false,
         lines({"COLORCAP=1", "ELSE", "ENDIF"}), 0},
        {"unclosed block ends with its text", QStringLiteral("IF COLOR = K5\r\nA=1"), false,
         lines({"IF COLOR = K5", "A=1"}), 0},
        {"empty text", QString(), false, QString(), 0},
    };
    for (const auto& t : cases) {
        const KitColourWords& w = t.bg ? bulgarian : english;
        QStringList notices;
        const QString once = uniformKitText(t.text, w, &notices);
        EXPECT_EQ(once, t.expected) << t.name;
        EXPECT_EQ(notices.size(), t.notices) << t.name;
        // Stable: a second run changes nothing and says nothing.
        QStringList again;
        EXPECT_EQ(uniformKitText(once, w, &again), once) << t.name;
        EXPECT_TRUE(again.isEmpty()) << t.name;
    }
    // A new block in the next text starts closed.
    EXPECT_EQ(uniformKitText(QStringLiteral("ELSE"), english), QStringLiteral("ELSE\r\n"));
}

TEST(KitColours, NoticeTexts)
{
    QStringList notices;
    uniformKitText(QStringLiteral("IF COLOR = White\r\nELSE\r\nENDIF"), english, &notices);
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0], QStringLiteral("White REPLACED WITH  NOTHING "));
    EXPECT_EQ(notices[1], QStringLiteral("\r\nelse\r\n REPLACED WITH  \r\nendif\r\nif color = colored"));
}

namespace {

struct KitDb {
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> db;
    std::vector<vx::model::LogLine> logged;
    vx::model::LogSink sink = [this](const vx::model::LogLine& l) { logged.push_back(l); };

    KitDb()
    {
        const QString path = folder.filePath(QStringLiteral("Catalog.mdb"));
        vx::database::createEmptyDatabase(vx::database::DbKind::Catalog, path);
        db = vx::db::Database::open(path);
        addKit("K0", "\r\nUse_price_flag=0\r\n");
        addKit("K1", "\r\nUse_price_flag=1\r\n");
        addKit("KNONE", "");
        addKit("KTEXT", "Use_price_flag=abc");  // no number: 0
        addCell("K0", 0, "IF COLOR = WHITE\r\nA=1\r\nELSE\r\nB=1\r\nENDIF");
        addCell("K0", 1, "A=1\r\n");  // already uniform
        addCell("K1", 0, "IF COLOR = WHITE\r\nA=1\r\nENDIF");
        addCell("KNONE", 0, "IF COLOR = WHITE");
        addCell("KTEXT", 0, " A=1 ");
    }
    void addKit(const char* name, const char* vars)
    {
        db->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES (?, ?)"),
                    {QString::fromLatin1(name), QString::fromLatin1(vars)});
    }
    void addCell(const char* kit, int lmin, const char* text)
    {
        db->execute(QStringLiteral("INSERT INTO Kit_types (Kit_name, Lmin, accessories) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(kit), lmin, QString::fromLatin1(text)});
    }
    QString cell(const char* kit, int lmin)
    {
        return db->scalar(QStringLiteral("SELECT accessories FROM Kit_types WHERE Kit_name = ? AND Lmin = ?"),
                          {QString::fromLatin1(kit), lmin})
            .toString();
    }
};

}  // namespace

TEST(KitColours, CatalogueRun)
{
    KitDb k;
    KitColourRun run = Uniform_if_color_in_hardware(*k.db, english, false, k.sink);
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.changedTexts, 2);
    EXPECT_EQ(k.cell("K0", 0), lines({"IF COLOR =", "A=1", "endif", "if color = colored", "B=1", "ENDIF"}));
    EXPECT_EQ(k.cell("K0", 1), QStringLiteral("A=1\r\n"));
    EXPECT_EQ(k.cell("K1", 0), QStringLiteral("IF COLOR = WHITE\r\nA=1\r\nENDIF"));
    EXPECT_EQ(k.cell("KNONE", 0), QStringLiteral("IF COLOR = WHITE"));
    EXPECT_EQ(k.cell("KTEXT", 0), QStringLiteral("A=1\r\n"));
    ASSERT_EQ(k.logged.size(), 2u);
    EXPECT_EQ(k.logged[0].code, 6000);
    EXPECT_FALSE(k.logged[0].withContext);
    // Again: nothing to write, nothing to say; silent runs say nothing either.
    k.logged.clear();
    run = Uniform_if_color_in_hardware(*k.db, english, false, k.sink);
    EXPECT_EQ(run.changedTexts, 0);
    EXPECT_TRUE(k.logged.empty());
    k.addCell("K0", 2, "IF COLOR = WHITE");
    run = Uniform_if_color_in_hardware(*k.db, english, true, k.sink);
    EXPECT_EQ(run.changedTexts, 1);
    EXPECT_TRUE(k.logged.empty());
}

TEST(KitColours, FailureWritesNothing)
{
    KitDb k;
    // An update refused by the database after the first text was written.
    k.db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Kit_types WHEN NEW.accessories LIKE 'A=1%' "
                                 "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const KitColourRun run = Uniform_if_color_in_hardware(*k.db, english, true, k.sink);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(k.cell("K0", 0), QStringLiteral("IF COLOR = WHITE\r\nA=1\r\nELSE\r\nB=1\r\nENDIF"));
    ASSERT_EQ(k.logged.size(), 1u);
    EXPECT_TRUE(k.logged[0].text.startsWith(QStringLiteral("Error Uniform_if_color_in_hardware ")));
    EXPECT_EQ(k.logged[0].code, 0);
}

TEST(KitColours, UpgradeStepRunsOnce)
{
    KitDb k;
    EXPECT_TRUE(Uniform_if_color_upgrade(*k.db, english, true, k.sink));
    EXPECT_EQ(k.cell("KTEXT", 0), QStringLiteral("A=1\r\n"));
    // Marked done: a text written later in the old form stays as it is.
    k.addCell("K0", 5, "IF COLOR = WHITE");
    EXPECT_TRUE(Uniform_if_color_upgrade(*k.db, english, true, k.sink));
    EXPECT_EQ(k.cell("K0", 5), QStringLiteral("IF COLOR = WHITE"));
    EXPECT_EQ(k.db->scalar(QStringLiteral("SELECT COUNT(*) FROM propertis WHERE id = ?"), {kUniformKitColoursMark}).toInt(),
              1);
    EXPECT_TRUE(k.logged.empty());
}
