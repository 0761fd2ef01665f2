// The command-file import and Save offer as in the running workstation:
// the menu items open the windows, a command file builds and stores its
// module through the drawing tools and the options panel, and the offer
// copy rebuilds it with another filling while the user's module stays open.

#include "workstation_fixture.h"

#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/GenFromFile.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "standards/Eval_obj_Form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace vx::shell::test {
namespace {

class OfferBuildWindows : public WorkstationFixture {
protected:
    QString first(db::Database* d, const char* sql, int row = 0)
    {
        auto rs = d->openRecordset(QString::fromLatin1(sql), db::RecordsetType::Snapshot);
        for (int i = 0; i < row && !rs->eof(); ++i)
            rs->moveNext();
        return rs->eof() ? QString() : rs->value(0).toString();
    }
    int count(const QString& sql, const QVariantList& params = {})
    {
        return program->state().OffersDb->scalar(sql, params).toInt();
    }
    // Offert > Save As on the open offer.
    offers::FormSaveOfferAs* openSaveAs()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
        settle();
        return child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    }
    // The last replacement row of the kind, -1 when there is none.
    static int rowOfKind(offers::FormSaveOfferAs& save, int kind)
    {
        int row = -1;
        for (int r = 0; r < save.model().grid.size(); ++r)
            if (save.model().grid[r].kindCode() == kind)
                row = r;
        return row;
    }
};

TEST_F(OfferBuildWindows, ACommandFileBuildsItsModuleAndSaveAsCopiesIt)
{
    common::ProgramState& st = program->state();
    ASSERT_TRUE(st.CatalogDb && st.GlazingDb && st.OffersDb);
    const QString standard = first(st.CatalogDb.get(), "SELECT Name FROM standart ORDER BY Name");
    const QString kit = first(st.CatalogDb.get(), "SELECT Kit_Name FROM Kits ORDER BY Kit_Name");
    const QString glass = first(st.GlazingDb.get(), "SELECT Id FROM gl_packed ORDER BY Id");
    const QString other = first(st.GlazingDb.get(), "SELECT Id FROM gl_packed ORDER BY Id", 1);
    ASSERT_FALSE(standard.isEmpty() || kit.isEmpty() || glass.isEmpty() || other.isEmpty());

    const QString text = QStringLiteral("[OFFER]\r\nOFFER=125\r\nCLIENT=Клиент\r\nCOMMENT=Ground floor\r\n[MODULE]\r\n"
                                        "MODULE=1\r\nWIDTH=2000\r\nHEIGHT=1500\r\nCOUNT=2\r\nSTANDARD=%1\r\n"
                                        "DEFAULT_FILLING=%2\r\n[COMMANDS]\r\nFRAME(1000;750)\r\n"
                                        "V_BEAM(1000;750;1000)\r\nWINDOW(500;750;%3)\r\nCELL(1500;750;%2)\r\n"
                                        "SAVE\r\n")
                             .arg(standard, glass, kit);
    ASSERT_TRUE(importCommands(text.toUtf8()));
    EXPECT_EQ(st.CurOfferId, 125);
    EXPECT_EQ(st.CurModulId, 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = 125 AND Client_name = ?"),
                    {QStringLiteral("Клиент")}),
              1);
    // A frame, a mullion, a wing with the kit, the right cell glazed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND Typ = 0 AND subtyp = 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND subtyp = 22")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND Typ = 0 AND subtyp = 1 AND "
                                   "Variables LIKE ?"),
                    {QVariant(QStringLiteral("%obkov=") + kit + u'%')}),
              1);
    EXPECT_GE(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND subtyp = 12 AND Fill = ?"), {glass}),
              1);

    // Save offer as 126 with the other filling; module 1 of 125 stays open.
    program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    settle();
    auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    ASSERT_NE(save, nullptr);
    offers::SaveOfferAsModel& m = save->model();
    ASSERT_GE(m.selected, 0);
    EXPECT_EQ(m.nodes[m.selected].tag, QStringLiteral("125"));
    bool found = false;
    for (offers::ReplacementRow& r : m.grid)
        if (r.kindCode() == offers::KindFilling && r.oldValue == glass) {
            r.newValue = other;
            found = true;
        }
    ASSERT_TRUE(found);
    m.TextNewID = QStringLiteral("126");
    const int cellsBefore = count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND Fill = ?"), {glass});
    ASSERT_TRUE(m.Gen_Comm_MouseDown()) << logged().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 126 AND Fill = ?"), {glass}), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 126 AND Fill = ?"), {other}),
              cellsBefore);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 125 AND Fill = ?"), {glass}), cellsBefore);
    EXPECT_EQ(st.CurOfferId, 125);
    EXPECT_EQ(st.CurModulId, 1);
    // The drawing window names the module put back, not the last one copied.
    auto* draw = child<QWidget>("Draw_Form");
    ASSERT_NE(draw, nullptr);
    EXPECT_TRUE(draw->windowTitle().contains(QStringLiteral("125"))) << draw->windowTitle().toStdString();
    EXPECT_FALSE(draw->windowTitle().contains(QStringLiteral("126"))) << draw->windowTitle().toStdString();
    EXPECT_EQ(m.nodes[m.selected].tag, QStringLiteral("126"));
    // The module saves' settings reach the file once the run ends.
    EXPECT_EQ(setting(QStringLiteral("Last offer")), QStringLiteral("126"));
}

