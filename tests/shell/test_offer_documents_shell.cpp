// Offert > Export to Word and Compare offers in the running workstation,
// over offers built on the demo catalogue: each document is written and read
// back, and the user's unsaved module is as it was after every answer to
// the save question and after a failure.

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "model/module_marks.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "offers/windows/ExportOfferDialog.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "reports/windows/Gen_report_string4.h"
#include "shell/module_storage_shell.h"
#include "shell/offer_documents_shell.h"
#include "support/independent_reader.h"

#include <QDir>
#include <functional>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QTableWidget>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class OfferDocumentsCommands : public WorkstationFixture {
protected:
    void SetUp() override
    {
        WorkstationFixture::SetUp();
        ASSERT_TRUE(importCommands(threeModuleOffer(41)));
        ASSERT_TRUE(importCommands(threeModuleOffer(42)));
        ASSERT_TRUE(program->moduleStorage().openModule(41, 1));
        settle();
        reports = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
    }

    QStringList documents() const
    {
        return QDir(reports).entryList({QStringLiteral("*.docx"), QStringLiteral("*.odt")}, QDir::Files);
    }
    // The one document a command added.
    QString added(const QStringList& before) const
    {
        QStringList now = documents();
        for (const QString& f : before)
            now.removeAll(f);
        return now.size() == 1 ? QDir(reports).filePath(now[0]) : QString();
    }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }

    // The user's construction as the work table, the program and the
    // drawing hold it.
    struct UserModule {
        QStringList working;
        int32_t offer = 0, modul = 0;
        QString selection;
        int viewMode = 0;
        bool changed = false;
        bool operator==(const UserModule&) const = default;
    };
    UserModule userModule()
    {
        auto& st = program->state();
        QStringList rows;
        auto rs = st.WorkDb->openRecordset(QStringLiteral("SELECT * FROM Working_table ORDER BY Id"),
                                           db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs->fieldCount(); ++i)
                cells << rs->value(i).toString();
            rows << cells.join(u'|');
        }
        return {rows, st.CurOfferId, st.CurModulId, session().state().SelectedIds, st.ViewMode,
                program->moduleStorage().changed()};
    }
    // A new module of offer 41: drawn, not saved, one
    // element selected, shown in the insect-screen layer.
    void editUsersModule()
    {
        ASSERT_TRUE(program->moduleStorage().openModule(41, 1));
        settle();
        newModule("1100", "1300");
        session().edit().ModeTab = vx::model::ModeManual;
        session().edit().DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 550, 650);
        ASSERT_GT(int(session().construction().size()), 1);
        ASSERT_TRUE(program->moduleStorage().changed());
        // A module of the offer (a number of its own), so the documents run.
        ASSERT_EQ(program->state().CurOfferId, 41);
        ASSERT_GT(program->state().CurModulId, 3);
        session().state().SelectedIds = QStringLiteral("(2)");
        program->state().ViewMode = 2;
        program->drawingWorkbench().syncState();
    }
    int storedElements(int32_t offer, int32_t modul)
    {
        return program->state()
            .OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM main WHERE Offerta_id = ? AND Modul_id = ?"),
                              {offer, modul})
            .toInt();
    }

    // A sill on the frame, a net on the sash and a blind on its glass of
    // the open module 1 of offer 41, saved.
    void addOnsOnModuleOne()
    {
        ASSERT_TRUE(addOnsOnOpenModule());
        run("mnu_Modul_Save");
        ASSERT_FALSE(program->moduleStorage().changed());
    }

    // A tick in a tree's check box, clicked where the style draws it.
    void tick(QTreeWidget* tree, QTreeWidgetItem* item) { tickInTree(tree, item); }
    // A scheme beside the demo's: the offer's own scheme's text as the
    // change makes it (by default, materials dearer than the demo's).
    void addScheme(const QString& name, const std::function<QString(const QString&)>& change = {})
    {
        auto& st = program->state();
        const QString variables =
            st.ConfigDb->scalar(QStringLiteral("SELECT Variables FROM formuli WHERE formula_name = ?"), {st.OfferPriceScheme.Name})
                .toString();
        ASSERT_TRUE(variables.contains(QStringLiteral("ConstMat=(PR+ACC)*1.25")));
        const QString text = change ? change(variables) : QString(variables).replace(QStringLiteral("*1.25"), QStringLiteral("*1.375"));
        st.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula_comment, del_flag, Variables) "
                                            "VALUES (?, 'Trade prices', 0, ?)"),
                             {name, text});
    }
    // A click on the scheme's row in the dialog's list.
    void clickScheme(vx::offers::ExportOfferDialog* dialog, const QString& name)
    {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(list, nullptr);
        const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        click(list->viewport(), list->visualItemRect(rows[0]).center());
    }

    QString reports;
};

}  // namespace

