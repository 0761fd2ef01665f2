// OK and Apply of the offer window, OK of the module price window, Apply
// and Load from offer + Save of the price scheme window and Module > Save on
// offers nobody edited, through the workstation: every database keeps every
// row as stored (Null texts, CR LF, exact amounts) and its dates, and the
// settings file keeps its bytes, on modules whose figures are not exact
// (odd sizes, a mullion and a sill, the demo offer's modules). What an edit
// changes is written and dated.

#include "workstation_fixture.h"

#include "common/user_settings.h"
#include "drawing/tools_palette.h"
#include "model/edit_context.h"
#include "model/module_storage.h"
#include "model/working_table_db.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/settings/settings_store.h"
#include "pricing/window/Modul_price_form.h"
#include "pricing/windows/Adm_Standart_price_form.h"
#include "shell/module_storage_shell.h"
#include "standards/Eval_obj_Form.h"
#include "support/demo_offer.h"
#include "support/stored_rows.h"

#include <QToolButton>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace vx::shell;
using namespace vx::shell::test;

namespace {

class UneditedOkTest : public WorkstationFixture {
protected:
    void runMenu(const char* name)
    {
        program->window().model().runMenuCommand(QString::fromLatin1(name));
        settle();
    }
    void frameModule(const char* width, const char* height)
    {
        newModule(width, height);
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 300, 300);
    }
    // Two framed modules of one offer, the first with a comment typed over
    // two lines in Module > Price, the offer's sheet stored by the offer
    // window's OK; stored values other programs leave (Null texts, an offer
    // charge of 17 digits); then the first opened again, so that the
    // settings name the second as the module saved last.
    void prepare()
    {
        auto& st = program->state();
        frameModule("1200", "1500");
        runMenu("mnu_Modul_Propertis");
        auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
        ASSERT_NE(price, nullptr);
        price->comment->setPlainText(QStringLiteral("ул. Ленина 5\nкв. 7"));
        click(price->OK_Command);
        offer = st.CurOfferId;
        ASSERT_EQ(st.CurModulId, 1);
        frameModule("900", "1200");
        runMenu("mnu_Modul_Save");
        ASSERT_EQ(st.CurOfferId, offer);
        ASSERT_EQ(st.CurModulId, 2);
        // The offer's sheet priced over both modules and stored with the offer.
        vx::offers::Propertis_Offerta_Form* w = offerWindow();
        ASSERT_NE(w, nullptr);
        click(w->OK_Command());
        st.OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET comment = NULL, Comment_add_money = NULL "
                                            "WHERE Offerta_id = ?"),
                             {offer});
        st.OffersDb->execute(QStringLiteral("INSERT INTO AddCostsList (offerid, modulid, id, name, comment, Price, "
                                            "money, del_flag, variables, bType) "
                                            "VALUES (?, 0, 'Crane', NULL, NULL, 12.345678901234567, NULL, 0, NULL, 0)"),
                             {offer});
        ASSERT_TRUE(program->moduleStorage().openModule(offer, 1));
        settle();
        ASSERT_EQ(setting(QStringLiteral("Last module")), QStringLiteral("2"));
    }
    // Every row of the tables the windows write, Null told apart from empty.
    std::vector<std::string> offersRows()
    {
        std::vector<std::string> out;
        for (const char* t : {"Main", "Modul_propertis", "Offerta_propertis", "AddCostsList"}) {
            auto rs = program->state().OffersDb->openRecordset(
                QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)), vx::db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs->fieldCount(); ++i) {
                    const QVariant v = rs->value(i);
                    cells << (v.isNull() ? QStringLiteral("<Null>")
                              : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17)
                                                                 : v.toString());
                }
                out.push_back(t + (':' + cells.join(u'|').toStdString()));
            }
        }
        return out;
    }
    // Rows equal; a row that differs is named from where it first differs.
    static void expectRows(const std::vector<std::string>& now, const std::vector<std::string>& stored)
    {
        EXPECT_EQ(now.size(), stored.size());
        for (size_t i = 0; i < std::min(now.size(), stored.size()); ++i) {
            if (now[i] == stored[i])
                continue;
            size_t k = 0;
            while (now[i][k] == stored[i][k])
                ++k;
            const size_t from = k > 40 ? k - 40 : 0;
            ADD_FAILURE() << "row " << i << " was [" << stored[i].substr(from, 160) << "], is now ["
                          << now[i].substr(from, 160) << "]";
        }
    }
    QString offerScalar(const char* sql)
    {
        return program->state().OffersDb->scalar(QString::fromLatin1(sql), {offer}).toString();
    }
    vx::offers::Propertis_Offerta_Form* offerWindow()
    {
        runMenu("mnu_Offerta_Propertis");
        return child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
    }
    // The price scheme window on the offer's own scheme: Apply, or Load
    // from offer and Save.
    void priceSchemeWindow(bool loadFromOffer)
    {
        auto& st = program->state();
        runMenu("mnuStandartPrice");
        auto* schemes = child<vx::pricing::Adm_Standart_price_form>("Adm_Standart_price_form");
        ASSERT_NE(schemes, nullptr);
        int row = -1;
        for (int i = 0; i < schemes->model().rows().size(); ++i)
            if (schemes->model().rows()[i].name == st.OfferPriceScheme.Name)
                row = i;
        ASSERT_GE(row, 0) << st.OfferPriceScheme.Name.toStdString();
        schemes->model().showRow(row);
        schemes->refresh();
        if (!loadFromOffer) {
            schemes->model().Command1_Click();
            settle();
            return;
        }
        click(schemes->CommandLoadFromOffer());
        click(schemes->Command_Save());
    }
    int32_t offer = 0;
};

