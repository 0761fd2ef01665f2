// One offer priced through the workstation: four modules of counts 1, 2, 3
// and 7 with sills, insect screens and blinds (a small fixed glass and its
// blind below their minimum area), charges in EUR, USD and BGN on modules
// and on the offer, positive and negative, the scheme's profit changed, an
// earnest and a correction; the offer copied. Every window and every
// document and workbook of both office kinds, read back, under the point
// and under the comma: each module's price of one piece and total and the
// offer's total agree to the cent, a total is the count times its printed
// piece, the lines of a module add up to its price; so before USD goes from
// 0.92 to 0.95 in Admin > Money, after it (the stored offer keeps the rate
// it was stored at) and after Offert > Price > price again (today's rate).

#include "workstation_fixture.h"

#include "common/key_value_text.h"
#include "common/language_texts.h"
#include "common/val_num.h"
#include "model/command_runner.h"
#include "model/construction_editor.h"
#include "offers/build/save_offer_as.h"
#include "offers/windows/FormSaveOfferAs.h"
#include "offers/windows/Propertis_Offerta_Form.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "pricing/window/Modul_price_form.h"
#include "pricing/windows/Adm_Standart_price_form.h"
#include "pricing/windows/Adm_money_Form.h"
#include "reports/windows/Gen_report_string2.h"
#include "reports/windows/Gen_report_string4.h"
#include "shell/module_storage_shell.h"
#include "support/independent_reader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

namespace vx::shell::test {
namespace {

constexpr int32_t kOffer = 61;
constexpr int32_t kCopy = 62;

struct Charge {
    const char* kind;
    const char* amount;  // typed with the case's separator
};
struct Piece {
    int32_t id;
    int count;
    std::vector<Charge> charges;
};
// -7.5 BGN on a count-2 module and 4.4 BGN on a count-7 one; -1.5 USD is
// -1.38 at 0.92 and -1.425 at 0.95.
const Piece kPieces[] = {
    {1, 1, {{"MOUNT", "25.55"}}},
    {2, 2, {{"DUTY", "-7.5"}, {"FEE", "10"}}},
    {3, 3, {{"FEE", "-1.5"}}},
    {4, 7, {{"DUTY", "4.4"}, {"MOUNT", "12.35"}}},
};
const Charge kOfferCharges[] = {{"CRANE", "48.5"}, {"FEE", "10"}, {"DUTY", "-12.5"}};

struct Case {
    QChar separator;
    const char* correction;
    bool shapedScheme = false;  // the offer priced by kShapedScheme, not the demo's Retail
};

// A scheme whose formulas read the quantities of shaped glass (count, area,
// arched profile length), of sills (length, count), nets and blinds. The
// sills' own values and the shaped own-priced glass have no formula name:
// no formula reads them.
const char kShapedScheme[] =
    "\r\nConstMat=(PR+ACC)*1.25+LTIR*3.7\r\nConstLabour=(PR+ACC)*0.2\r\nConstMont=0\r\nConstProfit=15\r\nConstTax=20"
    "\r\nGlazMat=G*1.1+M2GIR*13.35+GNIR*4.15\r\nGlazLabour=0\r\nGlazMont=0\r\nGlazProfit=10\r\nGlazTax=20"
    "\r\nHardwareMat=HW*1.15\r\nHardwareLabour=0\r\nHardwareMont=0\r\nHardwareProfit=10\r\nHardwareTax=20"
    "\r\nSillMat=SILL+SILLLT*2.35\r\nSillLabour=SILLN*1.75\r\nSillMont=0\r\nSillProfit=10\r\nSillTax=20"
    "\r\nMosqMat=MOS+MOSM2*3.3\r\nMosqLabour=0\r\nMosqMont=0\r\nMosqProfit=10\r\nMosqTax=20"
    "\r\nBlindMat=BL+BLINDM2*2.9\r\nBlindLabour=0\r\nBlindMont=0\r\nBlindProfit=10\r\nBlindTax=20\r\n";

// What one module prints, as read back.
struct Printed {
    double piece = 0, total = 0;
    bool operator==(const Printed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Printed& p) { return os << p.piece << " x = " << p.total; }

// The figures of one moment: each module's piece and total and the offer's
// total, as every window and document showed them (all agreeing), and each
// module's extra money.
struct Figures {
    std::map<int32_t, Printed> modules;
    std::map<int32_t, double> extraMoney;
    double offerTotal = 0, offerExtraMoney = 0;
    bool operator==(const Figures&) const = default;
};

class MoneyFigures : public WorkstationFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        vb::setDecimalSeparatorOverride(GetParam().separator);
        WorkstationFixture::SetUp();
        if (HasFatalFailure())
            return;
        reports = QDir(program->state().ProgramFolder).filePath(QStringLiteral("Reports"));
        program->state().ConfigDb->execute(
            QStringLiteral("INSERT INTO AddCosts1 (id, name, Price, money) VALUES ('MOUNT', 'Mounting', '0', 'EUR'), "
                           "('FEE', 'Fee', '0', 'USD'), ('DUTY', 'Duty', '0', 'BGN'), ('CRANE', 'Crane', '0', '')"));
    }
    void TearDown() override
    {
        WorkstationFixture::TearDown();
        vb::setDecimalSeparatorOverride(QChar());
    }