TEST_F(OfferDocumentsCommands, EachExportToWordDocumentOnTheDemoOffer)
{
    auto& st = program->state();
    struct Command {
        const char* name;
        int rows, columns;
    };
    const Command commands[] = {
        {"mnu_Offer_export1", 3, 4},
        {"mnu_Offer_export2", 3, 3},
        {"mnu_Offer_export3", 6, 3},  // two rows for each module
        {"mnu_offer_printOferPrice", 3, 3},
    };
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        st.CurOfficeKind = kind;
        for (const Command& c : commands) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.name)).arg(kind).toStdString());
            const QStringList before = documents();
            const qsizetype shown = messages().size();
            run(c.name);
            // The open module was saved as it stands: no save question.
            EXPECT_EQ(messages().mid(shown), QStringList());
            EXPECT_TRUE(st.CurAction.isEmpty());
            const QString path = added(before);
            ASSERT_FALSE(path.isEmpty());
            EXPECT_TRUE(path.endsWith(kind ? QLatin1String(".docx") : QLatin1String(".odt")));
            // The message window says where the document went.
            EXPECT_TRUE(logged().first().endsWith(common::LangText(st, QStringLiteral("Main_form"), 161) + u' ' +
                                                  QDir::toNativeSeparators(path)))
                << logged().first().toStdString();
            QString error;
            const QJsonObject dump =
                vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, path, &error);
            ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
            const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
            ASSERT_EQ(tables.size(), 1);
            const QJsonArray rows = tables[0].toArray();
            ASSERT_EQ(rows.size(), c.rows);
            EXPECT_EQ(rows[0].toArray().size(), c.columns);
            EXPECT_TRUE(rows[0].toArray()[1].toString().startsWith(
                common::LangText(st, QStringLiteral("Print_Rep"), 175) + QStringLiteral("1\n")));
            // A picture for each module (the demo modules have no screens or blinds).
            EXPECT_EQ(dump.value(QStringLiteral("pictures")).toArray().size(), 3);
            const QStringList paragraphs = vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump,
                                                                     path)
                                               .value(QStringLiteral("paragraphs"))
                                               .toVariant()
                                               .toStringList();
            // The demo offer has no client: the heading ends at its number.
            ASSERT_TRUE(st.OfferRec.Client_name.trimmed().isEmpty());
            EXPECT_TRUE(paragraphs.contains(common::LangText(st, QStringLiteral("Print_Rep"), 174) + QStringLiteral("41")))
                << paragraphs.join(u'|').toStdString();
            EXPECT_EQ(st.CurOfferId, 41);
            EXPECT_EQ(st.CurModulId, 1);
            EXPECT_TRUE(program->window().isEnabled());
        }
    }
}