TEST_F(UneditedOkTest, NothingEditedNothingWritten)
{
    prepare();
    if (HasFatalFailure())
        return;
    auto& st = program->state();
    const std::vector<std::string> stored = offersRows();
    EXPECT_TRUE(offerScalar("SELECT comment FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = 1")
                    .contains(QStringLiteral("\r\n")));
    const auto unchanged = [&](const char* step) {
        SCOPED_TRACE(step);
        expectRows(offersRows(), stored);
        EXPECT_EQ(setting(QStringLiteral("Last module")).toStdString(), "2");
        EXPECT_TRUE(st.OfferRec.comment.isNull());
        EXPECT_TRUE(program->moduleStorage().session().record.comment.contains(QStringLiteral("\r\n")));
    };

    vx::offers::Propertis_Offerta_Form* w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->hasUnsavedEdits());
    click(w->OK_Command());
    EXPECT_EQ(child<vx::offers::Propertis_Offerta_Form>("Propertis_Offerta_Form"), nullptr) << "OK stores and closes";
    unchanged("the offer window's OK");

    w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->applyEdits());
    unchanged("the offer window's Apply");

    runMenu("mnu_Modul_Propertis");
    auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
    ASSERT_NE(price, nullptr);
    EXPECT_FALSE(price->hasUnsavedEdits());
    click(price->OK_Command);
    unchanged("the module price window's OK");

    priceSchemeWindow(false);
    unchanged("the price scheme window's Apply of the offer's own scheme");

    // The client typed: the offer's row takes the client and a new date,
    // its Null comment stays, the modules stay as stored.
    const QString savedAt = offerScalar("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?");
    st.clock = [] { return QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)); };
    w = offerWindow();
    ASSERT_NE(w, nullptr);
    type(w->clientBox(), QStringLiteral("Hanna Corv"));
    click(w->OK_Command());
    const std::vector<std::string> after = offersRows();
    ASSERT_EQ(after.size(), stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].rfind("Offerta_propertis:", 0) == 0) {
            EXPECT_NE(after[i], stored[i]);
            continue;
        }
        EXPECT_EQ(after[i], stored[i]);
    }
    EXPECT_EQ(offerScalar("SELECT Client_name FROM Offerta_propertis WHERE Offerta_id = ?"), QStringLiteral("Hanna Corv"));
    EXPECT_NE(offerScalar("SELECT moddate FROM Offerta_propertis WHERE Offerta_id = ?"), savedAt);
    EXPECT_EQ(offerScalar("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ? AND comment IS NULL"),
              QStringLiteral("1"));
    EXPECT_EQ(setting(QStringLiteral("Last module")), QStringLiteral("1"));
}

