/*
 * Holds the state of the module price window and does its work on a module record, leaving a
 * widget only fields to show and clicks to pass on. Form_Load copies the offer's scheme, reads the
 * charge rows, then fills three grids, the price line, the hand values and the dates; a step run
 * through runStep that throws is logged and the next one still runs. Quantities (m_vars) must be
 * ready before the scheme is evaluated, and the price line reads what that evaluation left in
 * m_scheme and m_tpmOk. Charge rows are text cells in addRows whose sum goes to Add_money and from
 * there into the price. OK writes the boxes into the record, stores charges and module in one
 * transaction, and restores the record and reloads if that fails.
 */
#include "pricing/window/modul_price_model.h"

#include "model/charge_money.h"
#include "model/offer_money.h"

#include "model/module_marks.h"
#include "model/module_quantities.h"
#include "common/offer_record.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "drawing/new_module.h"
#include "model/module_record.h"
#include "platform/db/changed_columns.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "formula/formula.h"
#include "formula/price_scheme.h"

#include <QRegularExpression>
#include <stdexcept>

namespace vx::pricing {

QString priceCellText(double value, int decimals)
{
    return vb::Str(vb::Round(value, decimals));
}

namespace {

// A typed number with either separator and an optional sign.
bool isNumberText(const QString& text)
{
    // Accepts "12", "12,5", "12.", ".5" and " -3 "; refuses empty text, "1 000", "1e3" and
    // "1.2.3". Being static, the pattern is compiled once.
    static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return re.match(text).hasMatch();
}

// The picture of a dimension style: 1 and 2 their own, 3 for none; 0 for
// a value the buttons do not know (the button keeps its picture).
int dimensionPicture(int style)
{
    switch (style) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    default: return 0;
    }
}

// Clears results only. The rest of the category, Tax among it, is input for the next evaluation
// and stays.
void zeroResults(Price_Scheme_Category& c)
{
    c.MatVal = c.LabourVal = c.MontVal = c.ProfitVal = c.Total = 0;
    c.OwnMatVal = c.OwnLabourVal = c.OwnMontVal = c.OwnProfitVal = c.OwnTotal = 0;
}

// The offer's scheme as the window works on it: its formulas, no results
// of an earlier evaluation.
Price_Scheme freshCopy(const Price_Scheme* scheme)
{
    // Without an offer scheme a default one is used, so the evaluation and the tax labels need no
    // null test. The copy also keeps the window's results out of the offer's own scheme.
    Price_Scheme s = scheme ? *scheme : Price_Scheme{};
    // The list must name each category that fillPrices sums; one left out would carry results of
    // an earlier evaluation into the window's totals.
    for (Price_Scheme_Category* c : {&s.Const, &s.Glaz, &s.Hardware, &s.Mosq, &s.Blind, &s.Sill})
        zeroResults(*c);
    return s;
}

// A stored start date: d.m.yyyy (a time or other text after it allowed) or
// yyyy-mm-dd; invalid when neither reads.
QDate readStartDate(const QString& stored)
{
    // Only the text before the first space counts: "5.3.2024 10:15" is read as "5.3.2024".
    const QString t = stored.trimmed().section(QLatin1Char(' '), 0, 0);
    if (t.contains(QLatin1Char('-'))) {
        const QStringList p = t.split(QLatin1Char('-'));
        if (p.size() == 3) {
            bool y = false, m = false, d = false;
            // left(2) drops a time joined to the day, so "2024-03-05T10:15" gives day 5. Three
            // readable numbers that form no real date, as in 2024-02-31, give an invalid QDate,
            // which the caller has to test for.
            const QDate date(p[0].toInt(&y), p[1].toInt(&m), p[2].left(2).toInt(&d));
            if (y && m && d)
                return date;
        }
        // Text with a dash is not tried in the dotted form afterwards.
        return {};
    }
    const QStringList p = t.split(QLatin1Char('.'));
    if (p.size() < 3)
        return {};
    bool d = false, m = false, y = false;
    // left(4) cuts whatever directly follows the year, so "5.3.2024y" still reads as 2024. Parts
    // beyond the third are ignored.
    const int day = p[0].toInt(&d), month = p[1].toInt(&m), year = p[2].left(4).toInt(&y);
    if (!d || !m || !y)
        return {};
    return QDate(year, month, day);
}

// The column order is a contract: readAddCosts copies the values by position into cells that are
// then addressed by the Col constants, and kFields in CommandSaveAdd_Click lists fields 1 to 10 in
// this same order. A column added or moved here has to follow in both places.
const QString kRowsQuery = QStringLiteral(
    "SELECT idx, offerid, modulid, id, name, comment, Price, money, del_flag, variables, bType "
    "FROM AddCostsList WHERE offerid = ? AND modulid = ? ORDER BY idx");

// Null and empty text both become an empty cell, so the grid can no longer tell them apart. That
// is one reason CommandSaveAdd_Click leaves unchanged cells unwritten.
QString cellOf(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return vb::Str(v.toDouble());
    return v.toString();
}

}  // namespace

// The grid sizes must cover the rows the fill methods write by fixed number: up to row 43 of 46 in
// the offer grid, up to row 12 of 13 in the price grid and up to row 8 of 28 in the thermal grid.
ModulPriceModel::ModulPriceModel(ModulPriceServices services)
    : m_s(std::move(services)),
      m_offerInfo(std::make_unique<PriceGrid>(46, 6, readOnlyColour())),
      m_prices(std::make_unique<PriceGrid>(13, 7, readOnlyColour())),
      m_addInfo(std::make_unique<PriceGrid>(28, 6, readOnlyColour()))
{
    // The picker needs a value from the start, because fillDates leaves it alone while Check2 is
    // off.
    DTPicker1 = m_s.today ? m_s.today() : QDate::currentDate();
}

ModulPriceModel::~ModulPriceModel() = default;

// Without a langText service every label comes out empty instead of failing.
QString ModulPriceModel::text(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kWindowName), n) : QString();
}

QStringList ModulPriceModel::kindIds() const
{
    QStringList ids;
    for (const Kind& k : m_kinds)
        ids << k.fields.value(0);
    return ids;
}

void ModulPriceModel::logError(const QString& procedure, const QString& description)
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error ") + QLatin1String(kWindowName) + QStringLiteral("  ") + procedure +
                    QStringLiteral(" - ") + description,
                0);
}

// Runs one step of a load in isolation, so that one bad value costs one part of the window and not
// the rest. What the step wrote before it threw stays written. The log entry names Form_Load for
// other callers too, such as refreshFigures.
void ModulPriceModel::runStep(const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Form_Load"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logError(QStringLiteral("Form_Load"), QStringLiteral("unknown failure"));
    }
}

// ---------------------------------------------------------------------------
// The load.