    QString typed(const char* amount) const { return QString::fromLatin1(amount).replace(u'.', GetParam().separator); }
    QString T(int n) const { return common::LangText(program->state(), QStringLiteral("Print_Rep"), n); }
    void run(const char* command)
    {
        program->window().model().runMenuCommand(QLatin1String(command));
        settle();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    static void keys(const QString& text)
    {
        for (QChar c : text) {
            ASSERT_NE(focused(), nullptr);
            QTest::keyClick(focused(), c.toLatin1());
            settle();
        }
    }
    static void press(int key)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), Qt::Key(key));
        settle();
    }
    void activate()
    {
        program->window().activateWindow();
        QApplication::setActiveWindow(&program->window());
        settle();
    }
    double stored(const char* sql, int32_t modul = 0) const
    {
        return common::ValNum(program->state().OffersDb->scalar(QString::fromLatin1(sql), {kOffer, modul}));
    }

    // The offer built from a command file on the demo catalogue (module 1
    // with a cut corner, module 4 with an arched one), each module given its
    // add-ons, saved, then its count and charges in Module > Price.
    void buildOffer()
    {
        const QString commands = QStringLiteral(
            "[OFFER]\r\nOFFER=%1\r\n"
            "[MODULE]\r\nMODULE=1\r\nWIDTH=1273\r\nHEIGHT=1437\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nCUT(UL;150;200)\r\nFRAME(636;718)\r\nWINDOW(636;718;TT-1W)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=2\r\nWIDTH=911\r\nHEIGHT=1213\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nFRAME(455;606)\r\nWINDOW(455;606;TT-1W)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=3\r\nWIDTH=611\r\nHEIGHT=733\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nFRAME(305;366)\r\nSAVE\r\n"
            "[MODULE]\r\nMODULE=4\r\nWIDTH=1187\r\nHEIGHT=1411\r\nSTANDARD=VX70 Window\r\nDEFAULT_FILLING=4-16-4LE\r\n"
            "[COMMANDS]\r\nARC(UR;311;175)\r\nFRAME(593;705)\r\nWINDOW(593;705;TT-1W)\r\nSAVE\r\n")
                                     .arg(kOffer);
        ASSERT_TRUE(importCommands(commands.toUtf8()));
        closeChild("GenFromFile");
        for (const Piece& p : kPieces) {
            SCOPED_TRACE(p.id);
            ASSERT_TRUE(program->moduleStorage().openModule(kOffer, p.id));
            settle();
            // Module 3's small fixed glass and its blind are billed at their minimum area.
            ASSERT_TRUE(addOnsOnOpenModule(p.id != 2));
            run("mnu_Modul_Save");
            ASSERT_NO_FATAL_FAILURE(countAndCharges(p));
        }
    }
    void closeChild(const char* name)
    {
        if (QWidget* w = program->childWindow(QLatin1String(name)))
            w->close();
        settle();
    }
    // Module > Price: the count and each charge typed, kind, Enter, amount,
    // Enter; OK.
    void countAndCharges(const Piece& p)
    {
        run("mnu_Modul_Propertis");
        auto* f = child<pricing::Modul_price_form>("Modul_price_form");
        ASSERT_NE(f, nullptr);
        activate();
        type(f->Countidade, QString::number(p.count));
        QTableWidget* grid = f->MSFlexGrid1;
        click(grid->viewport(), QRectF(grid->visualRect(grid->model()->index(0, 0))).center());
        for (const Charge& c : p.charges) {
            ASSERT_TRUE(f->Combo1->isVisible());
            QTest::keyClicks(f->Combo1->lineEdit(), QLatin1String(c.kind));
            QTest::keyClick(f->Combo1->lineEdit(), Qt::Key_Return);
            settle();
            ASSERT_TRUE(f->Text1->isVisible()) << c.kind;
            f->Text1->selectAll();
            QTest::keyClicks(f->Text1, typed(c.amount));
            QTest::keyClick(f->Text1, Qt::Key_Return);
            settle();
        }
        click(f->OK_Command);
        ASSERT_EQ(child<pricing::Modul_price_form>("Modul_price_form"), nullptr) << "OK stores and closes";
    }
    // Module > Price on the module, OK with nothing edited.
    void okUnedited(int32_t modul)
    {
        ASSERT_TRUE(program->moduleStorage().openModule(kOffer, modul));
        settle();
        run("mnu_Modul_Propertis");
        auto* price = child<pricing::Modul_price_form>("Modul_price_form");
        ASSERT_NE(price, nullptr);
        click(price->OK_Command);
    }
    // Admin > Price schemes: the shaped scheme, when the case prices by it,
    // made there and applied to the open offer.
    void shapedScheme()
    {
        if (!GetParam().shapedScheme)
            return;
        program->state().ConfigDb->execute(
            QStringLiteral("INSERT INTO formuli (formula_name, Formula, Formula_comment, del_flag, Variables) "
                           "VALUES ('Shaped', '', '', 0, ?)"),
            {QString::fromLatin1(kShapedScheme)});
        run("mnuStandartPrice");
        auto* w = child<pricing::Adm_Standart_price_form>("Adm_Standart_price_form");
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(showScheme(w, QStringLiteral("Shaped")));
        click(w->Command1());
        EXPECT_EQ(program->state().OfferPriceScheme.Name, QStringLiteral("Shaped"));
        EXPECT_EQ(program->state().OfferPriceScheme.Glaz.Mat, QStringLiteral("G*1.1+M2GIR*13.35+GNIR*4.15"));
        closeChild("Adm_Standart_price_form");
    }
    void showScheme(pricing::Adm_Standart_price_form* w, const QString& scheme)
    {
        int row = -1;
        for (int i = 0; i < w->model().rows().size(); ++i)
            if (w->model().rows()[i].name == scheme)
                row = i;
        ASSERT_GE(row, 0) << scheme.toStdString();
        w->model().showRow(row);
        w->refresh();
    }
    // Admin > Price schemes: the offer's scheme with another construction
    // profit, saved and applied to the open offer.
    void changeProfit()
    {
        run("mnuStandartPrice");
        auto* w = child<pricing::Adm_Standart_price_form>("Adm_Standart_price_form");
        ASSERT_NE(w, nullptr);
        ASSERT_NO_FATAL_FAILURE(showScheme(w, program->state().OfferPriceScheme.Name));
        w->findChild<QTabWidget*>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
        settle();
        type(w->box(QStringLiteral("ConstProfit")), typed("17.5"));
        click(w->Command_Save());
        click(w->Command1());
        EXPECT_EQ(program->state().OfferPriceScheme.Const.Profit.trimmed(), typed("17.5"));
        closeChild("Adm_Standart_price_form");
    }
    offers::Propertis_Offerta_Form* offerWindow()
    {
        run("mnu_Offerta_Propertis");
        auto* w = child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form");
        EXPECT_NE(w, nullptr);
        activate();
        return w;
    }
    // Offert > Price: the offer's charges chosen and typed, the earnest and
    // the correction; OK.
    void offerCharges()
    {
        auto* w = offerWindow();
        ASSERT_NE(w, nullptr);
        QTableWidget* grid = w->MSFlexGrid1();
        int r = 0;
        for (const Charge& c : kOfferCharges) {
            auto* kind = qobject_cast<QComboBox*>(grid->cellWidget(r, 0));
            ASSERT_NE(kind, nullptr) << r;
            kind->setFocus(Qt::OtherFocusReason);
            kind->setCurrentIndex(kind->findText(QLatin1String(c.kind)));
            emit kind->activated(kind->currentIndex());
            settle();
            // Enter goes on to the amount, Enter after it to the next row's kind.
            press(Qt::Key_Return);
            ASSERT_EQ(focused(), grid);
            ASSERT_EQ(grid->currentIndex(), grid->model()->index(r, 1));
            keys(typed(c.amount));
            press(Qt::Key_Return);
            ASSERT_EQ(w->model().charges().rows().value(r).id, QLatin1String(c.kind));
            ++r;
        }
        type(w->earnestBox(), typed("150"));
        type(w->correctionBox(), typed(GetParam().correction));
        click(w->OK_Command());
        EXPECT_EQ(child<offers::Propertis_Offerta_Form>("Propertis_Offerta_Form"), nullptr) << "OK stores and closes";
    }
    // Offert > Save offer as: the copy the comparison sets beside it.
    void copyOffer()
    {
        run("mnu_Oferta_SaveAs");
        auto* save = child<offers::FormSaveOfferAs>("FormSaveOfferAs");
        ASSERT_NE(save, nullptr);
        offers::SaveOfferAsModel& m = save->model();
        int node = -1;
        for (int i = 0; i < m.nodes.size(); ++i)
            if (m.nodes[i].tag == QString::number(kOffer))
                node = i;
        ASSERT_GE(node, 0);
        m.TreeView1_NodeClick(node);
        m.TextNewID = QString::number(kCopy);
        ASSERT_TRUE(m.Gen_Comm_MouseDown());
        closeChild("FormSaveOfferAs");
        ASSERT_TRUE(program->moduleStorage().openModule(kOffer, 1));
        settle();
    }
    // Admin > Money: USD at the rate typed, saved.
    void usdAt(const char* rate)
    {
        run("mnu_Money");
        auto* w = child<pricing::Adm_money_Form>("Adm_money_Form");
        ASSERT_NE(w, nullptr);
        QListWidget* list = w->DBList1();
        QListWidgetItem* usd = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().startsWith(QLatin1String("USD")))
                usd = list->item(i);
        ASSERT_NE(usd, nullptr);
        click(list->viewport(), QRectF(list->visualItemRect(usd)).center());
        ASSERT_EQ(w->idBox()->text().trimmed(), QStringLiteral("USD"));
        type(w->rateBox(), typed(rate));
        click(w->Command_Save());
        closeChild("Adm_money_Form");
        EXPECT_EQ(common::ValNum(program->state().ConfigDb->scalar(
                      QStringLiteral("SELECT Relation FROM money_group WHERE Id = 'USD'"))),
                  common::ValNum(QString::fromLatin1(rate)));
    }

    QStringList files(const QStringList& patterns) const { return QDir(reports).entryList(patterns, QDir::Files); }
    // The one file a command added, read back by the independent reader.
    QJsonObject document(const std::function<void()>& command, bool workbook)
    {
        const int16_t kind = program->state().CurOfficeKind;
        const QStringList patterns = workbook ? QStringList{"*.xlsx", "*.ods"} : QStringList{"*.docx", "*.odt"};
        const QStringList before = files(patterns);
        command();
        QStringList now = files(patterns);
        for (const QString& f : before)
            now.removeAll(f);
        EXPECT_EQ(now.size(), 1) << logged().join(u'\n').toStdString();
        if (now.size() != 1)
            return {};
        const char* script = workbook ? (kind ? vx::test::kXlsxDump : vx::test::kOdsDump)
                                      : (kind ? vx::test::kDocxDump : vx::test::kOdtDump);
        QString error;
        const QJsonObject dump = vx::test::independentDump(script, QDir(reports).filePath(now[0]), &error);
        EXPECT_FALSE(dump.isEmpty()) << error.toStdString();
        return dump;
    }

    QString reports;
};