// The price follows an extra charge as it is chosen (the demo's Delivery,
// 12.5), before OK and without opening the window again.
TEST_F(UneditedOkTest, ThePriceFollowsAnExtraChargeAsItIsChosen)
{
    frameModule("1200", "1500");
    runMenu("mnu_Modul_Save");
    vx::offers::Propertis_Offerta_Form* w = offerWindow();
    ASSERT_NE(w, nullptr);
    const double before = w->Price()->text().toDouble();
    ASSERT_GT(before, 0);
    auto* kind = qobject_cast<QComboBox*>(w->MSFlexGrid1()->cellWidget(0, 0));
    ASSERT_NE(kind, nullptr);
    kind->setCurrentIndex(kind->findText(QStringLiteral("Delivery")));
    emit kind->activated(kind->currentIndex());
    settle();
    EXPECT_EQ(w->model().Add_money, QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(w->Price()->text().toDouble(), before + 12.5);
    click(w->OK_Command());
    w = offerWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_DOUBLE_EQ(w->Price()->text().toDouble(), before + 12.5);
}

// The windows' unedited steps on every module of offers drawn in the
// workstation and of the demo offer, each module opened as a user opens it.
class UneditedStepsTest : public UneditedOkTest {
protected:
    // The demo offer as another workstation left it in the offers database.
    void storeDemoOffer()
    {
        auto& st = program->state();
        QTemporaryDir dir;
        vx::settings::SettingsStore store(dir.filePath(QStringLiteral("settings.ini")));
        vx::common::UserSettings settings(store, nullptr);
        vx::model::StorageContext ctx{*st.WorkDb, st.OffersDb.get(), settings, {}, {}, {}, nullptr, {}, {}, false, {}};
        demo = vx::test::demoOffer();
        for (const vx::test::DemoModule& m : demo.modules) {
            vx::model::saveWorkingTable(*st.WorkDb, m.construction);
            vx::model::ModuleSession s;
            s.record = m.record;
            s.offer = demo.offer;
            s.scheme = demo.scheme;
            ASSERT_TRUE(vx::model::Modul_save(ctx, s));
        }
        st.WorkDb->execute(QStringLiteral("DELETE FROM Working_table"));
    }
    // A two-leaf window: a frame of 1270 x 1430, a mullion at 635, a wing on
    // either side and a sill on the frame, chosen in the options panel.
    void twoLeafModule()
    {
        newModule("1270", "1430");
        vx::model::EditContext& e = session().edit();
        e.ModeTab = vx::model::ModeManual;
        e.DBCombo_Frame = QStringLiteral("VF7001");
        use(vx::drawing::FRAME, 635, 715);
        type(palette()->box(vx::drawing::BoxV_Beam), QStringLiteral("635"));
        use(vx::drawing::V_BEAM, 635, 715);
        use(vx::drawing::WINDOW, 300, 715);
        use(vx::drawing::WINDOW, 970, 715);
        int wings = 0, mullions = 0;
        for (const auto& [id, e] : session().construction().rows) {
            wings += e.Typ == vx::model::TypFrame && e.subtyp == vx::model::SubWingSingle;
            mullions += e.Typ == vx::model::TypBeam && e.subtyp == vx::model::SubBeamV;
        }
        ASSERT_EQ(wings, 2);
        ASSERT_EQ(mullions, 1);
        auto* panel = child<vx::standards::Eval_obj_Form>("Eval_obj_Form");
        ASSERT_NE(panel, nullptr);
        const vx::model::Element& frame = session().construction().at(2);
        const double scale = session().state().DrawScale;
        click(form(), form()->toPixels((frame.Real_x_up + 30) * scale, 300 * scale));
        ASSERT_EQ(session().state().SelectedIds, QStringLiteral("(2)"));
        const int sill = panel->ComboSill->findText(QStringLiteral("SL-225"));
        ASSERT_GE(sill, 0);
        panel->ComboSill->setCurrentIndex(sill);
        settle();
        click(panel->CommandAddSill);
        ASSERT_TRUE(session().construction().at(2).exNodes.contains(QStringLiteral("Sill00=SL-225")));
    }
    // Every row of every database as stored, but the work database's
    // pricing tables and event log, which every pricing writes afresh; the
    // write stamps of the shared databases' tables, so that a row written
    // again as it was shows too; and the settings file's bytes.
    std::map<QString, QString> storedState()
    {
        auto& st = program->state();
        std::map<QString, QString> out;
        const std::pair<const char*, vx::db::Database*> dbs[] = {
            {"Offers", st.OffersDb.get()}, {"Config", st.ConfigDb.get()},   {"Catalog", st.CatalogDb.get()},
            {"Glazing", st.GlazingDb.get()}, {"Store", st.StoreDb.get()}, {"Work", st.WorkDb.get()},
        };
        for (const auto& [name, db] : dbs) {
            if (!db)
                continue;
            const bool work = db == st.WorkDb.get();
            for (const QString& table : db->tableNames()) {
                if (work && (table.startsWith(QStringLiteral("Report"), Qt::CaseInsensitive) ||
                             table.compare(QStringLiteral("ErrorLog"), Qt::CaseInsensitive) == 0))
                    continue;
                const QString key = QLatin1String(name) + u':' + table;
                out[key] = vx::test::storedRows(*db, table);
                if (!work) {
                    const vx::db::TableStamp t = db->changeStamp(table);
                    out[QStringLiteral("written ") + key] = QStringLiteral("%1/%2/%3").arg(t.version).arg(t.epoch).arg(t.tableEpoch);
                }
            }
        }
        QFile settings(folder.settingsPath());
        EXPECT_TRUE(settings.open(QIODevice::ReadOnly));
        out[QStringLiteral("settings")] = QString::fromLatin1(settings.readAll().toHex());
        return out;
    }
    // What differs, each entry by name from its first differing line.
    static void expectState(const std::map<QString, QString>& now, const std::map<QString, QString>& was)
    {
        for (const auto& [key, rows] : was) {
            const auto it = now.find(key);
            if (it == now.end()) {
                ADD_FAILURE() << key.toStdString() << " is gone";
                continue;
            }
            if (it->second == rows)
                continue;
            const QStringList a = rows.split(u'\n'), b = it->second.split(u'\n');
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i])
                ++i;
            ADD_FAILURE() << key.toStdString() << " line " << i << " was [" << a.value(i).left(300).toStdString()
                          << "], is now [" << b.value(i).left(300).toStdString() << "]";
        }
        EXPECT_EQ(now.size(), was.size());
    }
    vx::test::DemoOffer demo;
};