void ModulPriceModel::Form_Load()
{
    // State and record are required and dereferenced untested, unlike the callbacks and databases,
    // which may be absent and are tested before use.
    common::ProgramState& st = *m_s.state;
    model::ModuleRecord& rec = *m_s.record;
    // Step 1 (fonts) is the widget's.
    runStep([&] { m_scheme = freshCopy(m_s.scheme); });
    // -1 stands for open and 0 for closed; closeWindow and Form_Unload set the 0, and
    // CommandOK_HotPrem_Click tests for -1 after an OK.
    runStep([&] { ModulPriceFormOpen = -1; });
    SetFormLanguage();
    // Comes before the steps that show the record's figures, so that they show what this call
    // leaves there. A locked module is not priced again; only takeQuantities is called for it.
    runStep([&] {
        if (!rec.locked() && m_s.Calc_Modul_price)
            m_s.Calc_Modul_price();
        else if (rec.locked() && m_s.takeQuantities)
            m_s.takeQuantities();
    });
    runStep([&] {
        Label1_0 = text(24) + QStringLiteral(": ") + QString::number(st.CurOfferId) + QStringLiteral("        ") +
                   text(25) + QStringLiteral(": ") + QString::number(st.CurModulId);
    });
    runStep([&] {
        Offerta_id = QString::number(st.CurOfferId);
        Modul_id = QString::number(st.CurModulId);
    });
    runStep([&] { Countidade = QString::number(rec.Modul_Count); });
    runStep([&] { comment = rec.comment; });
    // Showing the lock is no click: the request stays as the user left it.
    runStep([&] { Check1 = rec.lock_flag != 0; });
    // The list has two items, so 0 and 1 are choices and -1 is the empty one. For any other value,
    // say 2, both fields become -1 before the throw, which runStep turns into a log entry. As long
    // as the two fields are equal, storeAndSave leaves the record's value alone, so that 2
    // survives an OK.
    runStep([&] {
        if (rec.Modul_Robot < -1 || rec.Modul_Robot > 1) {
            CheckRobot = m_robotShown = -1;
            throw std::runtime_error("Invalid property value (robot list index " +
                                     std::to_string(rec.Modul_Robot) + ")");
        }
        CheckRobot = m_robotShown = rec.Modul_Robot;
    });
    runStep([&] { CheckRobotVisible = st.AutomaticExportMode == 1; });
    runStep([&] { GridClicked = false; });
    // Must precede Form_initF and fillFigures: it loads the charge currencies with which both work
    // out the extra money.
    runStep([&] { readAddCosts(); });
    // The sum this puts into Add_money holds only until fillFigures replaces it with the extra
    // money of the stored charges.
    runStep([&] { Form_initF(); });
    // Set before fillFigures, whose rows and discount label print the currency.
    runStep([&] { CurrencyText = st.CurrencyText; });
    fillFigures();
    runStep([&] { SSTab1 = SSTab2 = 0; });
    runStep([&] { fillHandValues(); });
    runStep([&] { fillDates(); });
    // Taken last, when every box has its loaded value; taken earlier, the loading itself would
    // look like an edit.
    keepGiven();
    m_offerInfo->refresh();
    m_prices->refresh();
    m_addInfo->refresh();
}

// The order inside matters. Add_money and the quantities come first, then fillPrices evaluates the
// scheme, then priceLine uses both, and errorMark follows because it may replace the price just
// written. With keepExtraMoney the sum already in Add_money is left and goes into the price.
void ModulPriceModel::fillFigures(bool keepExtraMoney)
{
    const common::ProgramState& st = *m_s.state;
    const model::ModuleRecord& rec = *m_s.record;
    fillPriceRows();
    fillQuantityRows();
    fillThermal();
    // The extra money as the documents and the offer window count it: a
    // charge whose rate was never stored with it counts at today's, not at
    // the figure stored beside it, until the module is stored again.
    runStep([&] {
        if (keepExtraMoney)
            return;
        // The charges are read from the database and not from addRows, so rows typed but not
        // stored have no part in this figure.
        const model::Charges charges =
            m_s.offersDb ? model::readCharges(*m_s.offersDb, st.CurOfferId, st.CurModulId, m_currencies)
                         : model::Charges{};
        Add_money = vb::Str(model::extraMoney(charges, rec.Add_money));
    });
    // Every load writes the discount label, so another module's stays not.
    runStep([&] {
        Label_additional = rec.price_correction != 0
                               ? text(26) + QLatin1Char(' ') + priceCellText(rec.price_correction) +
                                     QLatin1Char(' ') + CurrencyText
                               : QString();
    });
    // fillPrices evaluates the scheme over these quantities; left out, it would price with those
    // of the previous fill.
    runStep([&] { m_vars = model::moduleQuantities(rec); });
    fillPrices();
    runStep([&] { LabelCreated = text(38) + QStringLiteral(": ") + rec.crdate; });
    runStep([&] { LabelModified = text(39) + QStringLiteral(": ") + rec.moddate; });
    runStep([&] { TextOfferPriceCorrec = vb::Str(m_s.offer ? m_s.offer->Offerta_PriceCorrPr : 0); });
    runStep([&] { priceLine(); });
    runStep([&] { errorMark(); });
    runStep([&] {
        // A style the buttons do not know gives 0, and the picture from before stays.
        if (int p = dimensionPicture(rec.Offer_Dimensions))
            DimOfferPicture = p;
        if (int p = dimensionPicture(rec.Scheme_Dimensions))
            DimSchemPicture = p;
    });
    runStep([&] { layoutColumns(); });
}

// Unlike Form_Load it reads no charge rows and does not touch m_given, the count, the comment, the
// hand values or the dates, so typed text there still counts as an edit afterwards.
void ModulPriceModel::refreshFigures()
{
    // The save that ends in this priced the module already.
    runStep([&] { m_scheme = freshCopy(m_s.scheme); });
    SetPriceTab();
    runStep([&] { CurrencyText = m_s.state->CurrencyText; });
    // Cost rows typed and not stored keep their sum in the price.
    fillFigures(addRowsToStore() != m_given.rows);
    m_offerInfo->refresh();
    m_prices->refresh();
    m_addInfo->refresh();
}

// Builds caption, tool tips and control captions from numbered texts. A throw ends the routine
// quietly, so the captions not reached keep their earlier text.
void ModulPriceModel::SetFormLanguage()
{
    try {
        const common::ProgramState& st = *m_s.state;
        caption = text(24) + QLatin1Char(' ') + QString::number(st.CurOfferId) + QStringLiteral("     ") + text(25) +
                  QLatin1Char(' ') + QString::number(st.CurModulId);
        CheckRobotItems = {text(97), text(96)};
        // Emptied first, so that tips from an earlier load vanish once ShowTooltips is off.
        toolTips.clear();
        if (st.ShowTooltips) {
            // The two check boxes have their captions in labels beside them.
            toolTips.insert(QStringLiteral("Check1"), text(37));
            toolTips.insert(QStringLiteral("Check2"), text(122));
            toolTips.insert(QStringLiteral("Add_money"), text(9));
            toolTips.insert(QStringLiteral("comment"), text(10));
            toolTips.insert(QStringLiteral("DimOffer"), text(34));
            toolTips.insert(QStringLiteral("DimSchem"), text(35));
            toolTips.insert(QStringLiteral("Comimport2"), text(94));
            toolTips.insert(QStringLiteral("Command2"), text(95));
        }
        static const std::pair<const char*, int> table[] = {
            {"Label10", 37}, {"Label1(1)", 23}, {"Label1(0)", 24}, {"Label_Price", 30}, {"SSTab2/0", 9},
            {"SSTab2/1", 106}, {"Frame1", 31}, {"Label2", 32}, {"Label4", 9}, {"Label5(1)", 33},
            {"SSTab1/1", 83}, {"LabelOfferPriceCorrec", 105}, {"CommandOK_HotPrem", 118},
            {"Check_koefHotPremDog_HandFlag", 114}, {"Check_koefHotPremGlass_HandFlag", 115},
            {"Label_koefHotPremGlassHold_HandFlag", 116}, {"Command_SettingKooefHotPremHand", 117},
            {"Label12", 122}, {"Label13", 123}, {"Label24", 124}};
        for (const auto& [control, n] : table)
            captions.insert(QString::fromLatin1(control), text(n));
        const QString name = m_s.scheme ? m_s.scheme->Name : QString();
        captions.insert(QStringLiteral("SSTab1/0"), name.isEmpty() ? text(70) : text(70) + QStringLiteral(" - ") + name);
    } catch (...) {
        // The caption routine ignores what fails.
    }
}

// Rewrites the one caption that contains the scheme's name, for use after a save or refresh
// without running all of SetFormLanguage.
void ModulPriceModel::SetPriceTab()
{
    captions.insert(QStringLiteral("SSTab1/0"),
                    text(70) + QStringLiteral(" - ") + (m_s.scheme ? m_s.scheme->Name : QString()));
}

// ---------------------------------------------------------------------------
// GridOfferInfo: prices by category (rows 0 to 12) and quantities (13 to 43).

