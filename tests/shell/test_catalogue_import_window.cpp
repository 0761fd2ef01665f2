// The catalogue import window in the workstation, opened by a catalogue
// window's Import button, its source chosen in the file dialog.

#include "workstation_fixture.h"

#include "catalogue/addons/addon_editor_window.h"
#include "catalogue/import/ImportStandard.h"
#include "catalogue/kits/import_window/Table_KitsImp.h"
#include "catalogue/kits/window/Table_Kits.h"
#include "platform/db/database.h"
#include "standards/Eval_obj_Form.h"

#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace vx::shell::test {
namespace {

class CatalogueImportWindow : public WorkstationFixture {
protected:
    // Catalog > Assembly, its Import button; the import window on supplier
    // lists, which hold kits.
    vx::catalogue::ImportStandard* openOnSupplierLists()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
        auto* import = kits ? kits->findChild<QPushButton*>(QStringLiteral("Comimpirt2")) : nullptr;
        if (!import)
            return nullptr;
        desktopClick(import);
        auto* w = child<vx::catalogue::ImportStandard>("ImportStandard");
        if (!w)
            return nullptr;
        w->Combo_file_type->setCurrentIndex(1);
        settle();
        return w;
    }
    static QStringList listed(const vx::catalogue::ImportStandard* w)
    {
        QStringList out;
        for (int i = 0; i < w->ListExStand->count(); ++i)
            out << w->ListExStand->item(i)->text();
        return out;
    }
};

// A supplier list with no line is no list: it is refused with its path, no
// catalogue is made beside it, and the source chosen before stays listed.
TEST_F(CatalogueImportWindow, AnEmptySupplierListIsRefusedAndMakesNoCatalogue)
{
    auto* w = openOnSupplierLists();
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    };
    const QString maker = write("Maker.txt", "TT-1273\t400\t611\t500\t1437\t2\tHW-611\tHinge\t3,5\r\n");
    dialogs.queueText(maker);
    desktopClick(w->Open_List2);
    ASSERT_EQ(listed(w), QStringList{QStringLiteral("TT-1273")});

    for (const char* name : {"empty.txt", "blank lines.txt"}) {
        const QString list = write(name, QByteArray(name) == "empty.txt" ? QByteArray() : QByteArray("\r\n \r\n\t\r\n"));
        ASSERT_FALSE(list.isEmpty());
        const qsizetype asked = dialogs.calls.size();
        dialogs.queueText(list);
        desktopClick(w->Open_List2);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(list).dir().filePath(QFileInfo(list).completeBaseName() + QStringLiteral(".mdb"))))
            << name;
        QStringList told;
        for (qsizetype i = asked; i < dialogs.calls.size(); ++i)
            if (dialogs.calls.at(i).kind == QLatin1String("msgBox"))
                told << dialogs.calls.at(i).prompt;
        EXPECT_EQ(told.join(u'|').toStdString(), QString(QStringLiteral("The supplier list could not be read: ") + list).toStdString()) << name;
        EXPECT_EQ(listed(w).join(u' ').toStdString(), "TT-1273") << name;
    }
}

class CatalogueImportWindowKeeps : public CatalogueImportWindow {
public:
    QWidget* addon(const char* menu, const char* window)
    {
        program->window().model().runMenuCommand(QLatin1String(menu));
        settle();
        return child<QWidget>(window);
    }
    QWidget* kitWindow()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        return child<QWidget>("Table_Kits");
    }
    QWidget* kitImportWindow()
    {
        QWidget* kits = kitWindow();
        if (!kits)
            return nullptr;
        desktopDoubleClick(kits, QPoint(kits->width() / 2, kits->height() - 4));
        return child<QWidget>("Table_KitsImp");
    }