// The text size of the dimensions in the offer pictures and in the add-on
// pictures is the one chosen for each in the options; a missing choice is
// the default, 8, and is written down as such.
TEST_F(OfferDocumentsCommands, PictureDimensionsTakeTheTextSizesOfTheOptions)
{
    ASSERT_NO_FATAL_FAILURE(addOnsOnModuleOne());
    program->state().CurOfficeKind = 1;
    // The written pictures in document order.
    const char* media = R"PY(
import sys, json, zipfile, hashlib, re
z = zipfile.ZipFile(sys.argv[1])
rels = z.read("word/_rels/document.xml.rels").decode()
target = dict(re.findall(r'Id="([^"]+)"[^>]*Target="([^"]+)"', rels))
target.update({k: v for v, k in re.findall(r'Target="([^"]+)"[^>]*Id="([^"]+)"', rels)})
ids = re.findall(r'r:embed="([^"]+)"', z.read("word/document.xml").decode())
print(json.dumps({"media": [hashlib.sha256(z.read("word/" + target[i])).hexdigest() for i in ids]}))
)PY";
    auto pictures = [&](const char* offerSize, const char* schemeSize) {
        if (offerSize)
            setSetting(QStringLiteral("DimSizeOffer"), QLatin1String(offerSize));
        if (schemeSize)
            setSetting(QStringLiteral("DimSizeSchem"), QLatin1String(schemeSize));
        const QStringList before = documents();
        run("mnu_Offer_export3");
        const QString path = added(before);
        EXPECT_FALSE(path.isEmpty()) << logged().join(u'\n').toStdString();
        QString error;
        const QStringList hashes =
            vx::test::independentDump(media, path, &error).value(QStringLiteral("media")).toVariant().toStringList();
        EXPECT_EQ(hashes.size(), 5) << error.toStdString();
        return hashes;
    };
    const QStringList small = pictures("10", "10");
    const QStringList largeOffer = pictures("24", "10");
    const QStringList largeBoth = pictures("24", "24");
    ASSERT_EQ(small.size(), 5);
    ASSERT_EQ(largeOffer.size(), 5);
    ASSERT_EQ(largeBoth.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // Module 1's row holds its picture, the next row its net and blind.
        const bool addOn = i == 1 || i == 2;
        SCOPED_TRACE(i);
        EXPECT_EQ(small[i] != largeOffer[i], !addOn);
        EXPECT_EQ(largeOffer[i] != largeBoth[i], addOn);
    }

    // Without a choice: the size of 8, stored.
    {
        auto s = store();
        s.deleteSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                        QStringLiteral("DimSizeOffer"));
        s.deleteSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"),
                        QStringLiteral("DimSizeSchem"));
    }
    const QStringList unset = pictures(nullptr, nullptr);
    EXPECT_EQ(setting(QStringLiteral("DimSizeOffer")), QStringLiteral("8"));
    EXPECT_EQ(setting(QStringLiteral("DimSizeSchem")), QStringLiteral("8"));
    EXPECT_EQ(unset.join(u' ').toStdString(), pictures("8", "8").join(u' ').toStdString());
}

// A sill on the frame, a net on the sash and a blind on its glass, on the
// demo catalogue and its price scheme: the module is priced without a mark,
// and every document that lists the add-ons with their prices prints each
// one's price as the module is priced (the rows of the bill of materials),
// never 0.
TEST_F(OfferDocumentsCommands, DocumentsPrintTheAddOnsPrices)
{
    auto& st = program->state();
    ASSERT_NO_FATAL_FAILURE(addOnsOnModuleOne());
    EXPECT_EQ(catalogue::Get_IsErrors(*st.OffersDb, 41, 1), std::optional<QString>(QString()))
        << logged().join(u'\n').toStdString();
    struct AddOn {
        const char* table;
        const char* id;
        int printed = 0;
        double price = 0;
    } addOns[] = {{"Sill", "SL-150"}, {"Mosquito", "MN-FIX"}, {"Blinds", "RB-37"}};
    // The details plus layout builds no bill of its own: it prints the rows
    // the module's price left, which the others must print alike.
    for (const char* command : {"mnu_Offer_export3", "mnu_Offer_export2", "mnu_offer_printOferPrice"}) {
        SCOPED_TRACE(command);
        st.CurOfficeKind = 1;
        const QStringList before = documents();
        run(command);
        const QString path = added(before);
        ASSERT_FALSE(path.isEmpty()) << logged().join(u'\n').toStdString();
        QString error;
        const QJsonObject dump = vx::test::independentDump(vx::test::kDocxDump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        QStringList texts = dump.value(QStringLiteral("paragraphs")).toVariant().toStringList();
        for (const QJsonValue& row : dump.value(QStringLiteral("tables")).toArray()[0].toArray())
            texts += row.toVariant().toStringList();
        for (AddOn& a : addOns) {
            const QString name = st.CatalogDb
                                     ->scalar(QStringLiteral("SELECT Name FROM %1 WHERE Id = ?").arg(QLatin1String(a.table)),
                                              {QString::fromLatin1(a.id)})
                                     .toString();
            ASSERT_FALSE(name.isEmpty()) << a.id;
            const QRegularExpression priced(QRegularExpression::escape(name) + QStringLiteral("[^:\n]*: ([0-9.,]+) "));
            for (const QString& text : texts)
                for (QRegularExpressionMatchIterator it = priced.globalMatch(text); it.hasNext();) {
                    const double price = common::ValNum(it.next().captured(1));
                    EXPECT_GT(price, 0) << a.id << ": " << text.toStdString();
                    if (a.printed++ == 0)
                        a.price = price;
                    EXPECT_EQ(price, a.price) << a.id << ": " << text.toStdString();
                }
        }
    }
    for (const AddOn& a : addOns)
        EXPECT_GT(a.printed, 0) << "no document printed " << a.id << " with a price";
}

// Every picture of the offer documents fits the cell it stands in, in
// either kind of file: the module pictures and, in the offer details with
// pictures, the net's and the blind's in their narrow columns.
TEST_F(OfferDocumentsCommands, PicturesFitTheirCells)
{
    auto& st = program->state();
    ASSERT_NO_FATAL_FAILURE(addOnsOnModuleOne());
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        st.CurOfficeKind = kind;
        for (const char* command : {"mnu_Offer_export3", "mnu_Offer_export1", "mnu_Offer_export2",
                                    "mnu_offer_printOferPrice"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(command)).arg(kind).toStdString());
            const QStringList before = documents();
            run(command);
            const QString path = added(before);
            ASSERT_FALSE(path.isEmpty()) << logged().join(u'\n').toStdString();
            QString error;
            const QJsonObject dump =
                vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, path, &error);
            ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
            // Three module pictures; the details with pictures add the net's and the blind's.
            EXPECT_EQ(dump.value(QStringLiteral("cellPictures")).toArray().size(),
                      QLatin1String(command) == QLatin1String("mnu_Offer_export3") ? 5 : 3);
            const QStringList wide = vx::test::picturesWiderThanTheirCells(dump);
            EXPECT_TRUE(wide.isEmpty()) << wide.join(QStringLiteral("; ")).toStdString();
        }
    }
}