void ModulPriceModel::fillPriceRows()
{
    const model::ModuleRecord& r = *m_s.record;
    PriceGrid& g = *m_offerInfo;
    runStep([&] { g.clear(); });
    runStep([&] {
        g.setText(0, 0, text(93));
        g.setText(0, 1, text(85));
        g.setText(0, 2, text(66));
        g.setText(0, 3, text(84));
        for (int c = 0; c <= 4; ++c)
            g.setBack(0, c, headerColour());
    });
    // The position in this table is the grid row: eleven entries fill rows 1 to 11, and row 12 is
    // the separator. Another entry would land on the separator and calls for moving all the fixed
    // row numbers below it.
    const struct {
        int label;
        double price, scrap;
    } rows[] = {
        {22, r.Base_profiles_price, r.Base_profiles_brack},
        {20, r.Gl_packed_price, r.Gl_packed_brack},
        {125, r.Modul_Gl_packedOP_price, r.Modul_Gl_packedOP_brack},
        {21, r.Accessories_price, r.Accessories_brack},
        {40, r.Modul_Hardware_price, r.Modul_Hardware_brack},
        {65, r.Modul_Blinds_price, r.Modul_Blinds_brack},
        {102, r.Modul_BlindsOP_price, r.Modul_BlindsOP_brack},
        {73, r.Modul_Mosquito_price, r.Modul_Mosquito_brack},
        {126, r.Modul_MosquitoOP_price, r.Modul_MosquitoOP_brack},
        {100, r.Modul_Sill_price, r.Modul_Sill_brack},
        {127, r.Modul_SillOP_price, r.Modul_SillOP_brack},
    };
    int row = 0;
    for (const auto& x : rows) {
        // Counted outside the step, so a row that fails stays blank and does not shift the ones
        // after it.
        ++row;
        runStep([&] {
            g.setText(row, 0, text(x.label));
            g.setText(row, 1, priceCellText(x.price));
            g.setText(row, 2, priceCellText(x.scrap));
            g.setText(row, 3, priceCellText(x.price + x.scrap));
            g.setText(row, 4, CurrencyText);
        });
    }
    runStep([&] {
        g.setRowHeight(12, 25);
        for (int c = 0; c <= 4; ++c)
            g.setBack(12, c, separatorColour());
    });
}

void ModulPriceModel::fillQuantityRows()
{
    const model::ModuleRecord& r = *m_s.record;
    PriceGrid& g = *m_offerInfo;
    // Writes a heading row in columns 1 to 3; a text number of 0 leaves that column empty, as
    // header(16, 88, 0, 57) does with column 2.
    auto header = [&](int row, int c1, int c2, int c3) {
        runStep([&] {
            if (c1)
                g.setText(row, 1, text(c1));
            if (c2)
                g.setText(row, 2, text(c2));
            if (c3)
                g.setText(row, 3, text(c3));
            for (int c = 0; c <= 4; ++c)
                g.setBack(row, c, headerColour());
        });
    };
    header(13, 86, 87, 84);
    runStep([&] {
        g.setText(14, 0, text(57));
        g.setText(14, 1, priceCellText(r.m2_fix, 3));
        g.setText(14, 2, priceCellText(r.m2_open, 3));
        g.setText(14, 3, priceCellText(r.m2_fix + r.m2_open, 3));
        g.setText(14, 4, QStringLiteral(" m2"));
    });
    runStep([&] {
        g.setRowHeight(15, 25);
        for (int c = 0; c <= 4; ++c)
            g.setBack(15, c, separatorColour());
    });
    header(16, 88, 0, 57);
    const Qt::Alignment leftCentre = Qt::AlignLeft | Qt::AlignVCenter;
    // Ten entries for rows 17 to 26: row starts at the heading's 16 and is raised before each
    // write. Count and measure share a line, with the unit of the measure in column 4.
    const struct {
        int label;
        double count, measure;
        const char* unit;
    } pairs[] = {
        {20, r.Modul_N_GL, r.Modul_M2_GL, "m2"},
        {125, r.Modul_N_OPGL, r.Modul_M2_OPGL, "m2"},
        {104, r.Modul_N_GLiR, r.Modul_M2_GLiR, "m2"},
        {128, r.Modul_N_OPGLiR, r.Modul_M2_OPGLiR, "m2"},
        {65, r.Modul_N_Blinds, r.Modul_M2_Blinds, "m2"},
        {102, r.Modul_N_OPBlinds, r.Modul_M2_OPBlinds, "m2"},
        {73, r.Modul_N_Mosquito, r.Modul_M2_Mosquito, "m2"},
        {126, r.Modul_N_OPMosquito, r.Modul_M2_OPMosquito, "m2"},
        {100, r.Modul_N_Sill, r.Modul_Lt_Sill, "m"},
        {127, r.Modul_N_OPSill, r.Modul_Lt_OPSill, "m"},
    };
    int row = 16;
    for (const auto& x : pairs) {
        ++row;
        runStep([&] {
            g.setText(row, 0, text(x.label));
            g.setText(row, 1, priceCellText(x.count));
            g.setText(row, 2, QStringLiteral("n"));
            g.setAlign(row, 2, leftCentre);
            g.setText(row, 3, priceCellText(x.measure));
            g.setText(row, 4, QString::fromLatin1(x.unit));
        });
    }
    // Goes on from the same row counter, so these seventeen entries take rows 27 to 43. Their unit
    // stands in column 2, since there is one value and no second measure. The number of decimals
    // is given per entry because the coefficient needs three.
    const struct {
        int label;
        double value;
        const char* unit;
        int decimals;
    } singles[] = {
        {91, r.Modul_Beams, "n", 2},          {90, r.Modul_frames_C, "n", 2},
        {89, r.Modul_frames_W, "n", 2},       {101, r.Modul_Wings_Hardware, "n", 2},
        {92, r.Nuts, "n", 2},                 {12, r.l, "m", 2},
        {119, r.Modul_L_Frame, "m", 2},       {120, r.Modul_L_Wing, "m", 2},
        {121, r.Modul_L_Beam, "m", 2},        {103, r.Modul_LiR, "m", 2},
        {99, r.Modul_Mont_Len, "m", 2},       {106, r.Modul_KoefHotPriemAll, "W/m2K", 3},
        {129, r.Modul_L_SLM, "m", 2},         {130, r.Modul_L_Frame_SLM, "m", 2},
        {131, r.Modul_L_Wing_SLM, "m", 2},    {132, r.Modul_L_Beam_SLM, "m", 2},
        {133, r.Modul_L_FlyBeam_SLM, "m", 2},
    };
    for (const auto& x : singles) {
        ++row;
        runStep([&] {
            g.setText(row, 0, text(x.label));
            g.setText(row, 1, priceCellText(x.value, x.decimals));
            g.setText(row, 2, QString::fromLatin1(x.unit));
            g.setAlign(row, 2, leftCentre);
        });
    }
}

void ModulPriceModel::fillThermal()
{
    const model::ModuleRecord& r = *m_s.record;
    PriceGrid& g = *m_addInfo;
    runStep([&] { g.clear(); });
    const double af = r.Modul_koefHotPrem_M2_Dograma, ag = r.Modul_koefHotPrem_M2_GL_Vizi;
    // Shares are worked out only when both areas are non-zero, which also keeps 0 / 0 out. With 1
    // and 3 m2 the rows show 25 and 75; with 1 and 0 both show "0".
    const bool shares = af != 0 && ag != 0;
    const struct {
        QString label;
        QString value;
        const char* unit;
    } rows[] = {
        {text(106), priceCellText(r.Modul_KoefHotPriemAll, 3), "W/m2K"},
        {text(111), priceCellText(af), "m2"},
        {text(112), priceCellText(ag), "m2"},
        {text(111) + QStringLiteral(" (%)"), shares ? priceCellText(af * 100 / (af + ag)) : QStringLiteral("0"), "%"},
        {text(112) + QStringLiteral(" (%)"), shares ? priceCellText(ag * 100 / (ag + af)) : QStringLiteral("0"), "%"},
        {text(113), priceCellText(r.Modul_koefHotPrem_L_GL_Dista), "m"},
        {text(108), priceCellText(r.Modul_koefHotPremDog), "W/m2K"},
        {text(109), priceCellText(r.Modul_koefHotPremGlass), "W/m2K"},
        {text(110), priceCellText(r.Modul_koefHotPremGlassHold), "W/mK"},
    };
    int row = 0;
    for (const auto& x : rows) {
        runStep([&] {
            g.setText(row, 0, x.label);
            g.setText(row, 1, x.value);
            g.setText(row, 2, QString::fromLatin1(x.unit));
            g.setAlign(row, 2, Qt::AlignLeft | Qt::AlignVCenter);
        });
        ++row;
    }
    runStep([&] {
        g.setBold(0, 0, true);
        g.setBold(0, 1, true);
    });
}