TEST_F(UneditedStepsTest, EveryWindowOnEveryModuleWritesNothing)
{
    storeDemoOffer();
    if (HasFatalFailure())
        return;
    prepare();
    if (HasFatalFailure())
        return;
    auto& st = program->state();
    // Two more modules of the first offer, saved as a user saves them.
    frameModule("1100", "1300");
    runMenu("mnu_Modul_Save");
    ASSERT_EQ(st.CurModulId, 3);
    twoLeafModule();
    if (HasFatalFailure())
        return;
    runMenu("mnu_Modul_Save");
    ASSERT_EQ(st.CurOfferId, offer);
    ASSERT_EQ(st.CurModulId, 4);
    // Values other programs leave: a Cyrillic client, Null and '' texts.
    st.OffersDb->execute(QStringLiteral("UPDATE Offerta_propertis SET Client_name = 'Иванов И. И.' WHERE Offerta_id = ?"), {offer});
    st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET Comment_add_money = NULL WHERE Offerta_id = ? AND Modul_id = 3"), {offer});
    st.OffersDb->execute(QStringLiteral("UPDATE Modul_propertis SET comment = '' WHERE Offerta_id = ? AND Modul_id = 4"), {offer});
    // Each offer priced as it now stands: the first one's sheet over its
    // four modules, and the demo offer's modules, which no workstation
    // priced yet, each saved once, then its sheet under the price scheme of
    // its name as this workstation holds it.
    const auto priceOffer = [&] {
        vx::offers::Propertis_Offerta_Form* w = offerWindow();
        ASSERT_NE(w, nullptr);
        click(w->OK_Command());
    };
    priceOffer();
    for (const vx::test::DemoModule& m : demo.modules) {
        ASSERT_TRUE(program->moduleStorage().openModule(m.record.Offerta_id, m.record.Modul_id));
        settle();
        runMenu("mnu_Modul_Save");
    }
    priceSchemeWindow(false);
    if (HasFatalFailure())
        return;

    const struct {
        const char* name;
        std::function<void()> step;
    } steps[] = {
        {"the offer window's OK", [&] {
             vx::offers::Propertis_Offerta_Form* w = offerWindow();
             ASSERT_NE(w, nullptr);
             click(w->OK_Command());
         }},
        {"the offer window's Apply", [&] {
             vx::offers::Propertis_Offerta_Form* w = offerWindow();
             ASSERT_NE(w, nullptr);
             EXPECT_TRUE(w->applyEdits());
         }},
        {"the module price window's OK", [&] {
             for (int twice = 0; twice < 2; ++twice) {
                 runMenu("mnu_Modul_Propertis");
                 auto* price = child<vx::pricing::Modul_price_form>("Modul_price_form");
                 ASSERT_NE(price, nullptr);
                 EXPECT_FALSE(price->hasUnsavedEdits());
                 click(price->OK_Command);
             }
         }},
        {"the price scheme window's Apply", [&] { priceSchemeWindow(false); }},
        {"the price scheme window's Load from offer and Save", [&] { priceSchemeWindow(true); }},
        {"Module > Save", [&] { runMenu("mnu_Modul_Save"); }},
    };
    QList<std::pair<int32_t, int32_t>> modules;
    for (int32_t m = 1; m <= 4; ++m)
        modules.append({offer, m});
    for (const vx::test::DemoModule& m : demo.modules)
        modules.append({m.record.Offerta_id, m.record.Modul_id});
    for (const auto& [o, m] : modules) {
        SCOPED_TRACE(QStringLiteral("module %1/%2").arg(o).arg(m).toStdString());
        ASSERT_TRUE(program->moduleStorage().openModule(o, m));
        settle();
        std::map<QString, QString> stored = storedState();
        for (const auto& s : steps) {
            SCOPED_TRACE(s.name);
            s.step();
            const std::map<QString, QString> now = storedState();
            expectState(now, stored);
            stored = now;
        }
    }
}

}  // namespace
