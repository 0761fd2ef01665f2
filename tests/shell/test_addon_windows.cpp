// The sill, blind, insect-screen and glass-pack windows in the workstation,
// opened from their menus and driven by the mouse.

#include "workstation_fixture.h"

#include "catalogue/addons/addon_editor_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class AddonWindows : public WorkstationFixture {
protected:
    // The record's line clicked in the window's list.
    static void pickRow(vx::catalogue::AddonEditorWindow* w, const QString& id)
    {
        QListView* list = w->list();
        const QModelIndexList found = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, id, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << id.toStdString();
        desktopClick(list->viewport(), list->visualRect(found.first()).center());
    }
    // The window closed, its question about unsaved typing answered No.
    void closeUnsaved(vx::catalogue::AddonEditorWindow* w)
    {
        dialogs.queueMsgBox(vx::ui::vbNo);
        w->parentWidget()->close();
        settle();
    }
};

// The window's height follows the own-formula panel: whichever record is
// picked or box ticked, its buttons stay wholly in view.
TEST_F(AddonWindows, TheButtonsStayInViewAsTheFormulaPanelOpensAndRowsArePicked)
{
    const struct {
        const char* menu;
        const char* window;
        const char* withFormula;  // a demo record priced by its own formula
    } windows[] = {
        {"mnuCatalogueSill", "Table_Sill_form", "SL-OWN"},
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "RB-OWN"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        program->window().model().runMenuCommand(QLatin1String(c.menu));
        settle();
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        auto inView = [w](const char* step) {
            for (QWidget* b : {static_cast<QWidget*>(w->Command_new()), static_cast<QWidget*>(w->Command_Save()),
                               static_cast<QWidget*>(w->Check1()), static_cast<QWidget*>(w->Comimpirt2())})
                EXPECT_EQ(b->visibleRegion().boundingRect().size(), b->size()) << step << " " << b->objectName().toStdString();
        };
        inView("opened");
        auto* own = qobject_cast<QCheckBox*>(w->control(QStringLiteral("CheckOwnFormula")));
        ASSERT_NE(own, nullptr);
        ASSERT_FALSE(own->isChecked());
        desktopClick(own, QPoint(6, own->height() / 2));
        ASSERT_TRUE(own->isChecked());
        inView("formula ticked");
        ASSERT_NO_FATAL_FAILURE(pickRow(w, QLatin1String(c.withFormula)));
        ASSERT_EQ(qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text(0)")))->text().toStdString(), c.withFormula);
        inView("record with its own formula picked");
        closeUnsaved(w);
    }
}

// The own-formula check box sits on the caption line of its frame, so that
// the collapsed frame is that one line; a click there still switches the panel.
TEST_F(AddonWindows, TheOwnFormulaBoxSitsOnItsFramesCaptionLine)
{
    const struct {
        const char* menu;
        const char* item;
        const char* window;
    } windows[] = {
        {"mnu_profiles", "mnuCatalogueSill", "Table_Sill_form"},
        {"mnu_profiles", "mnu_Catalogue_Blinds", "Table_Blind_form"},
        {"mnu_profiles", "mnu_Catalogue_Mosquito", "Table_Mosquito_form"},
        {"mnu_Glasses", "mnu_Gl_packed", "Table_Gl_packed_form"},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        choose({QLatin1String(c.menu), QLatin1String(c.item)});
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        auto* frame = qobject_cast<QGroupBox*>(w->control(QStringLiteral("Frame5")));
        auto* own = qobject_cast<QCheckBox*>(w->control(QStringLiteral("CheckOwnFormula")));
        ASSERT_TRUE(frame && own);
        for (bool expanded : {false, true}) {
            ASSERT_EQ(own->isChecked(), expanded);
            ASSERT_TRUE(own->isVisible());
            const QRect box(own->mapTo(frame, QPoint(0, 0)), own->size());
            // Above what the frame holds: on its caption line.
            EXPECT_LE(box.bottom(), frame->contentsRect().top()) << expanded;
            EXPECT_GE(box.top(), 0) << expanded;
            desktopClick(own, QPoint(6, own->height() / 2));
            EXPECT_NE(own->isChecked(), expanded);
        }
        dialogs.queueMsgBox(vx::ui::vbNo);
        w->parentWidget()->close();
        settle();
    }
}


// The comment box takes at most 50 characters as they are typed, as the
// other boxes take theirs: what the user typed past the limit never shows,
// and Save stores what the box holds instead of refusing it as too long.
TEST_F(AddonWindows, TheCommentBoxTakesFiftyCharactersAsTheyAreTyped)
{
    const struct {
        const char* menu;
        const char* item;
        const char* window;
        const char* table;
        bool glazing;
    } windows[] = {
        {"mnu_profiles", "mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", false},
        {"mnu_profiles", "mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", false},
        {"mnu_profiles", "mnuCatalogueSill", "Table_Sill_form", "Sill", false},
        {"mnu_Glasses", "mnu_Gl_packed", "Table_Gl_packed_form", "gl_packed", true},
    };
    const QString typed = QStringLiteral("Slats 37 mm, box 165 mm, motor left, cord right, white 9016");
    ASSERT_GT(typed.size(), 50);
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        choose({QLatin1String(c.menu), QLatin1String(c.item)});
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        const QString id = qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text(0)")))->text();
        ASSERT_FALSE(id.isEmpty());
        auto* comment = qobject_cast<QPlainTextEdit*>(w->control(QStringLiteral("Text(1)")));
        ASSERT_NE(comment, nullptr);
        desktopClick(comment);
        QTest::keyClick(comment, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(comment, Qt::Key_Delete);
        QTest::keyClicks(comment, typed);
        settle();
        EXPECT_EQ(comment->toPlainText().toStdString(), typed.left(50).toStdString());
        const qsizetype before = logged().size();
        desktopClick(w->Command_Save());
        EXPECT_EQ(loggedSince(before).join(u'\n').toStdString(), "");
        vx::db::Database& db = c.glazing ? *program->state().GlazingDb : *program->state().CatalogDb;
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT comment FROM %1 WHERE id = ?").arg(QLatin1String(c.table)), {id}).toString().toStdString(),
                  typed.left(50).toStdString());
        w->parentWidget()->close();
        settle();
    }
}