// ---------------------------------------------------------------------------
// GridPrices: the offer's scheme over the module.

void ModulPriceModel::priceScheme()
{
    // The evaluation leaves its results inside m_scheme, where fillPrices and priceLine pick them
    // up. m_tpmOk is set before the test for a log, so the price line is right even when nobody
    // listens to the messages.
    const CalcTpMResult r = Calc_TpM(m_scheme, m_vars, vb::decimalSeparator());
    m_tpmOk = r.ok;
    if (!m_s.log)
        return;
    // A word the formula language does not know drops its category from
    // the price: the user must be told, as the offer's price sheet tells.
    logFormulaMessages(r.messages, m_s.langText, [this](const QString& text, int code) { m_s.log(text, code); });
    if (!r.ok)
        m_s.log(r.error, 0);
}

// Evaluates the scheme first, then writes heading, ten category rows, separator and total. Running
// the evaluation as its own step lets the grid be drawn even if it throws.
void ModulPriceModel::fillPrices()
{
    runStep([&] { priceScheme(); });
    PriceGrid& g = *m_prices;
    runStep([&] {
        g.clear();
        for (int row = 0; row < g.rowCount(); ++row)
            g.setRowHeight(row, 263);
    });
    runStep([&] {
        const int heads[] = {69, 60, 81, 61, 84};
        for (int c = 1; c <= 5; ++c)
            g.setText(0, c, text(heads[c - 1]));
        for (int c = 0; c <= 6; ++c)
            g.setBack(0, c, headerColour());
    });
    auto taxLabel = [this](int n, double tax) -> QString {
        return text(n) + QStringLiteral(" - ") + vb::Str(tax) + QStringLiteral("% ") + text(98);
    };
    // One scheme category can feed two rows: own picks its Own results in place of the plain ones.
    struct Row {
        QString label;
        const Price_Scheme_Category* group;
        bool own;
    };
    // Ten rows for grid rows 1 to 10; row 11 is the separator and row 12 the total. The glass,
    // mosquito, blind and sill groups appear twice, plain and own, and no result is counted twice
    // because the two rows read different fields.
    const Row rows[] = {
        {taxLabel(82, m_scheme.Const.Tax), &m_scheme.Const, false},
        {taxLabel(20, m_scheme.Glaz.Tax), &m_scheme.Glaz, false},
        {text(125), &m_scheme.Glaz, true},
        {taxLabel(40, m_scheme.Hardware.Tax), &m_scheme.Hardware, false},
        {taxLabel(73, m_scheme.Mosq.Tax), &m_scheme.Mosq, false},
        {text(126), &m_scheme.Mosq, true},
        {taxLabel(65, m_scheme.Blind.Tax), &m_scheme.Blind, false},
        {text(102), &m_scheme.Blind, true},
        {text(100), &m_scheme.Sill, false},
        {text(127), &m_scheme.Sill, true},
    };
    double sums[5] = {0, 0, 0, 0, 0};
    int row = 0;
    for (const Row& x : rows) {
        ++row;
        const Price_Scheme_Category& c = *x.group;
        const double v[5] = {x.own ? c.OwnMatVal : c.MatVal, x.own ? c.OwnLabourVal : c.LabourVal,
                             x.own ? c.OwnMontVal : c.MontVal, x.own ? c.OwnProfitVal : c.ProfitVal,
                             x.own ? c.OwnTotal : c.Total};
        // Adds the unrounded values, outside the step, so the total is complete even if a row
        // could not be written. It can differ from the sum of the cells shown: three rows of 0.004
        // each show 0, while their total of 0.012 shows 0.01.
        for (int k = 0; k < 5; ++k)
            sums[k] += v[k];
        runStep([&] {
            g.setText(row, 0, x.label);
            for (int k = 0; k < 5; ++k)
                g.setText(row, k + 1, priceCellText(v[k]));
            g.setText(row, 6, CurrencyText);
        });
    }
    runStep([&] {
        g.setRowHeight(11, 25);
        for (int c = 0; c <= 6; ++c)
            g.setBack(11, c, separatorColour());
    });
    runStep([&] {
        g.setText(12, 0, text(84));
        for (int k = 0; k < 5; ++k)
            g.setText(12, k + 1, priceCellText(sums[k]));
        g.setText(12, 6, CurrencyText);
        for (int c = 0; c <= 5; ++c)
            g.setBold(12, c, true);
    });
}

// Sets column widths from sample strings and gives column 0 what remains. Without a textWidth
// service each character counts 150: the price grid's samples have 36 characters and the unit
// column 3, so 39 * 150 = 5850 are used and column 0 gets the grid width less 5850 and a further
// 100.
void ModulPriceModel::layoutColumns()
{
    auto w = [this](const char* sample) -> int {
        const QString s = QString::fromLatin1(sample);
        return m_s.textWidth ? m_s.textWidth(s) : int(s.size()) * 150;
    };
    const Qt::Alignment rightCentre = Qt::AlignRight | Qt::AlignVCenter;
    // Each statement on its own: a failing one is skipped without a message.
    auto quietly = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    // unitCol is the narrow column for the unit, or -1 for none, as in the thermal grid, whose
    // units stand in an ordinary column. reserve is width kept free besides the columns.
    auto layout = [&](PriceGrid& g, int width, std::initializer_list<std::pair<int, const char*>> values,
                      int unitCol, int reserve) {
        int used = 0;
        for (const auto& [col, sample] : values) {
            quietly([&] {
                g.setColWidth(col, w(sample));
                g.setColAlign(col, rightCentre);
                // Added last, so a column whose width could not be set takes nothing away from
                // column 0.
                used += w(sample);
            });
        }
        if (unitCol >= 0)
            quietly([&] {
                g.setColWidth(unitCol, w("www"));
                used += w("www");
            });
        // The limit at 0 keeps a narrow grid from asking for a negative width.
        quietly([&] { g.setColWidth(0, std::max(0, width - used - reserve - 100)); });
    };
    layout(*m_offerInfo, gridOfferInfoWidth,
           {{1, "wwwwwwwwww"}, {2, "wwwwwwwwww"}, {3, "wwwwwwwwww"}}, 4, w("ww"));
    layout(*m_prices, gridPricesWidth,
           {{1, "wwwwwwww"}, {2, "wwwwwww"}, {3, "wwwwwww"}, {4, "wwwwwww"}, {5, "wwwwwww"}}, 6, 0);
    layout(*m_addInfo, gridModulAddInfoWidth, {{1, "wwwwwwwwww"}, {2, "wwwwww"}}, -1, w("ww"));
}

// ---------------------------------------------------------------------------
// Price line and error mark.

