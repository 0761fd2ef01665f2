/*
 * Tests the about window, the off-screen drawing surface, the search for a running program, the
 * folder dialog and the lookup of a kit's opening code. The outside world is replaced where a test
 * would depend on it: a callback records the opened link, scripted dialogs give the chosen folder,
 * and the test process itself serves as the running program. The kit tests run against a small
 * catalogue database that their fixture builds anew for each test.
 */
#include "common/About_frm.h"
#include "common/FotoF.h"
#include "common/kit_lookup.h"
#include "common/running_program.h"
#include "common_fixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

using namespace vx::common;

namespace {

TEST(About, TextsAndButtons)
{
    vx::test::CommonFixture f;
    QStringList opened;
    {
        // Without language texts the word in front is empty and the joining blank remains, which
        // is why both expected texts begin with a space.
        ProgramState bare;  // no language texts
        EXPECT_EQ(aboutCaption(bare), QStringLiteral(" Vexlan"));
        EXPECT_EQ(aboutVersionText(bare), QStringLiteral(" 17.0.60"));
    }
    vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("About_frm"), 1, {QStringLiteral("About")});
    vx::test::addLanguageRow(*f.state.LangDb, QStringLiteral("About_frm"), 2, {QStringLiteral("Version")});
    // The rows just added take effect through this reload, so it has to come before the window
    // reads its texts.
    f.state.LangTexts->reload(*f.state.LangDb);
    About_frm w(f.state, QStringLiteral("https://example.org"), [&](const QString& a) { opened << a; });
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About Vexlan"));
    EXPECT_EQ(w.Label5()->text(), QStringLiteral("Version 17.0.60"));
    EXPECT_EQ(w.Command2()->text(), QStringLiteral("https://example.org"));
    w.Command2()->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://example.org")});
    w.Command1()->click();
    EXPECT_FALSE(w.isVisible());
    w.show();  // shown again without a new load
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About Vexlan"));
}