// Over an empty table Save has no row to write the boxes into: the message
// window says so with the Save failure line (not a refusal of some box), the
// table stays empty and what was typed stays in the boxes.
TEST_F(AddonWindows, SaveOverAnEmptyTableTellsThatNoRowIsShown)
{
    const struct {
        const char* menu;
        const char* item;
        const char* window;
        const char* table;
        bool glazing;
        bool chooseCurrency;
    } windows[] = {
        {"mnu_profiles", "mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", false, true},
        {"mnu_profiles", "mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", false, false},
        {"mnu_profiles", "mnuCatalogueSill", "Table_Sill_form", "Sill", false, true},
        {"mnu_Glasses", "mnu_Gl_packed", "Table_Gl_packed_form", "gl_packed", true, false},
    };
    for (const auto& c : windows) {
        SCOPED_TRACE(c.window);
        vx::db::Database& db = c.glazing ? *program->state().GlazingDb : *program->state().CatalogDb;
        db.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
        choose({QLatin1String(c.menu), QLatin1String(c.item)});
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->list()->model()->rowCount(), 0);
        if (c.chooseCurrency) {
            auto* money = qobject_cast<QComboBox*>(w->control(QStringLiteral("DBCombo1")));
            ASSERT_NE(money, nullptr);
            ASSERT_GT(money->count(), 1);
            money->setFocus();
            QTest::keyClick(money, Qt::Key_Down);
            settle();
            ASSERT_FALSE(money->currentText().isEmpty());
        }
        auto* name = qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text17")));
        type(name, QStringLiteral("Sill 611,5"));
        const qsizetype before = logged().size();
        desktopClick(w->Command_Save());
        const QStringList lines = loggedSince(before);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.first().contains(QLatin1String("Error Command_save_Click - No current record.")))
            << lines.first().toStdString();
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(c.table))).toInt(), 0);
        EXPECT_EQ(name->text().toStdString(), "Sill 611,5");
        closeUnsaved(w);
    }
}

// A sill's price is a number per metre, not a formula: the refusal of a
// typed formula says so in the sill window, while the windows whose price
// may be a formula over S and P keep saying that.
TEST_F(AddonWindows, ARefusedPriceIsToldAsTheWindowTakesIt)
{
    const struct {
        const char* item;
        const char* window;
        const char* table;
        const char* row;
        const char* typed;
        const char* told;
        const char* notTold;
    } cases[] = {
        {"mnuCatalogueSill", "Table_Sill_form", "Sill", "SL-225", "3*S", "The price must be a number in the box Text(3)", "formula"},
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", "RB-37", "3*Q",
         "The price must be a number or a formula over S and P in the box Text(3)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        choose({QStringLiteral("mnu_profiles"), QLatin1String(c.item)});
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pickRow(w, QLatin1String(c.row)));
        auto* source = qobject_cast<QComboBox*>(w->control(QStringLiteral("Use_price")));
        ASSERT_NE(source, nullptr);
        source->setFocus();
        while (source->currentIndex() < 1)
            QTest::keyClick(source, Qt::Key_Down);
        settle();
        auto* price = qobject_cast<QLineEdit*>(w->control(QStringLiteral("Text(3)")));
        ASSERT_TRUE(price->isEnabled());
        vx::db::Database& db = *program->state().CatalogDb;
        const QString sql = QStringLiteral("SELECT Variables || '|' || coalesce(%1, '') FROM %2 WHERE id = ?")
                                .arg(QLatin1String(QByteArray(c.table) == "Sill" ? "Sillwidth" : "Price"), QLatin1String(c.table));
        const QString stored = db.scalar(sql, {QVariant(QLatin1String(c.row))}).toString();
        type(price, QLatin1String(c.typed));
        const qsizetype before = logged().size();
        desktopClick(w->Command_Save());
        const QString lines = loggedSince(before).join(u'\n');
        EXPECT_TRUE(lines.contains(QLatin1String(c.told))) << lines.toStdString();
        if (c.notTold)
            EXPECT_FALSE(lines.contains(QLatin1String(c.notTold))) << lines.toStdString();
        EXPECT_EQ(db.scalar(sql, {QVariant(QLatin1String(c.row))}).toString().toStdString(), stored.toStdString());
        closeUnsaved(w);
    }
}