void ModulPriceModel::priceLine()
{
    // Relies on priceScheme having run and on Add_money being current. The piece is priced with an
    // empty list of charges and the amount from Add_money, so the price contains exactly the extra
    // money the box shows, whether stored or still only typed.
    const double p = m_s.offer ? m_s.offer->Offerta_PriceCorrPr : 0;
    if (!m_tpmOk) {
        // No price from a scheme that did not evaluate.
        TextOfferPriceCorrecSum = QStringLiteral("0");
        Price = QStringLiteral("0 ");
        PriceBack = errorColour();
        return;
    }
    // One piece as every document and the offer window print it; the
    // correction is what it adds to the piece, so the two add up.
    const model::ModuleMoney m =
        model::moduleMoney(m_scheme, model::Charges{}, common::ValNum(Add_money), 1, p);
    // At 0 percent the correction is a plain "0" and is not taken from the calculation.
    TextOfferPriceCorrecSum = p != 0 ? priceCellText(m.correction) : QStringLiteral("0");
    Price = priceCellText(m.piece);
    PriceBack = readOnlyColour();
}

// Replaces the price with 0 on the error colour if the module is marked. It only ever sets the
// refusal and does not lift one, so a caller first writes the normal price or background and then
// calls this.
void ModulPriceModel::errorMark()
{
    const common::ProgramState& st = *m_s.state;
    if (!m_s.offersDb)
        return;
    // Marks that cannot be read refuse the price as a mark does.
    const QString marked = catalogue::isErrorsRefusal(catalogue::Get_IsErrors(*m_s.offersDb, st.CurOfferId, st.CurModulId));
    if (marked.isEmpty())
        return;
    Price = QStringLiteral("0 ");
    PriceBack = errorColour();
    if (m_s.log) {
        const QString mainText =
            m_s.langText ? m_s.langText(QStringLiteral("Main_form"), 145) : QString();
        m_s.log(mainText + QString::number(st.CurOfferId) + QLatin1Char('(') + marked + QStringLiteral("); "), 5003);
    }
}

// ---------------------------------------------------------------------------
// Lock, other module, unload.

void ModulPriceModel::Check1_Click(bool ticked)
{
    // The tick is passed on as a request through lockRequest, while the record's own flag is set
    // to 0 whichever way the box went. Ticking therefore does not lock the record by itself.
    Check1 = ticked;
    if (m_s.lockRequest)
        *m_s.lockRequest = ticked ? 1 : 0;
    m_s.record->lock_flag = 0;
}

// Changes only what is displayed; the current offer and module in the program state stay.
// OK_Command_Click notices the difference in the two numbers and closes without storing, so a
// preview cannot overwrite the current module.
void ModulPriceModel::showOtherModule(int32_t offerId, int32_t modulId, const QString& count,
                                      const QString& commentText, const QString& addMoney, const QString& price)
{
    Offerta_id = QString::number(offerId);
    Modul_id = QString::number(modulId);
    Countidade = count;
    comment = commentText;
    Add_money = addMoney;
    Price = price;
    // Moved along with the boxes, so that the previewed count and comment do not count as
    // something typed.
    m_given.count = Countidade;
    m_given.comment = comment;
}

// Remembers the boxes as shown, for telling later whether something was typed. The charge rows are
// kept in the form addRowsToStore gives, so blank spare rows make no difference; refreshFigures
// compares against them.
void ModulPriceModel::keepGiven()
{
    m_given.count = Countidade;
    m_given.comment = comment;
    m_given.dogHand = Text_koefHotPremDog_Hand;
    m_given.glassHand = Text_koefHotPremGlass_Hand;
    m_given.glassHoldHand = Text_koefHotPremGlassHold_Hand;
    m_given.period = Text3;
    m_given.robot = CheckRobot;
    m_given.start = DTPicker1;
    m_given.rows = addRowsToStore();
}

void ModulPriceModel::Form_Unload() { ModulPriceFormOpen = 0; }

// The flag goes to 0 before unload runs, so code reached from there already finds the window
// closed.
void ModulPriceModel::closeWindow()
{
    ModulPriceFormOpen = 0;
    if (m_s.unload)
        m_s.unload();
}

// ---------------------------------------------------------------------------
// OK.

std::optional<int16_t> ModulPriceModel::countForOk()
{
    // Read once, with either separator: a count is whole, as a module's
    // sizes are, so a fraction is refused rather than rounded or cut.
    const std::optional<int32_t> count = drawing::wholeNumberAtLeastOne(common::ValNum(Countidade));
    // The upper limit is that of the 16-bit count in the record: 32767 passes and 32768 is
    // refused. Without it the cast below would turn 40000 into -25536.
    if (!count || *count > 32767) {
        if (m_s.message)
            m_s.message(text(134) + QStringLiteral(" (") + Countidade + QLatin1Char(')'));
        return std::nullopt;
    }
    return int16_t(*count);
}

// Returns true when the module was stored and also when the window was merely closed; false means
// that it stays open because something was refused or failed. The tests run from "nothing to
// store" through refusals to the save, so no message about a count or a kind appears for a module
// that would not be stored anyway.
bool ModulPriceModel::OK_Command_Click()
{
    bool done = false;
    common::ProgramState& st = *m_s.state;
    model::ModuleRecord& rec = *m_s.record;
    st.CurAction = common::makeCurAction(QStringLiteral("PropertiesModuleOK"));
    m_countRefused = false;
    try {
        // A count of 0 (or no number) is stored as 1, and the user is told.
        const bool countTakenAsOne = common::ValNum(Countidade) == 0;
        if (countTakenAsOne)
            Countidade = QStringLiteral("1");
        // Read back from the displayed numbers and not from the state, because showOtherModule may
        // have put another module there.
        const double offerNo = vb::Val(Offerta_id), modulNo = vb::Val(Modul_id);
        if (rec.locked() || modulNo != st.CurModulId || offerNo != st.CurOfferId) {
            closeWindow();
            done = true;
        } else if (!(offerNo > 0) || modulNo == 0 || st.CurModulId == 0) {
            closeWindow();
            done = true;
        } else if (const std::optional<int16_t> count = countForOk(); !count) {
            // Tells a refused count apart from the other cases that return false.
            m_countRefused = true;
        } else if (const int row = kindlessRow(); row >= 0) {
            // Its amount would be dropped without a word: the kind is asked
            // for first, in the row's own kind box.
            if (m_s.message)
                m_s.message(text(142));
            // Opens the kind box on the very row that lacks its kind.
            MSFlexGrid1_Click(row, ColKind);
        } else {
            done = storeAndSave(*count);
            PriceBack = readOnlyColour();
            errorMark();
            if (done && countTakenAsOne && m_s.message)
                m_s.message(text(141));
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("OK_Command_Click"), QString::fromLocal8Bit(e.what()));
    }
    // Stands after the try block, so the action is cleared after a logged failure as well.
    st.CurAction.clear();
    return done;
}