// The window carries a picture behind its texts, not an empty face.
TEST(About, HasABackgroundPicture)
{
    vx::test::CommonFixture f;
    About_frm w(f.state, QString(), {});
    // Grabbing renders the window into an image without showing it on the screen.
    const QImage face = w.grab().toImage();
    // Above the version label, where only the picture can be.
    const int bottom = w.Label5()->geometry().top();
    ASSERT_GT(bottom, 0);
    QSet<QRgb> colours;
    // Every third pixel in both directions is enough here: a plain face would give a single
    // colour, a picture gives many.
    for (int y = 0; y < bottom; y += 3)
        for (int x = 0; x < face.width(); x += 3)
            colours.insert(face.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
    // The picture leaves the version readable: its label keeps its white ground.
    const QPoint inLabel = w.Label5()->geometry().topLeft() + QPoint(1, 1);
    EXPECT_EQ(face.pixel(inLabel), QColor(Qt::white).rgb());
}

TEST(FotoF, OffScreenSurfaceInTwips)
{
    FotoF foto;
    EXPECT_FALSE(foto.Visible());
    // Sizes are set in twips, 15 to the pixel: 1500 by 3000 twips make an image of 100 by 200
    // pixels.
    foto.setWidth(1500);
    foto.setHeight(3000);
    EXPECT_EQ(foto.Image().width(), 100);
    EXPECT_EQ(foto.Image().height(), 200);
    EXPECT_EQ(foto.Image().pixel(5, 5), QColor(Qt::white).rgb());
    {
        // The inner scope destroys the painter, which ends the drawing before the image is read.
        auto p = foto.painter();
        p->fillRect(QRectF(0, 0, 150, 150), Qt::black);  // drawing (0, 0) lies 200 twips inside
    }
    // The square covers 200 to 350 twips of the surface, about pixels 13.3 to 23.3. Pixel 12 is
    // therefore still white, 15 is black and 25 is white again.
    const QPointF origin = foto.toPixels(QPointF(0, 0));
    EXPECT_NEAR(origin.x(), 200.0 / 15, 1e-9);
    EXPECT_EQ(foto.Image().pixel(12, 12), QColor(Qt::white).rgb());
    EXPECT_EQ(foto.Image().pixel(15, 15), QColor(Qt::black).rgb());
    EXPECT_EQ(foto.Image().pixel(25, 25), QColor(Qt::white).rgb());
    foto.Cls();
    EXPECT_EQ(foto.Image().pixel(15, 15), QColor(Qt::white).rgb());
}

TEST(RunningProgram, ByNameFromAnyFolder)
{
    // The test looks for its own process, which is certain to be running.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const QString folder = QCoreApplication::applicationDirPath();
    EXPECT_TRUE(IsProgramRunning(folder, self));
    // The folder is not compared and letter case is ignored, yet an empty folder gives false, as
    // the last check shows.
    EXPECT_TRUE(IsProgramRunning(QStringLiteral("/some/other/folder"), self.toUpper()));
    // The name less its last letter must not match, so a mere beginning of a program's name is not
    // enough.
    EXPECT_FALSE(IsProgramRunning(folder, self.left(self.size() - 1)));
    EXPECT_FALSE(IsProgramRunning(folder, QString()));
    EXPECT_FALSE(IsProgramRunning(QString(), self));
}

TEST(RunningProgram, BrowseForFolder)
{
    vx::ui::ScriptedDialogs dialogs;
    dialogs.queueText(QStringLiteral("/tmp/chosen"));
    EXPECT_EQ(BrowseForFolder(dialogs, QStringLiteral("Select a Folder")), QStringLiteral("/tmp/chosen"));
    // A cancelled dialog gives an empty text, which is how callers recognise that no folder was
    // chosen.
    dialogs.queueCancel();
    EXPECT_EQ(BrowseForFolder(dialogs, QStringLiteral("Select a Folder")), QString());
    ASSERT_EQ(dialogs.calls.size(), 2);
    EXPECT_EQ(dialogs.calls[0].kind, QStringLiteral("browseFolder"));
    EXPECT_EQ(dialogs.calls[0].prompt, QStringLiteral("Select a Folder"));
}

// Provides a catalogue whose Kits table maps a kit name to a Variables text with an OpeningString
// line. The folder is declared before the catalogue, so the database object is destroyed before
// the folder that holds its file.
class KitLookupTest : public ::testing::Test {
protected:
    KitLookupTest()
    {
        using vx::db::FieldType;
        catalog = vx::db::Database::create(folder.filePath(QStringLiteral("catalog.mdb")));
        vx::db::TableDef t;
        t.name = QStringLiteral("Kits");
        t.fields = {vx::test::fieldDef(QStringLiteral("Kit_Name"), FieldType::Text, 50), vx::test::fieldDef(QStringLiteral("Variables"), FieldType::Memo)};
        t.indexes = {{QStringLiteral("PrimaryKey"), {QStringLiteral("Kit_Name")}, true, true}};
        catalog->createTable(t);
        add(QStringLiteral("KitA"), QStringLiteral("\r\nOpeningString=3\r\n"));
        add(QStringLiteral("KitB"), QStringLiteral("\r\nOpeningString=5\r\n"));
        add(QStringLiteral("Two"), QStringLiteral("\r\nOpeningString=2;3\r\n"));
        add(QStringLiteral("7"), QStringLiteral("\r\nOpeningString=1\r\n"));
        add(QStringLiteral("8"), QStringLiteral("\r\nOther=1\r\n"));
        // A kit whose Variables field is Null, as opposed to kit 8, which has a text without the
        // wanted line.
        add(QStringLiteral("NoText"), QVariant());
    }
    void add(const QString& name, const QVariant& vars)
    {
        catalog->execute(QStringLiteral("INSERT INTO Kits (Kit_Name, Variables) VALUES (?, ?)"), {name, vars});
    }
    // Takes the wing number by value, so a correction made by the lookup is not seen here.
    int16_t find(const char* list, int16_t n) { return FindKitByOpening(catalog.get(), QString::fromUtf8(list), n); }
    vx::test::TempProgramFolder folder;
    std::unique_ptr<vx::db::Database> catalog;
};

TEST_F(KitLookupTest, Cases)
{
    struct C { const char* list; int16_t n; int16_t code; };
    // Wings count from 1 and empty places keep their number: in A;;KitB wing 2 is empty and gives
    // 16, wing 3 is KitB and gives 5. A bare number serves as the code when it is the whole list,
    // so 5 gives 5 but 3;4 gives 16. Names ignore letter case but not blanks, and an OpeningString
    // of two numbers is not usable.
    const C cases[] = {
        {"", 1, 16}, {"", 3, 16},
        {"KitA;KitB", 2, 5}, {"KitA;KitB", 1, 3}, {"kita;KITB", 2, 5},
        {"5", 1, 5}, {"5", 2, 16},
        {"A;;KitB", 2, 16}, {"A;;KitB", 3, 5},
        {"KitA;KitB;", 3, 16},
        {"Two;KitA", 1, 16},
        {"KitA; KitB", 2, 16},
        {"3;4", 1, 16},
        {"7", 1, 1},      // a kit named 7 replaces the number
        {"8", 1, 8},      // a kit without an OpeningString leaves it
        {"NoText;KitA", 1, 16},
        {"KitA;KitB", -1, 16},
    };
    for (const C& c : cases)
        EXPECT_EQ(find(c.list, c.n), c.code) << c.list << " wing " << c.n;
    // The wing number is passed by reference: 0 is corrected to 1 in the caller's variable and
    // KitA is found. The table above shows that -1 is not corrected in this way.
    int16_t n = 0;
    EXPECT_EQ(FindKitByOpening(catalog.get(), QStringLiteral("KitA;KitB"), n), 3);
    EXPECT_EQ(n, 1);
    n = 1;
    // Without a catalogue kit names cannot be looked up and give 16, while a bare number still
    // works.
    EXPECT_EQ(FindKitByOpening(nullptr, QStringLiteral("KitA;KitB"), n), 16);
    EXPECT_EQ(FindKitByOpening(nullptr, QStringLiteral("4"), n), 4);
}

}  // namespace