// Ticking offers in the tree and saving leave the label of the new offer's
// number as it was captioned.
TEST_F(OfferBuildWindows, SaveOfferAsKeepsTheCaptionOfItsIdLabel)
{
    ASSERT_TRUE(importCommands("[OFFER]\r\nOFFER=131\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=900\r\nHEIGHT=1400\r\n"
                               "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(450;700)\r\n"
                               "SAVE\r\n"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    settle();
    auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    ASSERT_NE(save, nullptr);
    auto* label = save->findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    const QString caption = label->text();
    ASSERT_FALSE(caption.isEmpty());
    const int node = save->model().selected;
    ASSERT_GE(node, 0);
    save->TreeView1()->topLevelItem(node)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(save->model().Label1, QStringLiteral("131"));
    EXPECT_EQ(label->text(), caption);
    save->findChild<QLineEdit*>(QStringLiteral("TextNewID"))->setText(QStringLiteral("132"));
    save->Gen_Comm_MouseDown();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = 132")), 1)
        << logged().join(u'\n').toStdString();
    EXPECT_EQ(label->text(), caption);
}

// A copy refused for its number gives the keyboard back to the number's box,
// its text selected; one refused for want of a chosen offer, to the tree.
TEST_F(OfferBuildWindows, SaveOfferAsGivesTheKeyboardBackToWhatItRefused)
{
    ASSERT_TRUE(importCommands("[OFFER]\r\nOFFER=131\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\n"
                               "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(636;718)\r\n"
                               "SAVE\r\n"));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    settle();
    auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    ASSERT_NE(save, nullptr);
    auto* id = save->findChild<QLineEdit*>(QStringLiteral("TextNewID"));
    auto* button = save->findChild<QPushButton*>(QStringLiteral("Gen_Comm"));
    ASSERT_TRUE(id && button);
    const int chosen = save->model().selected;
    ASSERT_GE(chosen, 0);
    const struct {
        const char* number;
        bool chosen;
        QWidget* keyboard;
    } cases[] = {
        {"132,5", true, id},  // no whole number
        {"131", true, id},    // held by an offer
        {"133", false, save->TreeView1()},
    };
    for (const auto& k : cases) {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        save->model().selected = k.chosen ? chosen : -1;
        type(id, QString::fromLatin1(k.number));
        const qsizetype told = dialogs.calls.size();
        button->setFocus(Qt::OtherFocusReason);
        click(button);
        EXPECT_GT(dialogs.calls.size(), told) << k.number;
        EXPECT_EQ(QApplication::focusWidget(), k.keyboard)
            << k.number << ": the keyboard is in "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        if (k.keyboard == id)
            EXPECT_EQ(id->selectedText(), QString::fromLatin1(k.number));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id IN (132, 133)")), 0);
}

// The copy takes the client and the comment the window shows as they are
// stored, while the user leaves them: CR LF, Null and '' alike.
TEST_F(OfferBuildWindows, SaveOfferAsCopiesAnUneditedClientAndCommentAsStored)
{
    ASSERT_TRUE(importCommands("[OFFER]\r\nOFFER=133\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1100\r\nHEIGHT=1300\r\n"
                               "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(550;650)\r\n"
                               "SAVE\r\n"));
    db::Database& offers = *program->state().OffersDb;
    const struct {
        const char* client;
        const char* comment;
    } cases[] = {
        {"Иванов И. И.", "Ground floor\r\nflat 7"},
        {nullptr, nullptr},
        {"", ""},
    };
    int32_t target = 140;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comment ? c.comment : "Null");
        const auto text = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(QMetaType::fromType<QString>()); };
        offers.execute(QStringLiteral("UPDATE Offerta_propertis SET Client_name = ?, comment = ? WHERE Offerta_id = 133"),
                       {text(c.client), text(c.comment)});
        program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
        settle();
        auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
        ASSERT_NE(save, nullptr);
        // The offer to copy picked in the tree, which shows its client and comment.
        int node = -1;
        for (int i = 0; i < save->model().nodes.size(); ++i)
            if (save->model().nodes[i].tag == QStringLiteral("133"))
                node = i;
        ASSERT_GE(node, 0);
        QTreeWidget* tree = save->TreeView1();
        click(tree->viewport(), tree->visualItemRect(tree->topLevelItem(node)).center());
        ASSERT_EQ(save->model().nodes[save->model().selected].tag, QStringLiteral("133"));
        save->findChild<QLineEdit*>(QStringLiteral("TextNewID"))->setText(QString::number(++target));
        click(save->findChild<QPushButton*>(QStringLiteral("Gen_Comm")));
        ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {target}), 1)
            << logged().join(u'\n').toStdString();
        const auto quoted = [&](const char* column, int32_t offer) {
            return offers.scalar(QStringLiteral("SELECT quote(%1) FROM Offerta_propertis WHERE Offerta_id = ?")
                                     .arg(QLatin1String(column)),
                                 {offer})
                .toString()
                .toStdString();
        };
        EXPECT_EQ(quoted("Client_name", target), quoted("Client_name", 133));
        EXPECT_EQ(quoted("comment", target), quoted("comment", 133));
    }
}