// Marked modules refuse the documents, except the offer details with prices.
TEST_F(OfferDocumentsCommands, MarkedModulesRefuseAllButThePriceDetails)
{
    auto& st = program->state();
    ASSERT_TRUE(vx::catalogue::Set_IsErrors(*st.OffersDb, 41, 2, 1));
    for (const char* command : {"mnu_Offer_export1", "mnu_Offer_export2", "mnu_Offer_export3"}) {
        SCOPED_TRACE(command);
        const QStringList before = documents();
        const int lines = int(logged().size());
        run(command);
        EXPECT_EQ(documents(), before);
        ASSERT_EQ(logged().size(), lines + 1);
        EXPECT_TRUE(logged().last().contains(common::LangText(st, QStringLiteral("Main_form"), 145) +
                                             QStringLiteral("41(2); ")))
            << logged().last().toStdString();
        EXPECT_TRUE(dialogs.calls.isEmpty() || dialogs.calls.last().kind != QLatin1String("msgBox"));
    }
    const QStringList before = documents();
    dialogs.queueMsgBox(vx::ui::vbNo);
    run("mnu_offer_printOferPrice");
    EXPECT_FALSE(added(before).isEmpty());
}

// The price-scheme dialog as the menu opens it, driven by the keys: it opens
// with the keyboard in its list of schemes, Enter there is its OK and writes
// the document, Esc closes it and writes none.
TEST_F(OfferDocumentsCommands, SchemeChoiceByTheKeys)
{
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    const struct {
        const char* command;
        Qt::Key key;
        bool document;
    } cases[] = {
        {"mnu_Offer_export2", Qt::Key_Escape, false},
        {"mnu_Offer_export2", Qt::Key_Return, true},
        {"mnu_offer_printOferPrice", Qt::Key_Enter, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(int(c.key)));
        choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"),
                QStringLiteral("mnu_offer_exportOffer"), QLatin1String(c.command)});
        auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
        ASSERT_NE(dialog, nullptr);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName(), QStringLiteral("DBGrid1"));
        const QStringList before = documents();
        QTest::keyClick(focus, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(child<vx::offers::ExportOfferDialog>("ExportOfferDialog"), nullptr);
        EXPECT_EQ(!added(before).isEmpty(), c.document);
        if (QWidget* left = program->childWindow(QStringLiteral("ExportOfferDialog")))
            left->parentWidget()->close();
        settle();
    }
}

// With the setting at 1 the price-scheme dialog comes first; nothing is written yet.
TEST_F(OfferDocumentsCommands, SchemeChoiceFirstWhenTheSettingAsks)
{
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    const QStringList before = documents();
    run("mnu_Offer_export3");
    auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->model().exportType, vx::offers::ExportType::OfferDetailsPlus);
    EXPECT_EQ(documents(), before);
    EXPECT_TRUE(program->state().CurAction.isEmpty());

    // OK on the offer's own scheme (one of the configuration's) writes the
    // document without showing the dialog again.
    dialog->model().Form_Load();
    dialog->model().searchRec();
    ASSERT_GE(dialog->model().current, 0);
    ASSERT_EQ(dialog->model().schemes()[dialog->model().current].name, program->state().OfferPriceScheme.Name);
    const qsizetype shown = messages().size();
    dialog->model().OK_Command_Click();
    settle();
    EXPECT_EQ(messages().mid(shown), QStringList()) << "the open module is saved: no save question";
    const QString path = added(before);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String("Offer_details_plus_41")));
}