bool ModulPriceModel::storeAndSave(int16_t count)
{
    model::ModuleRecord& rec = *m_s.record;
    // The whole record is copied because the steps below change it piece by piece before it is
    // known whether the save succeeds. The lock request is kept for the same reason.
    const model::ModuleRecord before = rec;
    const int16_t lockBefore = m_s.lockRequest ? *m_s.lockRequest : 0;
    bool stored = false;
    QString reason;  // why the save failed, when it failed here
    {
        // The additional costs and the module save commit together.
        std::optional<db::Transaction> t;
        try {
            if (!m_s.offersDb)
                throw std::runtime_error("the offers database is not open");
            // CommandSaveAdd_Click opens and commits a transaction of its own inside this one, so
            // its rows stand only if this outer one is committed. The enclosing block ends before
            // Form_Load below, which must read the rows with this transaction already over.
            t.emplace(m_s.offersDb->transaction());
            // Charges stored as they were give the extra money as stored.
            if (CommandSaveAdd_Click())
                rec.Add_money = common::ValNum(Add_money);
            else
                Add_money = vb::Str(rec.Add_money);
            // A stored date that could not be read is shown as today. It is overwritten only if
            // the user picked a date, since otherwise an OK would replace the stored text with a
            // day nobody chose.
            if (Check2 && (!m_dateUnread || m_dateTouched))
                rec.Modul_StartMakeDate = DTPicker1.toString(QStringLiteral("dd.MM.yyyy"));
            // A proposed period left as shown waits for the module to be stored (below).
            const bool periodProposed = m_proposedPeriod && Text3 == *m_proposedPeriod;
            // Text that differs from the proposal is the user's own and is stored at once. The
            // comparison is by text: with 10 proposed, typing 10 again still counts as the
            // proposal.
            if (!periodProposed)
                rec.Modul_MakePeriod = Text3;
            rec.comment = comment;
            rec.Modul_Count = count;
            // The setting keeps the user's last choice, which a module shown
            // and confirmed as it is does not change; nor does the module
            // take the empty choice shown for a value the list has not.
            if (CheckRobot != m_robotShown) {
                if (m_s.saveStatusSetting)
                    m_s.saveStatusSetting(QStringLiteral("Module Robot"), CheckRobot);
                rec.Modul_Robot = int16_t(CheckRobot);
            }
            // An OK that stores the module stores the period it shows, so that
            // the window, the module and its documents agree; an OK that would
            // store nothing else writes no proposal either.
            if (periodProposed && !(m_s.saveWritesNothing && m_s.saveWritesNothing()))
                rec.Modul_MakePeriod = Text3;
            // Priced again after the record has taken the boxes, since quantities, scheme results
            // and price line each build on the one before. Doing this ahead of the save lets the
            // save run with the window's price already current.
            m_scheme = freshCopy(m_s.scheme);
            m_vars = model::moduleQuantities(rec);
            priceScheme();
            priceLine();
            if (m_s.Modul_propertis_save)
                m_s.Modul_propertis_save();
            SetPriceTab();
            // A missing saveModule service counts as a failed save: nothing is committed and the
            // record is restored below.
            stored = m_s.saveModule && m_s.saveModule();
            if (stored)
                t->commit();
        } catch (const std::exception& e) {
            reason = QString::fromLocal8Bit(e.what());
            logError(QStringLiteral("OK_Command_Click"), reason);
        }
    }
    if (stored)
        return true;
    // Nothing of this OK stays: the record as it was, the stored rows shown again.
    rec = before;
    if (m_s.lockRequest)
        *m_s.lockRequest = lockBefore;
    // A save that failed here says why; the module save tells its own reason.
    if (m_s.message)
        m_s.message(reason.isEmpty() ? text(135) : text(135) + QStringLiteral("\r\n\r\n") + reason);
    // Comes after the record and the lock request are back, because it fills the boxes from them.
    // What was typed is replaced by the stored values.
    Form_Load();
    return false;
}

// ---------------------------------------------------------------------------
// Thermal tab.

void ModulPriceModel::fillHandValues()
{
    // Only the value 1 counts as a set flag. The two enabled states follow the flags, so a hand
    // value can be typed only while its box is ticked.
    const model::ModuleRecord& r = *m_s.record;
    Text_koefHotPremDog_Hand = vb::Str(r.Modul_koefHotPremDog_Hand);
    Text_koefHotPremGlass_Hand = vb::Str(r.Modul_koefHotPremGlass_Hand);
    Text_koefHotPremGlassHold_Hand = vb::Str(r.Modul_koefHotPremGlassHold_Hand);
    Check_koefHotPremDog_HandFlag = r.Modul_koefHotPremDog_HandFlag == 1;
    Check_koefHotPremGlass_HandFlag = r.Modul_koefHotPremGlass_HandFlag == 1;
    frameKtPVisible = false;
    dogHandEnabled = Check_koefHotPremDog_HandFlag;
    glassHandEnabled = Check_koefHotPremGlass_HandFlag;
}

// Changes the window alone; the record takes the flag and the value in CommandOK_HotPrem_Click.
void ModulPriceModel::Check_koefHotPremDog_HandFlag_Click(bool ticked)
{
    Check_koefHotPremDog_HandFlag = ticked;
    dogHandEnabled = ticked;
}

void ModulPriceModel::Check_koefHotPremGlass_HandFlag_Click(bool ticked)
{
    Check_koefHotPremGlass_HandFlag = ticked;
    glassHandEnabled = ticked;
}

void ModulPriceModel::CommandOK_HotPrem_Click()
{
    try {
        // All three texts are checked before the first is stored, so a bad third value does not
        // leave the record with two new ones. A value is checked even while its box is not ticked.
        for (const QString* t : {&Text_koefHotPremDog_Hand, &Text_koefHotPremGlass_Hand, &Text_koefHotPremGlassHold_Hand}) {
            if (!isNumberText(*t)) {
                if (m_s.message)
                    m_s.message(text(136) + QLatin1Char(' ') + *t);
                return;
            }
        }
        // The record is filled before OK runs, since OK saves the record and knows nothing of
        // these boxes.
        model::ModuleRecord& r = *m_s.record;
        r.Modul_koefHotPremDog_Hand = common::ValNum(Text_koefHotPremDog_Hand);
        r.Modul_koefHotPremGlass_Hand = common::ValNum(Text_koefHotPremGlass_Hand);
        r.Modul_koefHotPremGlassHold_Hand = common::ValNum(Text_koefHotPremGlassHold_Hand);
        r.Modul_koefHotPremDog_HandFlag = Check_koefHotPremDog_HandFlag ? 1 : 0;
        r.Modul_koefHotPremGlass_HandFlag = Check_koefHotPremGlass_HandFlag ? 1 : 0;
        // OK also returns true when it only closed the window, hence the second test. The tab is
        // chosen again because a Form_Load during the save sets both tabs to 0.
        if (OK_Command_Click() && ModulPriceFormOpen == -1)
            SSTab2 = 1;
    } catch (const std::exception& e) {
        logError(QStringLiteral("CommandOK_HotPrem_Click"), QString::fromLocal8Bit(e.what()));
    }
}

// ---------------------------------------------------------------------------
// Dates and dimension switches.

void ModulPriceModel::DimOffer_Click()
{
    model::ModuleRecord& r = *m_s.record;
    const int p = dimensionPicture(r.Offer_Dimensions);
    if (!p)
        return;  // a value the button does not know stays
    // Steps through 0, 1, 2 and back to 0, which shows pictures 3, 1, 2 and 3 again. The state
    // gets the same value, so record and program agree.
    r.Offer_Dimensions = int16_t((r.Offer_Dimensions + 1) % 3);
    m_s.state->Dims.OfferDimensions = r.Offer_Dimensions;
    DimOfferPicture = dimensionPicture(r.Offer_Dimensions);
}

void ModulPriceModel::DimSchem_Click()
{
    model::ModuleRecord& r = *m_s.record;
    // A style outside 0 to 2 leaves the record, the state and the picture as they are; the others
    // step as in DimOffer_Click.
    if (!dimensionPicture(r.Scheme_Dimensions))
        return;
    r.Scheme_Dimensions = int16_t((r.Scheme_Dimensions + 1) % 3);
    m_s.state->Dims.SchemeDimensions = r.Scheme_Dimensions;
    DimSchemPicture = dimensionPicture(r.Scheme_Dimensions);
}

// Shared by the user's click and the load, so both enable the date controls and write the setting
// in the same way.
void ModulPriceModel::applyCheck2(bool ticked)
{
    Check2 = ticked;
    datesEnabled = ticked;
    if (m_s.saveStatusSetting)
        m_s.saveStatusSetting(QStringLiteral("ShowMakeDates"), ticked ? 1 : 0);
}

void ModulPriceModel::Check2_Click(bool ticked) { applyCheck2(ticked); }

// For dates the user picks. m_dateTouched is what allows storeAndSave to replace an unreadable
// stored date, so fillDates assigns DTPicker1 directly and does not come through here. An invalid
// date changes nothing and does not count as picked.
void ModulPriceModel::setPickerDate(const QDate& d)
{
    if (!d.isValid())
        return;
    DTPicker1 = d;
    m_dateTouched = true;
}