protected:
    // The demo catalogue with one sill, blind, screen and kit under new keys.
    QString source()
    {
        const QString path = dir.filePath(QStringLiteral("Branch.mdb"));
        if (QFile::exists(path) || !QFile::copy(mdb("Vexlan.mdb"), path))
            return path;
        auto db = vx::db::Database::open(path);
        db->execute(QStringLiteral("UPDATE Sill SET id = 'SL-611' WHERE id = 'SL-225'"));
        db->execute(QStringLiteral("UPDATE Blinds SET id = 'RB-611' WHERE id = 'RB-MIN'"));
        db->execute(QStringLiteral("UPDATE Mosquito SET id = 'MN-611' WHERE id = 'MN-ROLL'"));
        db->execute(QStringLiteral("UPDATE Kits SET Kit_Name = 'TT-611' WHERE Kit_Name = 'TT-2W'"));
        db->execute(QStringLiteral("UPDATE Kit_types SET Kit_Name = 'TT-611' WHERE Kit_Name = 'TT-2W'"));
        return path;
    }
    // The window's Import button, the source chosen in the import window's
    // dialog, the record's line pressed there, Import, the window closed.
    void importThrough(QAbstractButton* button, const QString& path, const QString& key)
    {
        ASSERT_NE(button, nullptr);
        desktopClick(button);
        auto* imp = child<vx::catalogue::ImportStandard>("ImportStandard");
        ASSERT_NE(imp, nullptr);
        dialogs.queueText(path);
        desktopClick(imp->Open_List2);
        const QList<QListWidgetItem*> found = imp->ListExStand->findItems(key, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << key.toStdString();
        desktopClick(imp->ListExStand->viewport(), imp->ListExStand->visualItemRect(found.first()).center());
        desktopClick(imp->CommImport);
        imp->parentWidget()->close();
        settle();
    }
    // The record's line pressed in the window's list.
    static void pickRecord(QWidget* w, const QString& key)
    {
        if (auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1"))) {
            const QList<QListWidgetItem*> found = list->findItems(key, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << key.toStdString();
            desktopClick(list->viewport(), list->visualItemRect(found.first()).center());
            return;
        }
        auto* view = w->findChild<QListView*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(view, nullptr);
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, key, 1, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << key.toStdString();
        desktopClick(view->viewport(), view->visualRect(found.first()).center());
    }
    static bool lists(QWidget* w, const QString& key)
    {
        if (auto* list = w->findChild<QListWidget*>(QStringLiteral("DBList1")))
            return list->findItems(key, Qt::MatchExactly).size() == 1;
        auto* view = w->findChild<QListView*>(QStringLiteral("DBGrid1"));
        if (!view)  // the catalogue windows' list of keys
            view = w->findChild<QListView*>(QStringLiteral("DBList1"));
        return view && !view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, key, 1, Qt::MatchExactly).isEmpty();
    }
    QTemporaryDir dir;
};

// Where an import is started, what the user sees there: the window, the
// record it shows (the add-on windows' Id box, the kit windows' Id box),
// its comment box and its Import button.
struct ImportStart {
    const char* name;
    std::function<QWidget*(CatalogueImportWindowKeeps&)> open;
    const char* idBox;
    const char* commentBox;
    const char* pick;      // the record shown when Import is pressed
    const char* imported;  // what the source holds under a new key
};

// An import started from a catalogue window reads that window again: the
// imported record is listed there, and the record it showed stays shown
// with what was typed into it and not saved yet.
TEST_F(CatalogueImportWindowKeeps, AnImportKeepsTheRecordAndTheTypingOfTheWindowThatStartedIt)
{
    const ImportStart starts[] = {
        {"sills", [](CatalogueImportWindowKeeps& f) { return f.addon("mnuCatalogueSill", "Table_Sill_form"); }, "Text(0)",
         "Text(1)", "SL-OWN", "SL-611"},
        {"blinds", [](CatalogueImportWindowKeeps& f) { return f.addon("mnu_Catalogue_Blinds", "Table_Blind_form"); },
         "Text(0)", "Text(1)", "RB-OWN", "RB-611"},
        {"insect screens", [](CatalogueImportWindowKeeps& f) { return f.addon("mnu_Catalogue_Mosquito", "Table_Mosquito_form"); },
         "Text(0)", "Text(1)", "MN-FIX", "MN-611"},
        {"kits", [](CatalogueImportWindowKeeps& f) { return f.kitWindow(); }, "Text1_0", "Text1_3", "DOOR-1", "TT-611"},
        {"kit import", [](CatalogueImportWindowKeeps& f) { return f.kitImportWindow(); }, "Text1_0", "Text1_3", "DOOR-1",
         "TT-611"},
    };
    for (const ImportStart& s : starts) {
        SCOPED_TRACE(s.name);
        QWidget* w = s.open(*this);
        ASSERT_NE(w, nullptr);
        pickRecord(w, QLatin1String(s.pick));
        auto* comment = w->findChild<QPlainTextEdit*>(QLatin1String(s.commentBox));
        ASSERT_NE(comment, nullptr);
        QTest::mouseClick(comment->viewport(), Qt::LeftButton);
        settle();
        // The comment typed anew, within the add-on boxes' 50 characters.
        key(comment, Qt::Key_A, QString(), Qt::ControlModifier);
        for (QChar c : QStringLiteral("1273 x 1437, mullion at 611,5"))
            key(comment, c.unicode(), QString(c));
        settle();
        const QString typed = comment->toPlainText();
        ASSERT_EQ(typed.toStdString(), "1273 x 1437, mullion at 611,5");

        ASSERT_NO_FATAL_FAILURE(importThrough(w->findChild<QAbstractButton*>(QStringLiteral("Comimpirt2")), source(),
                                              QLatin1String(s.imported)));

        EXPECT_TRUE(lists(w, QLatin1String(s.imported)));
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(s.idBox))->text().toStdString(), s.pick);
        EXPECT_EQ(comment->toPlainText().toStdString(), typed.toStdString());
        w->parentWidget()->close();
        settle();
    }
}