// The amount a line prints after its caption, in either separator.
std::optional<double> after(const QString& line, const QString& caption)
{
    if (caption.isEmpty() || !line.startsWith(caption))
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^\\s*(-?\\d+(?:[.,]\\d+)?)\\s+EUR\\s*$"));
    const QRegularExpressionMatch m = number.match(line.mid(caption.size()));
    if (!m.hasMatch())
        return std::nullopt;
    return common::ValNum(m.captured(1));
}

QStringList linesOf(const QStringList& cells)
{
    QStringList out;
    for (const QString& c : cells)
        out += c.split(QRegularExpression(QStringLiteral("[\r\n]+")));
    return out;
}

QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray())
        out << x.toString();
    return out;
}

bool cents(double a, double b) { return std::fabs(a - b) < 0.005; }
// Printed lines may miss the figure they make by one cent, no more.
bool withinACent(double lines, double figure) { return std::fabs(lines - figure) < 0.015; }

}  // namespace

// What every window and document prints, checked to agree; the figures of
// the moment.
class MoneyFiguresRead : public MoneyFigures {
protected:
    // copy: the figures of the offer's copy, when they are not the offer's.
    // ratesFixed: every charge row holds the rate it was stored at, so the
    // windows show the extra money as stored.
    Figures read(const Figures* copy = nullptr, bool ratesFixed = true)
    {
        Figures f;
        auto& st = program->state();
        for (const Piece& p : kPieces) {
            SCOPED_TRACE(QStringLiteral("module window %1").arg(p.id).toStdString());
            EXPECT_TRUE(program->moduleStorage().openModule(kOffer, p.id));
            settle();
            run("mnu_Modul_Propertis");
            auto* w = child<pricing::Modul_price_form>("Modul_price_form");
            if (!w) {
                ADD_FAILURE() << "no module price window";
                continue;
            }
            const double piece = common::ValNum(w->Price->text());
            f.modules[p.id] = {piece, vb::Round(p.count * piece, 2)};
            f.extraMoney[p.id] = common::ValNum(w->Add_money->text());
            if (ratesFixed)
                EXPECT_DOUBLE_EQ(f.extraMoney[p.id],
                                 stored("SELECT Add_money FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?", p.id))
                    << "the window shows the stored extra money";
            closeChild("Modul_price_form");
        }
        {
            auto* w = offerWindow();
            if (w) {
                f.offerTotal = common::ValNum(w->Price()->text());
                f.offerExtraMoney = common::ValNum(w->model().Add_money);
                if (ratesFixed)
                    EXPECT_DOUBLE_EQ(f.offerExtraMoney, stored("SELECT Add_money FROM Offerta_propertis WHERE "
                                                              "Offerta_id = ? AND ? = 0"));
                double modules = 0;
                for (const Piece& p : kPieces)
                    modules += p.count * f.extraMoney[p.id];
                EXPECT_NEAR(common::ValNum(w->model().sheet().Moduls_add_money), modules, 1e-6);
                closeChild("Propertis_Offerta_Form");
            }
        }

        for (int16_t kind : {int16_t(1), int16_t(0)}) {
            st.CurOfficeKind = kind;
            for (const char* command : {"mnu_Offer_export1", "mnu_Offer_export2", "mnu_Offer_export3",
                                        "mnu_offer_printOferPrice"}) {
                SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(command), kind ? "docx" : "odt").toStdString());
                const QJsonObject dump = document([&] { run(command); }, false);
                checkDocument(dump, f, QLatin1String(command) == QLatin1String("mnu_offer_printOferPrice"));
            }
            SCOPED_TRACE(kind ? "comparison docx" : "comparison odt");
            checkComparison(document([&] { compare(); }, false), f, copy ? *copy : f);
            SCOPED_TRACE(kind ? "workbook xlsx" : "workbook ods");
            checkWorkbook(document([&] { run("mnu_offer_exportPrice"); }, true), f);
        }
        return f;
    }

    // A module's cells: the piece and its total; the priced details' lines
    // (the base, the add-ons and the charges) add up to the piece.
    Printed module(const QStringList& lines, int count, bool priceDetails)
    {
        static const QRegularExpression priced(QStringLiteral("^.*: (-?\\d+(?:[.,]\\d+)?) EUR$"));
        std::optional<double> c177, c188, c249;
        double lineSum = 0;  // the add-ons and the charges
        for (const QString& l : lines) {
            if (const auto v = after(l, T(177)))
                c177 = v;
            else if (const auto v = after(l, T(188)))
                c188 = v;
            else if (const auto v = after(l, T(249)))
                c249 = v;
            else if (const QRegularExpressionMatch m = priced.match(l); m.hasMatch())
                lineSum += common::ValNum(m.captured(1));
        }
        Printed p;
        if (priceDetails) {
            p.piece = count > 1 ? c249.value_or(-1) : c188.value_or(-1);
            // The base price after 177, the add-ons and charges after their ": ".
            EXPECT_TRUE(cents(c177.value_or(-1) + lineSum, p.piece))
                << c177.value_or(-1) << " + " << lineSum << " against " << p.piece;
        } else {
            p.piece = count > 1 ? c249.value_or(-1) : c177.value_or(-1);
        }
        p.total = count > 1 ? c188.value_or(-1) : p.piece;
        EXPECT_TRUE(cents(p.total, vb::Round(count * p.piece, 2))) << "the total is the count times the printed piece";
        return p;
    }

    void checkDocument(const QJsonObject& dump, const Figures& f, bool priceDetails)
    {
        const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
        ASSERT_EQ(tables.size(), 1);
        std::map<int32_t, QStringList> cells;
        int32_t current = 0;
        for (const QJsonValue& row : tables[0].toArray()) {
            const QStringList r = strings(row);
            for (const Piece& p : kPieces)
                if (r.value(1).startsWith(T(175) + QString::number(p.id) + u'\n'))
                    current = p.id;
            if (current)
                cells[current] += r.mid(1);
        }
        for (const Piece& p : kPieces) {
            SCOPED_TRACE(p.id);
            const Printed got = module(linesOf(cells[p.id]), p.count, priceDetails);
            EXPECT_EQ(got, f.modules.at(p.id)) << "as the module price window";
        }
        std::optional<double> total;
        for (const QString& l : strings(dump.value(QStringLiteral("paragraphs"))))
            if (const auto v = after(l, T(188)))
                total = v;
        ASSERT_TRUE(total);
        EXPECT_DOUBLE_EQ(*total, f.offerTotal) << "as the offer window";
    }

    // The comparison of the offer (column 2) and its copy (column 3).
    void compare()
    {
        run("mnu_offer_copmare");
        auto* window = child<reports::Gen_report_string4>("Gen_report_string4");
        ASSERT_NE(window, nullptr);
        auto& m = window->model();
        m.TreeView1_NodeCheck(m.tree().find(QStringLiteral("F1%1").arg(kOffer)), true);
        m.TreeView1_NodeCheck(m.tree().find(QStringLiteral("F1%1").arg(kCopy)), true);
        ASSERT_EQ(m.Label1(), QStringLiteral("%1;%2").arg(kOffer).arg(kCopy));
        m.Gen_Comm_MouseDown();
        settle();
        closeChild("Gen_report_string4");
    }
    void checkComparison(const QJsonObject& dump, const Figures& f, const Figures& copy)
    {
        const QJsonArray tables = dump.value(QStringLiteral("tables")).toArray();
        ASSERT_EQ(tables.size(), 1);
        const QJsonArray rows = tables[0].toArray();
        ASSERT_EQ(rows.size(), int(std::size(kPieces)) + 2);
        const QStringList last = strings(rows[rows.size() - 1]);
        for (int col : {2, 3}) {
            const Figures& shown = col == 2 ? f : copy;
            for (const Piece& p : kPieces) {
                SCOPED_TRACE(QStringLiteral("column %1, module %2").arg(col).arg(p.id).toStdString());
                const QStringList r = strings(rows[p.id]);
                EXPECT_EQ(module(linesOf({r.value(col)}), p.count, false), shown.modules.at(p.id));
            }
            std::optional<double> total;
            for (const QString& l : linesOf({last.value(col)}))
                if (const auto v = after(l, T(188)))
                    total = v;
            ASSERT_TRUE(total) << col;
            EXPECT_DOUBLE_EQ(*total, shown.offerTotal) << col;
        }
    }

    // Modules_Price: each block's last total is the piece; its charge rows add
    // up to the module's extra money, its group rows to its sum row, and its
    // lines (groups, charges, correction) to the piece. Price: the total row,
    // and the lines above it (the group rows, the modules' extra money, the
    // offer's charges and the correction) add up to it.
    void checkWorkbook(const QJsonObject& dump, const Figures& f)
    {
        auto sheet = [&](const char* name) {
            for (const QJsonValue& s : dump.value(QStringLiteral("sheets")).toArray())
                if (s.toObject().value(QStringLiteral("name")).toString() == QLatin1String(name))
                    return s.toObject().value(QStringLiteral("cells")).toObject();
            return QJsonObject();
        };
        auto cell = [](const QJsonObject& cells, char column, int row) {
            return cells.value(QString(QLatin1Char(column)) + QString::number(row)).toObject().value(QStringLiteral("v"));
        };
        const QJsonObject prices = sheet("Modules_Price");
        ASSERT_FALSE(prices.isEmpty());
        struct Block {
            double groups = 0, sum = 0, charges = 0, correction = 0, last = 0;
        };
        std::map<int32_t, Block> blocks;
        int32_t block = 0;
        bool afterSum = false;
        for (int r = 1; r <= 400; ++r) {
            const QString a = cell(prices, 'A', r).toString();
            const QJsonValue amount = cell(prices, 'F', r);
            for (const Piece& p : kPieces)
                if (a == T(146) + u' ' + QString::number(p.id)) {
                    block = p.id;
                    afterSum = false;
                }
            if (!block)
                continue;
            Block& b = blocks[block];
            if (a == T(257)) {
                afterSum = true;
                b.sum = b.last = amount.toDouble();
            } else if (a == T(142)) {
                b.last = amount.toDouble();
            } else if (a == T(343)) {
                b.correction = amount.toDouble();
            } else if (amount.isDouble()) {
                (afterSum ? b.charges : b.groups) += amount.toDouble();
            }
        }
        for (const Piece& p : kPieces) {
            SCOPED_TRACE(p.id);
            const Block& b = blocks[p.id];
            EXPECT_DOUBLE_EQ(b.last, f.modules.at(p.id).piece);
            EXPECT_TRUE(cents(b.charges, f.extraMoney.at(p.id))) << b.charges;
            EXPECT_TRUE(withinACent(b.groups, b.sum)) << b.groups << " against the sum row " << b.sum;
            EXPECT_TRUE(withinACent(b.groups + b.charges + b.correction, b.last))
                << b.groups << " + " << b.charges << " + " << b.correction << " against " << b.last;
        }
        const QJsonObject offer = sheet("Price");
        double groups = 0;
        for (int r = 5; r <= 14; ++r)
            groups += cell(offer, 'F', r).toDouble();
        ASSERT_EQ(cell(offer, 'A', 15).toString(), T(257));
        EXPECT_TRUE(withinACent(groups, cell(offer, 'F', 15).toDouble()))
            << groups << " against the sum row " << cell(offer, 'F', 15).toDouble();
        ASSERT_EQ(cell(offer, 'A', 17).toString(), T(330));
        double lines = cell(offer, 'F', 15).toDouble() + cell(offer, 'F', 17).toDouble();
        std::optional<double> total;
        for (int r = 18; r <= 30 && !total; ++r) {
            if (cell(offer, 'A', r).toString() == T(142))
                total = cell(offer, 'F', r).toDouble();
            else
                lines += cell(offer, 'F', r).toDouble();
        }
        ASSERT_TRUE(total);
        EXPECT_DOUBLE_EQ(*total, f.offerTotal);
        EXPECT_TRUE(withinACent(lines, *total)) << lines << " against the total " << *total;
    }
};