// The demo window standard's rules (machining lines, reinforcements) price
// whole: profiles in the price, no element left out, no error mark.
TEST_F(OfferBuildWindows, TheDemoWindowStandardPricesWhole)
{
    ASSERT_TRUE(importCommands("[OFFER]\r\nOFFER=130\r\n[MODULE]\r\nMODULE=1\r\nWIDTH=1800\r\nHEIGHT=1400\r\n"
                               "STANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n[COMMANDS]\r\nFRAME(900;700)\r\n"
                               "V_BEAM(900;700;900)\r\nWINDOW(450;700;TT-1W)\r\nWINDOW(1350;700;TT-1W)\r\nSAVE\r\n"));
    EXPECT_TRUE(logged().isEmpty()) << logged().join(u'\n').toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 130 AND "
                                   "Base_profiles_price > 0")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 130 AND Variables LIKE ?"),
                    {QStringLiteral("%IsErrors=1%")}),
              0);
}

// With tool tips switched off no control of the command-file window has one;
// switched on, the open button keeps its tip.
TEST_F(OfferBuildWindows, TheCommandFileWindowFollowsTheToolTipSetting)
{
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        program->state().ShowTooltips = on;
        program->window().model().runMenuCommand(QStringLiteral("mnuOfferGenFromFile"));
        settle();
        auto* gen = child<offers::GenFromFile>("GenFromFile");
        ASSERT_TRUE(gen);
        QStringList tipped;
        for (QWidget* c : gen->findChildren<QWidget*>())
            if (!c->toolTip().isEmpty())
                tipped << c->objectName();
        EXPECT_EQ(tipped, on ? QStringList{QStringLiteral("Open_List2")} : QStringList()) << tipped.join(u' ').toStdString();
        gen->parentWidget()->close();
        settle();
    }
}

// Save offer as keeps its boxes' and lists' tool tips while tool tips are
// switched on, and has none at all while they are off.
TEST_F(OfferBuildWindows, SaveOfferAsFollowsTheToolTipSetting)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(134)));
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "tool tips on" : "tool tips off");
        program->state().ShowTooltips = on;
        auto* save = openSaveAs();
        ASSERT_NE(save, nullptr);
        // The kit row's colour list over its cell.
        const int kit = rowOfKind(*save, offers::KindKit);
        ASSERT_GE(kit, 0);
        save->MSFlexGrid1_Click(kit, 7);
        QStringList tipped;
        for (QWidget* c : save->findChildren<QWidget*>())
            if (!c->toolTip().isEmpty())
                tipped << c->objectName() + u'=' + c->toolTip();
        tipped.sort();
        EXPECT_EQ(tipped, on ? (QStringList{QStringLiteral("Hardware_Color=Hardware Color"),
                                            QStringLiteral("TextNewComment=Comment to selected object"),
                                            QStringLiteral("TextNewID=Offer"), QStringLiteral("TextNewName=Offer"),
                                            QStringLiteral("TreeView1=Select Modul")})
                             : QStringList())
            << tipped.join(u' ').toStdString();
        save->parentWidget()->close();
        settle();
    }
}