// A catalogue to import from is brought up to date on a copy of its own;
// when that fails, the boxes name the file the user chose, never the copy,
// which the user has not heard of.
TEST_F(CatalogueImportWindowKeeps, ASourceThatCannotBeBroughtUpToDateIsNamedAsChosen)
{
    const QString path = dir.filePath(QStringLiteral("Branch without colour types.mdb"));
    ASSERT_TRUE(QFile::copy(mdb("Vexlan.mdb"), path));
    vx::db::Database::open(path)->execute(QStringLiteral("DROP TABLE ColorType"));
    QWidget* kits = kitWindow();
    ASSERT_NE(kits, nullptr);
    desktopClick(kits->findChild<QPushButton*>(QStringLiteral("Comimpirt2")));
    auto* imp = child<vx::catalogue::ImportStandard>("ImportStandard");
    ASSERT_NE(imp, nullptr);
    const qsizetype asked = dialogs.calls.size();
    dialogs.queueText(path);
    desktopClick(imp->Open_List2);
    QStringList told;
    for (qsizetype i = asked; i < dialogs.calls.size(); ++i)
        if (dialogs.calls.at(i).kind == QLatin1String("msgBox"))
            told << dialogs.calls.at(i).prompt;
    ASSERT_FALSE(told.isEmpty());
    for (const QString& box : told) {
        EXPECT_TRUE(box.contains(QDir::toNativeSeparators(path))) << box.toStdString();
        EXPECT_FALSE(box.contains(QStringLiteral("vx-import-"))) << box.toStdString();
    }
    EXPECT_TRUE(imp->ListExStand->findItems(QStringLiteral("TT-2W"), Qt::MatchExactly).isEmpty());
}