// A second scheme (materials dearer than the demo's), chosen in the dialog
// by a click and OK pressed, as the user does it: the scheme is applied and
// stored without a false failure line, the document is written, and the
// dialog's frame goes with it. Apply alone tells no failure either.
TEST_F(OfferDocumentsCommands, AnotherSchemeChosenInTheDialogIsAppliedAndTheDocumentWritten)
{
    auto& st = program->state();
    addScheme(QStringLiteral("Trade"));
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    struct Step {
        const char* name;
        const char* scheme;
        const char* button;
        bool document;
    };
    for (const Step& s : {Step{"Apply", "Trade", "Command1", false}, Step{"OK", "Retail", "OK_Command", true}}) {
        SCOPED_TRACE(s.name);
        const QStringList before = documents();
        const qsizetype lines = logged().size();
        run("mnu_Offer_export1");
        auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
        ASSERT_NE(dialog, nullptr);
        QPointer<QWidget> frame = dialog->parentWidget();
        ASSERT_TRUE(frame && frame->isVisible());
        clickScheme(dialog, QLatin1String(s.scheme));
        click(dialog->findChild<QPushButton*>(QLatin1String(s.button)));
        settle();
        EXPECT_EQ(st.OfferPriceScheme.Name, QLatin1String(s.scheme));
        EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Formula FROM Offerta_propertis WHERE Offerta_id = 41"))
                      .toString(),
                  QLatin1String(s.scheme));
        EXPECT_TRUE(loggedSince(lines).filter(QStringLiteral("ExportOfferDialog")).isEmpty())
            << loggedSince(lines).join(u'\n').toStdString();
        EXPECT_EQ(added(before).isEmpty(), !s.document) << loggedSince(lines).join(u'\n').toStdString();
        // OK closes the whole window; Apply keeps it.
        EXPECT_EQ(frame && frame->isVisible(), !s.document);
        if (frame)
            qobject_cast<QMdiSubWindow*>(frame.data())->close();
        settle();
    }
}

// The dialog is left open while the price-scheme editor applies another
// scheme to the offer; back in the dialog, OK writes the document under the
// offer's scheme as it now stands: the list, once the dialog is active
// again, is on that scheme and OK applies nothing (it put the old scheme
// back on the offer before).
TEST_F(OfferDocumentsCommands, OkAfterAnotherWindowChangedTheSchemeKeepsTheOffersScheme)
{
    auto& st = program->state();
    const QString retail = st.OfferPriceScheme.Name;
    addScheme(QStringLiteral("Trade"));
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    program->window().activateWindow();
    const QStringList before = documents();
    run("mnu_Offer_export1");
    auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(list->currentItem()->text(), retail);

    run("mnuStandartPrice");
    auto* editor = program->window().findChild<QWidget*>(QStringLiteral("Adm_Standart_price_form"));
    ASSERT_NE(editor, nullptr);
    auto* schemes = editor->findChild<QTableWidget*>(QStringLiteral("DBGrid1"));
    const QList<QTableWidgetItem*> trade = schemes->findItems(QStringLiteral("Trade"), Qt::MatchExactly);
    ASSERT_EQ(trade.size(), 1);
    click(schemes->viewport(), schemes->visualItemRect(trade[0]).center());
    click(editor->findChild<QToolButton*>(QStringLiteral("Command1")));
    settle();
    ASSERT_EQ(st.OfferPriceScheme.Name, QStringLiteral("Trade"));

    // Through the window system, as a desktop delivers it: the press on the
    // dialog's button makes the dialog the active window first.
    const qsizetype lines = logged().size();
    desktopClick(dialog->findChild<QPushButton*>(QStringLiteral("OK_Command")));
    settle();
    EXPECT_EQ(st.OfferPriceScheme.Name, QStringLiteral("Trade"));
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Formula FROM Offerta_propertis WHERE Offerta_id = 41")).toString(),
              QStringLiteral("Trade"));
    EXPECT_FALSE(added(before).isEmpty()) << loggedSince(lines).join(u'\n').toStdString();
}