// The colour frame's swatch shows the chosen colour as the colour table
// holds it: light grey for a type without a known colour, white for none.
TEST_F(OfferBuildWindows, SaveOfferAsColourFrameShowsTheChosenColour)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(135)));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    settle();
    auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    ASSERT_NE(save, nullptr);
    int standard = -1;
    for (int r = 0; r < save->model().grid.size(); ++r)
        if (save->model().grid[r].kindCode() == offers::KindStandard)
            standard = r;
    ASSERT_GE(standard, 0);
    save->MSFlexGrid1_Click(standard, 7);
    auto* frame = save->findChild<QWidget*>(QStringLiteral("FrameColor"));
    ASSERT_TRUE(frame && frame->isVisible());
    auto* type = frame->findChild<QComboBox*>(QStringLiteral("ComTypeColor"));
    auto* colour = frame->findChild<QComboBox*>(QStringLiteral("Color_Descr"));
    auto* swatch = frame->findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(type && colour && swatch);
    const struct {
        const char* type;
        const char* colour;
        QColor shown;
    } cases[] = {
        {"FOIL", "Anthracite", QColor(0x38, 0x3C, 0x48)},  // 4734008 in the demo colours
        {"FOIL", "", QColor(240, 240, 240)},
        {"WHITE", "Nowhere", QColor(240, 240, 240)},
        {"", "", Qt::white},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.type) + "/" + k.colour);
        const int i = type->findText(QString::fromLatin1(k.type));
        ASSERT_GE(i, 0);
        type->setCurrentIndex(i);
        colour->setCurrentText(QString::fromLatin1(k.colour));
        settle();
        EXPECT_EQ(swatch->palette().color(swatch->backgroundRole()).name(), k.shown.name());
        EXPECT_TRUE(swatch->autoFillBackground());
    }
}

// The replacement grid aligns its values right and its colours left, as
// each group has them; hardware colours and fillings keep the default.
TEST_F(OfferBuildWindows, SaveOfferAsGridAlignsItsGroups)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(136)));
    program->window().model().runMenuCommand(QStringLiteral("mnu_Oferta_SaveAs"));
    settle();
    auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
    ASSERT_NE(save, nullptr);
    QTableWidget* grid = save->MSFlexGrid1();
    const int right = int(Qt::AlignRight | Qt::AlignVCenter), left = int(Qt::AlignLeft | Qt::AlignVCenter);
    QSet<int> seen;
    for (int r = 0; r < save->model().grid.size(); ++r) {
        const int kind = save->model().grid[r].kindCode();
        if (save->model().grid[r].isHeader() || kind == 0)
            continue;
        seen.insert(kind);
        SCOPED_TRACE(kind);
        const bool valueRight = kind != offers::KindFilling;
        const bool colourLeft = kind != offers::KindFilling && kind != offers::KindKit;
        for (int c : {3, 6})
            EXPECT_EQ(grid->item(r, c)->textAlignment() == right, valueRight) << c;
        for (int c : {4, 7})
            EXPECT_EQ(grid->item(r, c)->textAlignment() == left, colourLeft) << c;
    }
    EXPECT_TRUE(seen.contains(offers::KindStandard) && seen.contains(offers::KindKit) &&
                seen.contains(offers::KindFilling));
}

// A new value is chosen from the editor's list: a text typed into it and
// confirmed with Enter writes nothing, an item chosen writes the cell.
TEST_F(OfferBuildWindows, SaveOfferAsTakesOnlyAChosenNewValue)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(137)));
    auto* save = openSaveAs();
    ASSERT_NE(save, nullptr);
    const int row = rowOfKind(*save, offers::KindStandard);
    ASSERT_GE(row, 0);
    const QString old = save->model().grid[row].oldValue;
    QTableWidget* grid = save->MSFlexGrid1();
    click(grid->viewport(), grid->visualItemRect(grid->item(row, 6)).center());
    QComboBox* combo = save->Combo1();
    ASSERT_TRUE(combo->isVisible());
    QLineEdit* edit = combo->lineEdit();
    ASSERT_NE(edit, nullptr);
    key(edit, Qt::Key_A, QString(), Qt::ControlModifier);
    for (QChar c : QStringLiteral("XYZ 7"))
        key(edit, c.unicode(), QString(c));
    key(edit, Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(save->model().grid[row].newValue, old);
    EXPECT_EQ(grid->item(row, 6)->text(), old);
    EXPECT_EQ(combo->findText(QStringLiteral("XYZ 7")), -1) << "the typed text joined the list";

    click(grid->viewport(), grid->visualItemRect(grid->item(row, 6)).center());
    ASSERT_TRUE(combo->isVisible());
    const int other = combo->findText(QStringLiteral("VX70 Door"));
    ASSERT_GE(other, 0);
    combo->setCurrentIndex(other);
    emit combo->activated(other);
    settle();
    EXPECT_EQ(save->model().grid[row].newValue, QStringLiteral("VX70 Door"));
    EXPECT_EQ(grid->item(row, 6)->text(), QStringLiteral("VX70 Door"));
}