// A new record typed in a catalogue window, not saved yet, is still there
// after an import started from that window: the imported record is listed,
// the boxes hold what was typed and Save adds the typed record.
TEST_F(CatalogueImportWindowKeeps, ANewRecordTypedBeforeAnImportStaysToBeSaved)
{
    struct Case {
        const char* item;
        const char* window;
        const char* importButton;
        const char* renameInSource;  // gives the source a record under a new key
        const char* imported;
        const char* idBox;
        const char* numberBox;
        const char* stored;  // the typed record as the table holds it
    };
    const Case cases[] = {
        {"mnu_Brak_Group", "Adm_Brak_Group_Form", "Comimport2", "UPDATE Brak_group SET Id = 'BG-611' WHERE Id = 'STEEL'",
         "BG-611", "Text(0)", "Text(1)", "SELECT Brak FROM Brak_group WHERE Id = 'BG-7'"},
        {"mnu_Frame", "Table_Frame_Form", "Comimport2", "UPDATE Frame SET Id = 'VF-611' WHERE Id = 'VF7002'", "VF-611",
         "Text1(0)", "Text1(3)", "SELECT Price FROM Frame WHERE Id = 'VF-7'"},
    };
    const QString path = source();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        vx::db::Database::open(path)->execute(QString::fromLatin1(c.renameInSource));
        choose({QStringLiteral("mnu_profiles"), QString::fromLatin1(c.item)});
        QWidget* w = child<QWidget>(c.window);
        ASSERT_NE(w, nullptr);
        desktopClick(w->findChild<QToolButton*>(QStringLiteral("Command_new")));
        const QString id = QString::fromLatin1(c.stored).section(u'\'', 1, 1);
        type(w->findChild<QLineEdit*>(QLatin1String(c.idBox)), id);
        type(w->findChild<QLineEdit*>(QLatin1String(c.numberBox)), QStringLiteral("2,5"));

        ASSERT_NO_FATAL_FAILURE(
            importThrough(w->findChild<QAbstractButton*>(QLatin1String(c.importButton)), path, QLatin1String(c.imported)));

        EXPECT_TRUE(lists(w, QLatin1String(c.imported)));
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.idBox))->text(), id);
        EXPECT_EQ(w->findChild<QLineEdit*>(QLatin1String(c.numberBox))->text(), QStringLiteral("2,5"));
        desktopClick(w->findChild<QToolButton*>(QStringLiteral("Command_Save")));
        auto catalogue = vx::db::Database::open(mdb("Vexlan.mdb"));
        EXPECT_EQ(catalogue->scalar(QString::fromLatin1(c.stored)).toDouble(), 2.5);
        EXPECT_TRUE(lists(w, id));
        w->parentWidget()->close();
        settle();
    }
}

