// The windows' own checks hold for what the user typed: a stored value they
// would refuse (an Id with parentheses or a slash, a colour line that is no
// price, a currency off the list, a scrap text, a swatch out of range) does
// not stop a Save, with no edit or with an edit of another box, and stays
// as stored.

#include "catalogue_fixture.h"

#include "catalogue/accessory_editor.h"
#include "catalogue/colour_editors.h"
#include "catalogue/glasses_editor.h"
#include "catalogue/profile_editors.h"
#include "support/stored_rows.h"

#include <functional>

namespace vx::catalogue::test {
namespace {

class StoredValues : public CatalogueFixture {};

TEST_F(StoredValues, AreNotCheckedUntilTyped)
{
    struct Case {
        const char* window;
        std::function<std::unique_ptr<EditorController>(EditorServices)> make;
        vx::db::Database* db;
        QString table, insert;
        QString id;
        const char* editBox;  // another box, edited
        const char* typed;
        // A box whose typed text is still checked, and a text it refuses.
        const char* checkedBox;
        const char* refusedText;
    };
    const QList<Case> cases = {
        {"accessory", makeAccessoryEditor, state.CatalogDb.get(), "Accessories",
         "INSERT INTO Accessories (Id, Name, money, Color, Price) VALUES ('HW(1)', 'Odd', 'XYZ', 'WHITE=abc', 1)",
         "HW(1)", "Price", "2", "Color", "WHITE=xyz"},
        {"frame profile", [](EditorServices s) { return makeProfileEditor(ProfileKind::Frame, std::move(s)); },
         state.CatalogDb.get(), "Frame",
         "INSERT INTO Frame (Id, money, Color, Price) VALUES ('F(1)', 'XYZ', 'WHITE=abc', 1)", "F(1)", "Price", "2",
         "money", "QQQ"},
        {"glass", makeGlassesEditor, state.GlazingDb.get(), "glasses",
         "INSERT INTO glasses (Id, money, Brak_group, Price) VALUES ('G(1)', 'XYZ', 'x', 1)", "G(1)", "Price", "2",
         "Brak_group", "y"},
        {"colour", makeColourEditor, state.CatalogDb.get(), "Colors",
         "INSERT INTO Colors (id, Colors) VALUES ('Oak (F436)', 99999999)", "Oak (F436)", "Colors", "255", "Colors",
         "99999998"},
        {"colour type", makeColourTypeEditor, state.CatalogDb.get(), "ColorType",
         "INSERT INTO ColorType (Id, comment) VALUES ('RAL/9016', 'x')", "RAL/9016", "comment", "y", nullptr, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.window);
        k.db->execute(k.insert);
        auto rows = [&] { return vx::test::storedRows(*k.db, k.table).toStdString(); };
        const std::string before = rows();
        auto c = k.make(services());
        c->Form_Load();
        const int row = c->list().rowOf(k.id);
        ASSERT_GE(row, 0);
        c->pick(row);
        ASSERT_EQ(c->shownKey(), k.id);
        logged.clear();
        EXPECT_TRUE(c->Command_Save_Click()) << logged.join(u' ').toStdString();
        EXPECT_EQ(rows(), before);

        c->setBox(QString::fromLatin1(k.editBox), QString::fromLatin1(k.typed));
        EXPECT_TRUE(c->Command_Save_Click()) << logged.join(u' ').toStdString();
        EXPECT_TRUE(logged.isEmpty()) << logged.join(u' ').toStdString();
        EXPECT_EQ(c->shownKey(), k.id);
        EXPECT_NE(rows(), before);

        if (k.checkedBox) {
            // Typed, such a text is refused and nothing is written.
            const std::string edited = rows();
            c->setBox(QString::fromLatin1(k.editBox), QStringLiteral("3"));
            c->setBox(QString::fromLatin1(k.checkedBox), QString::fromLatin1(k.refusedText));
            EXPECT_FALSE(c->Command_Save_Click());
            EXPECT_EQ(logged.size(), 1);
            EXPECT_EQ(rows(), edited);
        }
        logged.clear();
    }
}

}  // namespace
}  // namespace vx::catalogue::test