TEST_P(MoneyFiguresRead, EveryWindowAndDocumentPrintsOneFigureBeforeAndAfterARateChange)
{
    ASSERT_NO_FATAL_FAILURE(buildOffer());
    ASSERT_TRUE(program->moduleStorage().openModule(kOffer, 1));
    settle();
    ASSERT_NO_FATAL_FAILURE(shapedScheme());
    ASSERT_NO_FATAL_FAILURE(changeProfit());
    ASSERT_NO_FATAL_FAILURE(offerCharges());
    ASSERT_NO_FATAL_FAILURE(copyOffer());
    EXPECT_TRUE(logged().filter(QStringLiteral("Error")).isEmpty()) << logged().join(u'\n').toStdString();

    // Modules 1 and 4 have a shaped glass, module 4's arched frame shaped
    // profile length; both have a sill, a net and a blind.
    auto variables = [this](int32_t modul) {
        return program->state()
            .OffersDb
            ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                     {kOffer, modul})
            .toString();
    };
    for (int32_t shaped : {1, 4}) {
        SCOPED_TRACE(shaped);
        const QString v = variables(shaped);
        EXPECT_EQ(common::ValNum(common::VarGet(QStringLiteral("Modul_N_GLiR"), v)), 1);
        EXPECT_GT(common::ValNum(common::VarGet(QStringLiteral("Modul_M2_GLiR"), v)), 0);
        for (const char* addOn : {"Modul_N_Sill", "Modul_N_Mosquito", "Modul_N_Blinds"})
            EXPECT_GT(common::ValNum(common::VarGet(QLatin1String(addOn), v)), 0) << addOn;
    }
    EXPECT_GT(common::ValNum(common::VarGet(QStringLiteral("Modul_LiR"), variables(4))), 0);

    // Module 3's fixed glass and its blind are smaller than the 0.5 m2 their
    // catalogue bills at least: both count at it.
    const QString small = program->state()
                              .OffersDb
                              ->scalar(QStringLiteral("SELECT Variables FROM Modul_propertis WHERE Offerta_id = ? AND "
                                                      "Modul_id = 3"),
                                       {kOffer})
                              .toString();
    EXPECT_EQ(common::ValNum(common::VarGet(QStringLiteral("Modul_M2_GL"), small)), 0.5);
    EXPECT_EQ(common::ValNum(common::VarGet(QStringLiteral("Modul_M2_Blinds"), small)), 0.5);
    const Figures before = read();
    // -1.5 USD of module 3 at 0.92.
    EXPECT_DOUBLE_EQ(before.extraMoney.at(3), -1.38);

    // A rate changed in Admin > Money: the stored offer keeps the figures it
    // was stored with, in every window and document.
    ASSERT_NO_FATAL_FAILURE(usdAt("0.95"));
    const Figures changed = read();
    EXPECT_EQ(changed, before);

    // An OK that stores a module brings today's rate into it, unedited.
    ASSERT_NO_FATAL_FAILURE(okUnedited(3));
    EXPECT_DOUBLE_EQ(stored("SELECT Add_money FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?", 3), -1.42);

    // Offert > Price > price again: today's rate in every stored amount.
    ASSERT_TRUE(program->moduleStorage().openModule(kOffer, 1));
    settle();
    auto* offer = offerWindow();
    ASSERT_NE(offer, nullptr);
    click(offer->Gen_Price_Command());
    closeChild("Propertis_Offerta_Form");
    // The copy is not repriced: it keeps the figures it was stored with.
    const Figures repriced = read(&before);
    EXPECT_DOUBLE_EQ(repriced.extraMoney.at(3), -1.42);
    EXPECT_DOUBLE_EQ(repriced.extraMoney.at(2), vb::Round(-7.5 * 0.5113 + 10 * 0.95, 2));
    EXPECT_DOUBLE_EQ(repriced.offerExtraMoney, vb::Round(48.5 + 10 * 0.95 - 12.5 * 0.5113, 2));
    for (int32_t unchanged : {1, 4}) {
        EXPECT_EQ(repriced.modules.at(unchanged), before.modules.at(unchanged)) << unchanged;
        EXPECT_DOUBLE_EQ(repriced.extraMoney.at(unchanged), before.extraMoney.at(unchanged)) << unchanged;
    }
    if (QString::fromLatin1(GetParam().correction) != QLatin1String("-100"))
        EXPECT_NE(repriced.offerTotal, before.offerTotal);
}