// What an import brings along with the chosen records (the accessories and
// refuse groups an accessory text names, the profiles of a standard, the
// kits taken on Yes) is listed in the catalogue windows open over those
// tables, each staying on the record it showed.
TEST_F(CatalogueImportWindowKeeps, WhatAnImportBringsAlongIsListedInTheWindowsThatListIt)
{
    QWidget* accessories = addon("mnu_Accessor", "Table_Accessories_Form");
    ASSERT_NE(accessories, nullptr);
    pickRecord(accessories, QStringLiteral("ST-F70"));
    QWidget* frames = addon("mnu_Frame", "Table_Frame_Form");
    QWidget* groups = addon("mnu_Brak_Group", "Adm_Brak_Group_Form");
    QWidget* kits = kitWindow();
    ASSERT_TRUE(frames && groups && kits);
    {
        auto db = vx::db::Database::open(source());
        auto copy = [&](const char* table, const char* from, const char* to, const char* group) {
            const QString t = QLatin1String(table);
            db->execute(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM %1 WHERE Id = ?").arg(t), {QLatin1String(from)});
            db->execute(QStringLiteral("UPDATE copied SET Id = ?, Brak_group = ?"), {QLatin1String(to), QLatin1String(group)});
            db->execute(QStringLiteral("INSERT INTO %1 SELECT * FROM copied").arg(t));
            db->execute(QStringLiteral("DROP TABLE copied"));
        };
        copy("Accessories", "ST-F70", "ST-611", "SCRAP-611");
        copy("Accessories", "ST-W70", "ST-1437", "SCRAP-611");
        copy("Frame", "VF7001", "VF-611", "SCRAP-1437");
        db->execute(QStringLiteral("INSERT INTO Brak_group (Id, Brak) VALUES ('SCRAP-611', 2.5), ('SCRAP-1437', 3)"));
        db->execute(QStringLiteral("UPDATE Blinds SET Accessories = ? WHERE id = 'RB-611'"),
                    {QStringLiteral("FS-SCREW=2\r\nST-611=3\r\nTT-611=1")});
        db->execute(QStringLiteral("UPDATE Standart SET Name = 'VX70 611', Corrections = replace(replace(Corrections, "
                                   "'<D0B0>VF7001;', '<D0B0>VF-611;'), 'FS-SCREW=8', 'FS-SCREW=8\nST-1437=2') "
                                   "WHERE Name = 'VX70 Window'"));
    }
    const struct {
        const char* name;
        std::function<QAbstractButton*()> button;
        const char* chosen;
        std::vector<std::pair<QWidget*, const char*>> listed;
    } runs[] = {
        {"a blind naming an accessory and a kit",
         [&] { return addon("mnu_Catalogue_Blinds", "Table_Blind_form")->findChild<QAbstractButton*>(QStringLiteral("Comimpirt2")); },
         "RB-611", {{accessories, "ST-611"}, {groups, "SCRAP-611"}, {kits, "TT-611"}}},
        {"a standard naming a profile and an accessory",
         [&] {
             program->window().model().runMenuCommand(QStringLiteral("mnuStandarts"));
             settle();
             QWidget* w = child<QWidget>("Adm_Standart_form");
             return w ? w->findChild<QAbstractButton*>(QStringLiteral("ComImport1")) : nullptr;
         },
         "VX70 611", {{frames, "VF-611"}, {groups, "SCRAP-1437"}, {accessories, "ST-1437"}}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.name);
        // The sets question is answered Yes.
        ASSERT_NO_FATAL_FAILURE(importThrough(r.button(), source(), QLatin1String(r.chosen)));
        for (const auto& [window, key] : r.listed) {
            const char* table = window == kits ? "Kits" : window == frames ? "Frame" : window == groups ? "Brak_group" : "Accessories";
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                    .arg(QLatin1String(table), window == kits ? QStringLiteral("Kit_Name") : QStringLiteral("Id"));
            ASSERT_EQ(program->state().CatalogDb->scalar(sql, {QLatin1String(key)}).toInt(), 1) << key;
            EXPECT_TRUE(lists(window, QLatin1String(key))) << window->objectName().toStdString() << " " << key;
        }
        EXPECT_EQ(accessories->findChild<QLineEdit*>(QStringLiteral("Text1(0)"))->text().toStdString(), "ST-F70");
        auto* panel = child<vx::standards::Eval_obj_Form>("Eval_obj_Form");
        ASSERT_NE(panel, nullptr);
        QAbstractItemModel* m = panel->DBGrid1->model();
        EXPECT_FALSE(m->match(m->index(0, 0), Qt::DisplayRole, QStringLiteral("TT-611"), 1, Qt::MatchExactly).isEmpty());
    }
}

// Kits imported from either kit window are listed wherever kits are listed:
// both kit windows and the options panel's kit list.
TEST_F(CatalogueImportWindowKeeps, ImportedKitsAreListedInBothKitWindowsAndTheOptionsPanel)
{
    QWidget* imp = kitImportWindow();
    ASSERT_NE(imp, nullptr);
    QWidget* kits = child<QWidget>("Table_Kits");
    for (QWidget* from : {imp, kits}) {
        const QString kit = from == imp ? QStringLiteral("TT-611") : QStringLiteral("TT-1W-611");
        if (from == kits) {
            auto db = vx::db::Database::open(source());
            db->execute(QStringLiteral("UPDATE Kits SET Kit_Name = 'TT-1W-611' WHERE Kit_Name = 'TT-1W'"));
        }
        SCOPED_TRACE(kit.toStdString());
        // The window brought forward, as a click on its title does.
        program->window().mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(from->parentWidget()));
        settle();
        auto* import = from->findChild<QAbstractButton*>(QStringLiteral("Comimpirt2"));
        ASSERT_NE(import, nullptr);
        desktopClick(import);
        auto* w = child<vx::catalogue::ImportStandard>("ImportStandard");
        ASSERT_NE(w, nullptr);
        dialogs.queueText(source());
        desktopClick(w->Open_List2);
        const QList<QListWidgetItem*> found = w->ListExStand->findItems(kit, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        desktopClick(w->ListExStand->viewport(), w->ListExStand->visualItemRect(found.first()).center());
        desktopClick(w->CommImport);
        w->parentWidget()->close();
        settle();
        EXPECT_TRUE(lists(imp, kit));
        EXPECT_TRUE(lists(kits, kit));
        auto* panel = child<vx::standards::Eval_obj_Form>("Eval_obj_Form");
        ASSERT_NE(panel, nullptr);
        QAbstractItemModel* m = panel->DBGrid1->model();
        EXPECT_FALSE(m->match(m->index(0, 0), Qt::DisplayRole, kit, 1, Qt::MatchExactly).isEmpty());
    }
}

}  // namespace
}  // namespace vx::shell::test