void ModulPriceModel::fillDates()
{
    const model::ModuleRecord& r = *m_s.record;
    // Both marks belong to the module shown and start afresh with each load; a leftover
    // m_dateTouched would let today's date replace the next module's unreadable one.
    m_dateUnread = false;
    m_dateTouched = false;
    const QVariant setting =
        m_s.getStatusSetting ? m_s.getStatusSetting(QStringLiteral("ShowMakeDates"), 0) : QVariant(0);
    const bool ticked = vb::Round(common::ValNum(setting)) == 1;
    if (ticked != Check2)
        applyCheck2(ticked);  // its click behaviour runs, as with the former box
    datesEnabled = Check2;
    if (Check2) {
        const QDate today = m_s.today ? m_s.today() : QDate::currentDate();
        if (r.Modul_StartMakeDate.trimmed().isEmpty()) {
            DTPicker1 = today;
        } else {
            const QDate d = readStartDate(r.Modul_StartMakeDate);
            if (d.isValid()) {
                DTPicker1 = d;
            } else {
                // Shown as today, kept as stored until the user picks a date.
                DTPicker1 = today;
                m_dateUnread = true;
                if (m_s.log)
                    m_s.log(text(139) + QLatin1Char(' ') + r.Modul_StartMakeDate, 5000);
            }
        }
    }
    // A stored period clears the proposal, so storeAndSave treats it as the module's own. With
    // none stored, the MakePeriod setting, 10 by default, is shown and remembered as proposed, to
    // tell an untouched box from a typed one.
    if (!r.Modul_MakePeriod.isEmpty()) {
        Text3 = r.Modul_MakePeriod;
        m_proposedPeriod.reset();
    } else {
        const QVariant period =
            m_s.getStatusSetting ? m_s.getStatusSetting(QStringLiteral("MakePeriod"), 10) : QVariant(10);
        Text3 = vb::Str(common::ValNum(period));
        m_proposedPeriod = Text3;
    }
}

// ---------------------------------------------------------------------------
// Additional costs.

void ModulPriceModel::readAddCosts()
{
    const common::ProgramState& st = *m_s.state;
    QList<QStringList> rows;
    if (m_s.offersDb) {
        auto rs = m_s.offersDb->openRecordset(kRowsQuery, db::RecordsetType::Snapshot, {st.CurOfferId, st.CurModulId});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList cells;
            for (int k = 0; k < kAddCostColumns; ++k)
                cells << cellOf(rs->value(k));
            rows << cells;
        }
    }
    resetAddCostGrid(rows);
    // These cells as read, keyed by idx, are the baseline CommandSaveAdd_Click compares with to
    // find which rows and cells changed. addRows starts out equal and is then edited.
    m_loadedRows.clear();
    for (const QStringList& cells : std::as_const(rows))
        m_loadedRows.insert(qint64(common::ValNum(cells[ColIdx])), cells);
    m_kinds.clear();
    // Starts with the base currency alone, which remains in force if the configuration database is
    // not open; otherwise the loaded list replaces it below.
    m_currencies = model::ChargeCurrencies(st.CurrencyText);
    // Each load may warn again, once for each currency.
    m_warnedCurrencies.clear();
    if (m_s.configDb) {
        auto rs = m_s.configDb->openRecordset(
            QStringLiteral("SELECT id, name, comment, Price, money, del_flag, variables, bType FROM AddCosts1 ORDER BY idx"),
            db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            // The fields keep the order of the query: 0 id, 1 name, 2 comment, 3 price, 4 money, 5
            // del_flag, 6 variables, 7 bType. chooseKind copies them by these numbers.
            Kind k;
            for (int i = 0; i < 8; ++i)
                k.fields << cellOf(rs->value(i));
            m_kinds << k;
        }
        m_currencies = model::ChargeCurrencies::load(*m_s.configDb, st.CurrencyText);
    }
}

// addRows and addRowHidden are parallel lists and must keep the same length, so they are replaced
// together. The cursor returns to the kind cell of the first row.
void ModulPriceModel::resetAddCostGrid(const QList<QStringList>& rows)
{
    addRows = rows;
    addRowHidden = QList<bool>(rows.size(), false);
    addRow = 0;
    addCol = ColKind;
}

void ModulPriceModel::Form_initF()
{
    // Fills up to five rows for typing: with three stored rows two blank ones follow, with seven
    // none is added.
    while (addRows.size() < 5)
        appendEmptyRow();
    Combo1Visible = Text1Visible = false;
    CalcAddCosts();
}

// Both parallel lists grow here; a row added to addRows alone would break the lookup of its hidden
// mark.
void ModulPriceModel::appendEmptyRow()
{
    QStringList cells;
    for (int k = 0; k < kAddCostColumns; ++k)
        cells << QString();
    addRows << cells;
    addRowHidden << false;
}

// A row counts towards the sum and is stored only with a kind, an amount other than 0 and no
// deletion mark. A negative amount is valid and lowers the sum.
bool ModulPriceModel::rowValid(int r) const
{
    const QStringList& c = addRows.at(r);
    return !c[ColKind].trimmed().isEmpty() && common::ValNum(c[ColAmount]) != 0 && common::ValNum(c[ColDelFlag]) != 1;
}

double ModulPriceModel::convertedAmount(int r, bool warn)
{
    const QStringList& c = addRows.at(r);
    const double amount = common::ValNum(c[ColAmount]);
    const QString money = c[ColMoney].trimmed();
    // If the currency gives no converted amount, the figure is counted as though it were in the
    // base currency: 50 stays 50. The log is told once per currency and load, since each edit
    // recalculates the sum.
    if (const std::optional<double> converted = model::chargeInBase(amount, money, c[ColVariables], m_currencies))
        return *converted;
    if (warn && !m_warnedCurrencies.contains(money)) {
        m_warnedCurrencies.insert(money);
        if (m_s.log)
            m_s.log(text(140) + QLatin1Char(' ') + c[ColKind] + QStringLiteral(" (") + money + QLatin1Char(')'), 1103);
    }
    return amount;
}

// Sums the rows in the grid, stored or not, which is how typed charges reach Add_money before an
// OK.
void ModulPriceModel::CalcAddCosts()
{
    double sum = 0;
    for (int r = 0; r < addRows.size(); ++r)
        if (rowValid(r))
            sum += convertedAmount(r, true);
    Add_money = priceCellText(sum);
}

// Moves the cursor and shows the one editor that fits the column; any column other than kind or
// amount hides both. A click outside the rows leaves cursor and editors as they were.
void ModulPriceModel::MSFlexGrid1_Click(int row, int col)
{
    GridClicked = true;
    if (row < 0 || row >= addRows.size())
        return;
    addRow = row;
    addCol = col;
    Combo1Visible = col == ColKind;
    Text1Visible = col == ColAmount;
}

// Fills the current row from the catalogue and returns false, with the row unchanged, if the text
// names no known kind.
bool ModulPriceModel::chooseKind(const QString& kindText)
{
    GridClicked = false;
    if (addRow < 0 || addRow >= addRows.size())
        return false;
    const QString wanted = kindText.trimmed();
    const Kind* kind = nullptr;
    // The comparison ignores case and outer spaces, and the first match in catalogue order wins.
    for (const Kind& k : m_kinds)
        if (k.fields.value(0).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            kind = &k;
            break;
        }
    if (!kind) {
        if (m_s.message)
            m_s.message(text(137) + QLatin1Char(' ') + kindText);
        return false;
    }
    const common::ProgramState& st = *m_s.state;
    // ColIdx is left alone on purpose: a stored row given another kind keeps its number and is
    // updated instead of inserted a second time. The reference points into addRows and must not be
    // used after appendEmptyRow, which can move the list's contents.
    QStringList& c = addRows[addRow];
    c[ColKind] = kind->fields[0];
    c[ColOfferId] = QString::number(st.CurOfferId);
    c[ColModulId] = QString::number(st.CurModulId);
    c[ColName] = kind->fields[1];
    c[ColComment] = kind->fields[2];
    const QString price = kind->fields[3];
    // An empty price is no formula, so it brings no message.
    if (isNumberText(price) || price.trimmed().isEmpty()) {
        c[ColAmount] = vb::Str(common::ValNum(price));
    } else {
        // A price formula (S, P) has no amount here: the user types it.
        c[ColAmount] = QStringLiteral("0");
        if (m_s.message)
            m_s.message(text(138) + QLatin1Char(' ') + kind->fields[0]);
    }
    c[ColMoney] = kind->fields[4];
    c[ColDelFlag] = kind->fields[5];
    c[ColVariables] = kind->fields[6];
    c[ColBType] = kind->fields[7];
    // Keeps a blank row below the last used one, so typing can go on without a click on the add
    // button.
    if (addRow == addRows.size() - 1)
        appendEmptyRow();
    // The keyboard flow: the amount of the same row is next.
    Combo1Visible = false;
    addCol = ColAmount;
    Text1Visible = true;
    CalcAddCosts();
    return true;
}