// Charges an earlier version stored without their rate: they count at
// today's rate, in every window and document alike, until their module or
// offer is stored again, which fixes it.
class OlderCharges : public MoneyFiguresRead {};

TEST_P(OlderCharges, CountAtTodaysRateInEveryWindowAndDocumentUntilTheirNextStore)
{
    ASSERT_NO_FATAL_FAILURE(buildOffer());
    ASSERT_TRUE(program->moduleStorage().openModule(kOffer, 1));
    settle();
    ASSERT_NO_FATAL_FAILURE(offerCharges());
    // The copy keeps the rates fixed when it was made.
    ASSERT_NO_FATAL_FAILURE(copyOffer());
    auto& offers = *program->state().OffersDb;
    auto rs = offers.openRecordset(QStringLiteral("SELECT idx, variables FROM AddCostsList WHERE offerid = ?"),
                                   db::RecordsetType::Snapshot, {kOffer});
    std::vector<std::pair<QVariant, QString>> rows;
    for (; !rs->eof(); rs->moveNext())
        rows.emplace_back(rs->value(0), common::VarRemove(QStringLiteral("MoneyRelation"), rs->value(1).toString()));
    rs.reset();
    ASSERT_FALSE(rows.empty());
    for (const auto& [idx, variables] : rows)
        offers.execute(QStringLiteral("UPDATE AddCostsList SET variables = ? WHERE idx = ?"), {variables, idx});
    const char* module3 = "SELECT Add_money FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?";

    const Figures before = read();
    EXPECT_DOUBLE_EQ(before.extraMoney.at(3), -1.38);

    // USD at 0.95: -1.5 USD is -1.42 everywhere, the stored -1.38 waits for
    // the next store.
    ASSERT_NO_FATAL_FAILURE(usdAt("0.95"));
    const Figures changed = read(&before, false);
    EXPECT_DOUBLE_EQ(changed.extraMoney.at(3), -1.42);
    EXPECT_DOUBLE_EQ(changed.extraMoney.at(2), vb::Round(-7.5 * 0.5113 + 10 * 0.95, 2));
    EXPECT_DOUBLE_EQ(changed.offerExtraMoney, vb::Round(48.5 + 10 * 0.95 - 12.5 * 0.5113, 2));
    EXPECT_NE(changed.modules.at(3), before.modules.at(3));
    EXPECT_EQ(changed.modules.at(1), before.modules.at(1)) << "no charge in another currency";
    EXPECT_DOUBLE_EQ(stored(module3, 3), -1.38);

    // An unedited OK of Module > Price stores module 3 at today's rate and
    // fixes it there: USD at 0.97 moves module 2, not module 3.
    ASSERT_NO_FATAL_FAILURE(okUnedited(3));
    EXPECT_DOUBLE_EQ(stored(module3, 3), -1.42);
    ASSERT_NO_FATAL_FAILURE(usdAt("0.97"));
    const Figures later = read(&before, false);
    EXPECT_EQ(later.modules.at(3), changed.modules.at(3));
    EXPECT_DOUBLE_EQ(later.extraMoney.at(2), vb::Round(-7.5 * 0.5113 + 10 * 0.97, 2));

    // Offert > Order with the automatic export stores the open module (4)
    // and the offer at today's rate; its production-line file Offers_all
    // lists every charge in the base currency, a module's lines adding up to
    // the extra money every window and document shows after the order, the
    // offer's to the offer's.
    auto& st = program->state();
    st.AutomaticExportMode = 1;
    run("Generate2");
    auto* order = child<reports::Gen_report_string2>("Gen_report_string2");
    ASSERT_NE(order, nullptr);
    QTreeWidgetItem* offer = nullptr;
    for (int i = 0; i < order->TreeView1()->topLevelItemCount(); ++i)
        if (order->TreeView1()->topLevelItem(i)->text(0).startsWith(QString::number(kOffer) + QStringLiteral(" - ")))
            offer = order->TreeView1()->topLevelItem(i);
    ASSERT_NE(offer, nullptr);
    offer->setCheckState(0, Qt::Checked);
    dialogs.queueMsgBox(ui::vbYes);
    Q_EMIT order->Gen_Comm()->pressed();
    settle();
    ASSERT_EQ(order->lastRun().status, reports::ProductionOrderRun::Status::Done) << logged().join(u'\n').toStdString();
    closeChild("Gen_report_string2");
    closeChild("Optima_l_Form");
    const Figures ordered = read(&before, false);
    EXPECT_DOUBLE_EQ(ordered.offerExtraMoney, vb::Round(48.5 + 10 * 0.97 - 12.5 * 0.5113, 2));
    EXPECT_EQ(ordered.extraMoney, later.extraMoney) << "a module's charges moved by the order";
    const QDir all(QDir(st.ProgramFolder).filePath(QStringLiteral("Export/Offers_all")));
    const QStringList files = all.entryList({QStringLiteral("*.csv")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << all.path().toStdString();
    QFile file(all.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::map<int32_t, double> lines;  // 0: the offer's own
    int charges = 0;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const QStringList f = line.split(u';');
        if (line.startsWith(u'#') || f.size() != 6 || f[3] == QStringLiteral("Earnest"))
            continue;
        EXPECT_EQ(f[0].toInt(), kOffer) << line.toStdString();
        lines[f[1].toInt()] += common::ValNum(f[5]);
        ++charges;
    }
    EXPECT_EQ(charges, 9);
    for (const Piece& p : kPieces)
        EXPECT_TRUE(cents(lines[p.id], ordered.extraMoney.at(p.id))) << p.id << ": " << lines[p.id];
    EXPECT_TRUE(cents(lines[0], ordered.offerExtraMoney)) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Comma, OlderCharges, ::testing::Values(Case{u',', "-5.5"}));

INSTANTIATE_TEST_SUITE_P(LocalesAndCorrections, MoneyFiguresRead,
                         ::testing::Values(Case{u',', "-5.5"}, Case{u'.', "3"}, Case{u',', "-100"},
                                           Case{u',', "-5.5", true}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.separator == u',' ? "Comma" : "Point") +
                                    (i.param.correction[0] == '-' ? "Minus" : "Plus") +
                                    QString::fromLatin1(i.param.correction).remove(u'-').remove(u'.').toStdString() +
                                    (i.param.shapedScheme ? "Shaped" : "");
                         });

}  // namespace vx::shell::test