// What the user types into the new-value editor replaces the value it
// proposes: the other standard's name typed key by key and Enter choose it.
TEST_F(OfferBuildWindows, SaveOfferAsTypingReplacesTheProposedNewValue)
{
    ASSERT_TRUE(importCommands(oneWindowOffer(138)));
    program->window().activateWindow();
    QApplication::setActiveWindow(&program->window());
    auto* save = openSaveAs();
    ASSERT_NE(save, nullptr);
    const int row = rowOfKind(*save, offers::KindStandard);
    ASSERT_GE(row, 0);
    ASSERT_NE(save->model().grid[row].newValue, QStringLiteral("VX70 Door"));
    QTableWidget* grid = save->MSFlexGrid1();
    click(grid->viewport(), grid->visualItemRect(grid->item(row, 6)).center());
    ASSERT_TRUE(save->Combo1()->isVisible());
    for (QChar c : QStringLiteral("VX70 Door")) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        key(focus, c.unicode(), QString(c));
    }
    key(QApplication::focusWidget(), Qt::Key_Return, QStringLiteral("\r"));
    settle();
    EXPECT_EQ(save->model().grid[row].newValue, QStringLiteral("VX70 Door"));
    EXPECT_EQ(grid->item(row, 6)->text(), QStringLiteral("VX70 Door"));
}

// The copy drives the options panel module after module; the user's module
// comes back at its end with the panel's choices as the user left them, so
// what is drawn next is not built with the copy's replacements.
TEST_F(OfferBuildWindows, SaveOfferAsLeavesTheOptionsPanelAsTheUserLeftIt)
{
    ASSERT_TRUE(importCommands(threeModuleOffer(139)));
    auto* panel = child<standards::Eval_obj_Form>("Eval_obj_Form");
    ASSERT_NE(panel, nullptr);
    const QString standard = panel->DBCombo_Standart->currentText();
    const QString glass = panel->DBCombo_Glazing->currentText();
    ASSERT_EQ(standard, QStringLiteral("VX70 Window"));
    ASSERT_FALSE(glass.isEmpty());
    const QString other = first(program->state().GlazingDb.get(), "SELECT Id FROM gl_packed WHERE Id <> '4-16-4LE' ORDER BY Id");
    ASSERT_FALSE(other.isEmpty());

    auto* save = openSaveAs();
    ASSERT_NE(save, nullptr);
    QTableWidget* grid = save->MSFlexGrid1();
    const struct {
        int kind;
        QString to;
    } replacements[] = {{offers::KindStandard, QStringLiteral("VX70 Door")}, {offers::KindFilling, other}};
    for (const auto& r : replacements) {
        const int row = rowOfKind(*save, r.kind);
        ASSERT_GE(row, 0) << r.kind;
        click(grid->viewport(), grid->visualItemRect(grid->item(row, 6)).center());
        QComboBox* combo = save->Combo1();
        ASSERT_TRUE(combo->isVisible());
        const int at = combo->findText(r.to);
        ASSERT_GE(at, 0) << r.to.toStdString();
        combo->setCurrentIndex(at);
        emit combo->activated(at);
        settle();
        ASSERT_EQ(grid->item(row, 6)->text(), r.to);
    }
    type(save->findChild<QLineEdit*>(QStringLiteral("TextNewID")), QStringLiteral("149"));
    click(save->Gen_Comm());
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = 149")), 3)
        << logged().join(u'\n').toStdString();
    ASSERT_GT(count(QStringLiteral("SELECT COUNT(*) FROM Main WHERE Offerta_id = 149 AND Fill = ?"), {other}), 0);
    EXPECT_EQ(program->state().CurOfferId, 139);
    EXPECT_EQ(panel->DBCombo_Standart->currentText(), standard);
    EXPECT_EQ(panel->DBCombo_Glazing->currentText(), glass);
}

}  // namespace
}  // namespace vx::shell::test