// Leaving the box with nothing typed, or with the kind the row already has, only moves on to the
// amount. Choosing the same kind again would overwrite a typed amount with the catalogue price.
bool ModulPriceModel::kindLeftByTab(const QString& typed)
{
    if (addRow < 0 || addRow >= addRows.size())
        return false;
    const QString wanted = typed.trimmed();
    if (!wanted.isEmpty() && wanted.compare(addRows[addRow][ColKind].trimmed(), Qt::CaseInsensitive) != 0)
        return chooseKind(wanted);
    MSFlexGrid1_Click(addRow, ColAmount);
    return true;
}

// Finds the first visible row with an amount but no kind, or gives -1. rowValid rejects such a
// row, so it would be neither summed nor stored; rows marked as deleted are passed over because
// they are meant to go.
int ModulPriceModel::kindlessRow() const
{
    for (int r = 0; r < addRows.size(); ++r) {
        const QStringList& c = addRows.at(r);
        if (!addRowHidden.value(r) && c[ColKind].trimmed().isEmpty() && common::ValNum(c[ColAmount]) != 0
            && common::ValNum(c[ColDelFlag]) != 1)
            return r;
    }
    return -1;
}

// Takes the finished text of the amount editor into the current row and sums again. The text is
// turned into a number and back, so the cell holds it in the program's own form.
void ModulPriceModel::amountEdited(const QString& typed, bool enter)
{
    if (addRow < 0 || addRow >= addRows.size())
        return;
    addRows[addRow][ColAmount] = vb::Str(common::ValNum(typed));
    // Done before the cursor moves: Enter in row 4 of five rows first adds row 5, which then
    // exists as the next row.
    if (addRow == addRows.size() - 1)
        appendEmptyRow();
    Text1Visible = false;
    // Enter goes on to the kind of the next row with its box open; leaving the cell in another way
    // keeps the cursor where it is.
    if (enter) {
        ++addRow;
        addCol = ColKind;
        Combo1Visible = true;
        GridClicked = true;
    }
    CalcAddCosts();
}

// Rows already stored are included even when deleted or emptied, so that removing one shows up as
// a difference to the loaded state. Unfinished new rows are left out, since they would not be
// stored.
QList<QStringList> ModulPriceModel::addRowsToStore() const
{
    QList<QStringList> rows;
    for (int r = 0; r < addRows.size(); ++r)
        if (common::ValNum(addRows[r][ColIdx]) > 0 || rowValid(r))
            rows << addRows[r];
    return rows;
}

void ModulPriceModel::Comimport2_Click() { appendEmptyRow(); }

// The row is hidden and marked but stays in addRows, because CommandSaveAdd_Click needs its idx to
// delete the stored row. Nothing is removed from the table until then, and a blank row takes its
// place in the grid.
void ModulPriceModel::Command2_Click()
{
    Combo1Visible = Text1Visible = false;
    if (addRow >= 0 && addRow < addRows.size()) {
        addRowHidden[addRow] = true;
        addRows[addRow][ColDelFlag] = QStringLiteral("1");
    }
    appendEmptyRow();
}

// Writes the differences between the grid and the loaded rows, then reads the table again. The
// result tells whether the table changed; storeAndSave keeps the record's stored extra money if it
// did not.
bool ModulPriceModel::CommandSaveAdd_Click()
{
    const common::ProgramState& st = *m_s.state;
    if (!m_s.offersDb)
        throw std::runtime_error("the offers database is not open");
    db::Database& db = *m_s.offersDb;
    // Fields 1 to 10 of AddCostsList by grid column; numbers are stored as
    // numbers, the others as the cell's text.
    static const std::pair<const char*, bool> kFields[] = {
        {"offerid", true}, {"modulid", true},  {"id", false},       {"name", false},      {"comment", false},
        {"Price", true},   {"money", false},   {"del_flag", true},  {"variables", false}, {"bType", true},
    };
    // col - 1 because kFields starts at grid column 1; column 0, idx, is not written.
    auto value = [](const QStringList& c, int col) -> QVariant {
        return kFields[col - 1].second ? QVariant(common::ValNum(c[col])) : QVariant(c[col]);
    };
    auto t = db.transaction();
    bool written = false;
    double total = 0;
    for (int r = 0; r < addRows.size(); ++r) {
        const QStringList& c = addRows[r];
        const double idx = common::ValNum(c[ColIdx]);
        const bool valid = rowValid(r);
        // Counted before the unchanged rows are skipped, since the total covers every valid row
        // and not just those written.
        if (valid)
            total += convertedAmount(r, true);
        // A stored row the grid shows as it was read stays as stored, its
        // exact amount and Null texts included.
        const auto loaded = idx > 0 ? m_loadedRows.constFind(qint64(idx)) : m_loadedRows.constEnd();
        // Rows are compared cell by cell as text. A new row has no idx above 0, gets the end
        // iterator and is never taken as unchanged.
        if (loaded != m_loadedRows.constEnd() && *loaded == c)
            continue;
        // A stored row that was deleted, or whose amount or kind went, leaves
        // the table, so that stored rows and the total agree.
        if (idx > 0 && !valid) {
            // execute stands on the left of the || so that it runs even when written is already
            // true; the other way round, a second deletion would be skipped. Offer and module in
            // the condition keep the deletion within this module.
            written = db.execute(QStringLiteral("DELETE FROM AddCostsList WHERE idx = ? AND offerid = ? AND modulid = ?"),
                                 {qint64(idx), st.CurOfferId, st.CurModulId}) > 0 || written;
            continue;
        }
        // What is left here is a blank or unfinished new row, with nothing in the table to remove.
        if (!valid)
            continue;
        if (loaded != m_loadedRows.constEnd()) {
            // Only the cells that changed are written.
            db::ChangedColumns changed;
            for (int col = ColOfferId; col <= ColBType; ++col)
                changed.set(c[col] != loaded->at(col), kFields[col - 1].first, value(c, col));
            if (changed.isEmpty())
                continue;
            // If the update reaches no row, because the stored one is gone, control falls through
            // and the row is inserted anew, so the amount counted in the total is not lost.
            if (changed.updateRows(db, QStringLiteral("AddCostsList"), QStringLiteral("idx = ?"), {qint64(idx)}) > 0) {
                written = true;
                continue;
            }
        }
        // A new row gets all ten fields and no idx; the number it receives is learned by reading
        // the rows again below.
        db::ChangedColumns row;
        for (int col = ColOfferId; col <= ColBType; ++col)
            row.set(true, kFields[col - 1].first, value(c, col));
        row.insertRow(db, QStringLiteral("AddCostsList"));
        written = true;
    }
    t.commit();
    // Brings the numbers of the inserted rows into the grid and renews the baseline. Without it a
    // second OK would find the same rows still without an idx and insert them again.
    readAddCosts();
    Form_initF();
    // Replaces the sum Form_initF made from the rows just read with the one made from the rows as
    // they were saved.
    Add_money = priceCellText(total);
    return written;
}

}  // namespace vx::pricing