// A scheme saved while nothing was chosen in its additional-accessories list
// holds -1 there. Applied from the dialog, as from the price-scheme editor,
// it leaves the offer's own choice (and the default of new offers) as they
// were and asks no recompute question; before, the offer took -1.
TEST_F(OfferDocumentsCommands, ASchemeWithoutAnAdditionalAccessoriesChoiceLeavesTheOffersChoice)
{
    auto& st = program->state();
    addScheme(QStringLiteral("Unchosen"), [](const QString& variables) {
        return vx::common::VarSet(QStringLiteral("AdditionalAccess"), QStringLiteral("-1"), variables);
    });
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    const int16_t choice = st.OfferRec.Offerta_OutAditionalAccessories;
    const QString defaultChoice = setting(QStringLiteral("OutAditionalAccessories"));
    run("mnu_Offer_export1");
    auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
    ASSERT_NE(dialog, nullptr);
    clickScheme(dialog, QStringLiteral("Unchosen"));
    const qsizetype shown = messages().size();
    click(dialog->findChild<QPushButton*>(QStringLiteral("Command1")));
    settle();
    EXPECT_EQ(st.OfferPriceScheme.Name, QStringLiteral("Unchosen"));
    EXPECT_EQ(st.OfferRec.Offerta_OutAditionalAccessories, choice);
    EXPECT_EQ(setting(QStringLiteral("OutAditionalAccessories")), defaultChoice);
    EXPECT_EQ(messages().mid(shown), QStringList());
    const QString stored =
        st.OffersDb->scalar(QStringLiteral("SELECT Variables FROM Offerta_propertis WHERE Offerta_id = 41")).toString();
    EXPECT_EQ(vx::common::ValNum(vx::common::VarGet(QStringLiteral("Offerta_OutAditionalAccessories"), stored)), choice);
}

// The offer window is open with a client's name typed but not stored yet;
// Apply in the dialog shows the offer window again and stores it: the typed
// name stays in its box and is what is stored, not the name stored before.
TEST_F(OfferDocumentsCommands, ApplyKeepsWhatIsTypedInTheOfferWindow)
{
    auto& st = program->state();
    addScheme(QStringLiteral("Trade"));
    setSetting(QStringLiteral("PrintOfferChangeFormulaDialog"), QStringLiteral("1"));
    program->window().activateWindow();
    run("mnu_Offerta_Propertis");
    QWidget* offer = program->window().findChild<QWidget*>(QStringLiteral("Propertis_Offerta_Form"));
    ASSERT_NE(offer, nullptr);
    auto* client = offer->findChild<QLineEdit*>(QStringLiteral("Client_name"));
    ASSERT_NE(client, nullptr);
    client->setFocus();
    client->selectAll();
    QTest::keyClicks(client, QStringLiteral("Stein & Co, 3 Fenster"));
    settle();

    run("mnu_Offer_export1");
    auto* dialog = child<vx::offers::ExportOfferDialog>("ExportOfferDialog");
    ASSERT_NE(dialog, nullptr);
    clickScheme(dialog, QStringLiteral("Trade"));
    click(dialog->findChild<QPushButton*>(QStringLiteral("Command1")));
    settle();
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Formula FROM Offerta_propertis WHERE Offerta_id = 41")).toString(),
              QStringLiteral("Trade"));
    EXPECT_EQ(client->text(), QStringLiteral("Stein & Co, 3 Fenster"));
    EXPECT_EQ(st.OffersDb->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = 41")).toString(),
              QStringLiteral("Stein & Co, 3 Fenster"));
}

// The user's unsaved module after each answer and after a failure: the
// construction, the selection and the layer as before; Yes has stored it.
// Each case starts from what the one before it put back.
TEST_F(OfferDocumentsCommands, UsersModuleIsBackAfterEveryAnswerAndAFailure)
{
    struct Case {
        const char* name;
        int answer;
        bool failWrite;
        bool document;
    };
    const Case cases[] = {
        {"no", vx::ui::vbNo, false, true},
        {"cancel", vx::ui::vbCancel, false, false},
        {"failure", vx::ui::vbNo, true, false},
        {"yes", vx::ui::vbYes, false, true},
    };
    editUsersModule();
    const UserModule before = userModule();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(storedElements(41, before.modul), 0);
        if (c.failWrite) {
            // The reports folder is a file: the document cannot be written
            // after every module has been opened.
            QDir(reports).removeRecursively();
            QFile f(reports);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        const QStringList docsBefore = c.failWrite ? QStringList() : documents();
        dialogs.queueMsgBox(c.answer);
        const OfferExportResult r = program->offerDocuments().runExport(OfferExport::OfferDetailsPrice, false);
        settle();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        UserModule after = userModule();
        if (c.answer == vx::ui::vbYes) {
            EXPECT_FALSE(after.changed);
            EXPECT_GT(storedElements(41, before.modul), 0);
            after.changed = before.changed;
        } else {
            EXPECT_EQ(storedElements(41, before.modul), 0);
        }
        EXPECT_EQ(after, before);
        EXPECT_TRUE(program->window().isEnabled());
        if (c.failWrite) {
            EXPECT_EQ(r.report.status, vx::reports::OfferDocumentResult::Status::Failed);
            EXPECT_FALSE(logged().filter(QStringLiteral("The offer document was not written: ")).isEmpty());
            QFile::remove(reports);
            QDir().mkpath(reports);
        } else {
            EXPECT_EQ(added(docsBefore).isEmpty(), !c.document);
        }
    }
}