// Catalog > Update Prices gives an accessory a new id while a sill, blind or
// screen window shows a record that names it: the window shows the record's
// accessory text as renamed, with the line typed meanwhile, and its Save
// stores that line beside the new id instead of being refused.
TEST_F(AddonWindows, AnAccessoryRenamedByThePriceListIsRenamedInTheRecordShown)
{
    const struct {
        const char* item;
        const char* window;
        const char* table;
        const char* row;
    } cases[] = {
        {"mnuCatalogueSill", "Table_Sill_form", "Sill", "SL-225"},
        {"mnu_Catalogue_Blinds", "Table_Blind_form", "Blinds", "RB-37"},
        {"mnu_Catalogue_Mosquito", "Table_Mosquito_form", "Mosquito", "MN-ROLL"},
    };
    vx::db::Database& db = *program->state().CatalogDb;
    int renamed = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        const QString oldId = QStringLiteral("FS-SCREW-%1").arg(renamed);
        const QString newId = QStringLiteral("FS-SCREW-611-%1").arg(renamed++);
        db.execute(QStringLiteral("INSERT INTO Accessories (Id, Name) VALUES (?, 'Screw 4,2 x 16')"), {oldId});
        const QString sql = QStringLiteral("SELECT Accessories FROM %1 WHERE id = ?").arg(QLatin1String(c.table));
        db.execute(QStringLiteral("UPDATE %1 SET Accessories = ? WHERE id = ?").arg(QLatin1String(c.table)),
                   {QVariant(QStringLiteral("\r\n") + oldId + QStringLiteral("=3\r\n")), QVariant(QLatin1String(c.row))});
        choose({QStringLiteral("mnu_profiles"), QLatin1String(c.item)});
        auto* w = child<vx::catalogue::AddonEditorWindow>(c.window);
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(pickRow(w, QLatin1String(c.row)));
        auto* text = qobject_cast<QPlainTextEdit*>(w->control(QStringLiteral("Attrib_Text")));
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->toPlainText().contains(oldId + QStringLiteral("=3"))) << text->toPlainText().toStdString();
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        settle();
        text->moveCursor(QTextCursor::End);
        for (QChar ch : QStringLiteral("ST-F70=2"))
            key(text, ch.unicode(), QString(ch));
        settle();

        ASSERT_TRUE(chooseFile(QStringLiteral("prices.csv"),
                               (QStringLiteral("ID;OldID;Name;Price\r\n") + newId + u';' + oldId + QStringLiteral(";Screw;0,07\r\n")).toUtf8()));
        program->window().model().runMenuCommand(QStringLiteral("mnu_catalog_updatePrice"));
        settle();
        ASSERT_TRUE(db.scalar(sql, {QVariant(QLatin1String(c.row))}).toString().contains(newId + QStringLiteral("=3")));
        EXPECT_TRUE(text->toPlainText().contains(newId + QStringLiteral("=3")) && text->toPlainText().endsWith(QStringLiteral("ST-F70=2")))
            << text->toPlainText().toStdString();

        const qsizetype before = logged().size();
        desktopClick(w->Command_Save());
        EXPECT_TRUE(loggedSince(before).isEmpty()) << loggedSince(before).join(u'\n').toStdString();
        const QString stored = db.scalar(sql, {QVariant(QLatin1String(c.row))}).toString();
        EXPECT_TRUE(stored.contains(newId + QStringLiteral("=3")) && stored.contains(QStringLiteral("ST-F70=2")) && !stored.contains(oldId + u'='))
            << stored.toStdString();
        w->parentWidget()->close();  // saved: nothing to ask
        settle();
    }
}

}  // namespace
}  // namespace vx::shell::test