// A client typed in the offer window and not yet applied is work of the open
// offer: Export to Word, chosen from the menu, asks the save question about
// it before any module is opened. Yes applies and stores the typing, so the
// document's heading names the client; No writes the document as stored and
// Cancel writes none, and both leave the typing in its box.
TEST_F(OfferDocumentsCommands, TypingNotYetAppliedIsAskedAboutBeforeTheDocument)
{
    auto& st = program->state();
    const QString client = QStringLiteral("Mueller GmbH");
    auto storedClient = [&st] {
        return st.OffersDb->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = 41"))
            .toString();
    };
    const struct {
        const char* name;
        int answer;
        bool document, stored;
    } cases[] = {
        {"Cancel", vx::ui::vbCancel, false, false},
        {"No", vx::ui::vbNo, true, false},
        {"Yes", vx::ui::vbYes, true, true},
    };
    ASSERT_FALSE(program->moduleStorage().unsaved());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Offerta_Propertis")});
        auto* offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        ASSERT_NE(offer, nullptr);
        type(offer->clientBox(), client);
        const qsizetype asked = messages().size();
        const QStringList before = documents();
        dialogs.queueMsgBox(c.answer);
        choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"),
                QStringLiteral("mnu_offer_exportOffer"), QStringLiteral("mnu_Offer_export2")});
        EXPECT_EQ(messages().mid(asked), QStringList{common::LangText(st, QStringLiteral("Print_Rep"), 173)});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        const QString path = added(before);
        ASSERT_EQ(!path.isEmpty(), c.document);
        EXPECT_EQ(storedClient() == client, c.stored) << storedClient().toStdString();
        if (c.document) {
            const QStringList paragraphs = vx::test::independentDump(vx::test::kDocxDump, path)
                                               .value(QStringLiteral("paragraphs"))
                                               .toVariant()
                                               .toStringList();
            const QString heading = common::LangText(st, QStringLiteral("Print_Rep"), 174) + QStringLiteral("41");
            EXPECT_TRUE(paragraphs.contains(c.stored ? heading + QStringLiteral(" - ") + client : heading))
                << paragraphs.join(u'|').toStdString();
        }
        if (!c.stored) {
            offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->clientBox()->text(), client);
        }
        EXPECT_EQ(st.CurOfferId, 41);
        EXPECT_EQ(st.CurModulId, 1);
    }
}

// The same for Compare offers: its run opens the base offer's modules, so
// the press of its button asks first about the client typed in the offer
// window. Cancel writes nothing and keeps the typing; Yes stores it and the
// comparison's client line names the client.
TEST_F(OfferDocumentsCommands, CompareOffersAsksAboutTypingNotYetApplied)
{
    auto& st = program->state();
    const QString client = QStringLiteral("Mueller GmbH");
    choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Offerta_Propertis")});
    auto* offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    ASSERT_NE(offer, nullptr);
    type(offer->clientBox(), client);
    choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"), QStringLiteral("mnu_offer_copmare")});
    auto* window = child<vx::reports::Gen_report_string4>("Gen_report_string4");
    ASSERT_NE(window, nullptr);
    QTreeWidget* tree = window->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        tick(tree, tree->topLevelItem(i));
    ASSERT_EQ(window->Label1()->text(), QStringLiteral("41;42"));
    for (int answer : {vx::ui::vbCancel, vx::ui::vbYes}) {
        SCOPED_TRACE(answer);
        const qsizetype asked = messages().size();
        const QStringList before = documents();
        dialogs.queueMsgBox(answer);
        desktopClick(window->Gen_Comm());
        EXPECT_EQ(messages().mid(asked), QStringList{common::LangText(st, QStringLiteral("Print_Rep"), 173)});
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        const QString path = added(before);
        const QString stored =
            st.OffersDb->scalar(QStringLiteral("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = 41")).toString();
        if (answer == vx::ui::vbCancel) {
            EXPECT_TRUE(path.isEmpty());
            EXPECT_NE(stored, client);
            offer = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(offer->clientBox()->text(), client);
            continue;
        }
        EXPECT_EQ(stored, client);
        ASSERT_FALSE(path.isEmpty());
        const QStringList paragraphs = vx::test::independentDump(vx::test::kDocxDump, path)
                                           .value(QStringLiteral("paragraphs"))
                                           .toVariant()
                                           .toStringList();
        EXPECT_FALSE(paragraphs.filter(client).isEmpty()) << paragraphs.join(u'|').toStdString();
    }
    EXPECT_EQ(st.CurOfferId, 41);
    EXPECT_EQ(st.CurModulId, 1);
}

// The ticked offers read in the label above the tree, drawn in the caption
// colour so that they stand apart from the window's own texts.
TEST_F(OfferDocumentsCommands, CompareOffersShowsTheTicksInTheCaptionColour)
{
    choose({QStringLiteral("mnu_Offerta"), QStringLiteral("mnu_Print_Offerta"), QStringLiteral("mnu_offer_copmare")});
    auto* window = child<vx::reports::Gen_report_string4>("Gen_report_string4");
    ASSERT_NE(window, nullptr);
    QTreeWidget* tree = window->TreeView1();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    tick(tree, tree->topLevelItem(1));
    tick(tree, tree->topLevelItem(0));
    QLabel* label = window->Label1();
    ASSERT_EQ(label->text(), QStringLiteral("41;42"));
    const QColor caption = window->palette().color(QPalette::Active, QPalette::Highlight);
    ASSERT_NE(caption, window->palette().color(QPalette::Active, QPalette::WindowText));
    QImage shown(label->size(), QImage::Format_RGB32);
    label->render(&shown);
    bool inCaption = false;
    for (int y = 0; y < shown.height() && !inCaption; ++y)
        for (int x = 0; x < shown.width() && !inCaption; ++x)
            inCaption = shown.pixelColor(x, y) == caption;
    EXPECT_TRUE(inCaption);
}

TEST_F(OfferDocumentsCommands, CompareOffersWithTwoDemoOffers)
{
    auto& st = program->state();
    editUsersModule();
    const UserModule before = userModule();
    for (int16_t kind : {int16_t(1), int16_t(0)}) {
        SCOPED_TRACE(kind);
        st.CurOfficeKind = kind;
        run("mnu_offer_copmare");
        auto* window = child<vx::reports::Gen_report_string4>("Gen_report_string4");
        ASSERT_NE(window, nullptr);
        auto& model = window->model();
        // Loaded afresh: nothing ticked.
        EXPECT_EQ(model.Label1(), QString());
        ASSERT_EQ(model.tree().nodes().size(), 2);
        model.TreeView1_NodeCheck(model.tree().find(QStringLiteral("F142")), true);
        model.TreeView1_NodeCheck(model.tree().find(QStringLiteral("F141")), true);
        EXPECT_EQ(model.Label1(), QStringLiteral("41;42"));
        const QStringList docsBefore = documents();
        dialogs.queueMsgBox(vx::ui::vbNo);
        const vx::reports::CompareOffersRun r = model.Gen_Comm_MouseDown();
        settle();
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
        ASSERT_EQ(r.status, vx::reports::CompareOffersRun::Status::Ran);
        EXPECT_EQ(r.report.status, vx::reports::OfferDocumentResult::Status::Written);
        const QString path = added(docsBefore);
        ASSERT_FALSE(path.isEmpty());
        QString error;
        const QJsonObject dump =
            vx::test::independentDump(kind ? vx::test::kDocxDump : vx::test::kOdtDump, path, &error);
        ASSERT_FALSE(dump.isEmpty()) << error.toStdString();
        const QJsonArray rows = dump.value(QStringLiteral("tables")).toArray()[0].toArray();
        ASSERT_EQ(rows.size(), 5);  // three modules, the headings and the totals
        EXPECT_EQ(rows[0].toArray().size(), 4);
        EXPECT_EQ(dump.value(QStringLiteral("pictures")).toArray().size(), 3);
        const QStringList wide = vx::test::picturesWiderThanTheirCells(dump);
        EXPECT_TRUE(wide.isEmpty()) << wide.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(userModule(), before);
        EXPECT_TRUE(st.CurAction.isEmpty());
    }
}

}  // namespace vx::shell::test
