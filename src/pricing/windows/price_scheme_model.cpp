/*
 * Edits the price schemes of the formuli table. The formulas, profits and taxes of a scheme are
 * packed as keys in one Variables text; showRow unpacks them into the boxes map, under a tab
 * prefix plus item name, and Save packs changed boxes back after checking them. Command1_Click
 * copies the stored row to the current offer, and CommandLoadFromOffer_Click fills the boxes from
 * the offer without saving. The handlers share m_rows and m_current, which reload resets, so a row
 * has to be shown again after each reload.
 */
#include "pricing/windows/price_scheme_model.h"

#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/stored_holds.h"
#include "common/val_num.h"
#include "formula/formula_scaling.h"
#include "platform/db/changed_columns.h"
#include "platform/db/database.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <cmath>

namespace vx::pricing {

namespace {

using vx::common::ValNum;
using vx::common::VarGet;
using vx::common::VarSet;

const QString kSchemeWindow = QString::fromLatin1(PriceSchemeModel::kWindowName);

// The items the consistency test looks at, per tab.
const char* const kTestedItems[] = {"Mat", "Labour", "Mont", "ProfitFormula"};
// The tabs in the order Save tests their boxes: the blinds before the
// mosquito nets, although the window shows the nets' tab first.
constexpr int kCheckOrder[] = {0, 1, 2, 4, 3, 5};

// One line of a tab's legend: the variable name used in formulas, and where its description is
// looked up. PrB with 13 and 66 gets offer text 13 followed directly by offer text 66.
struct LegendEntry {
    const char* name;
    char form;  // 'O' offer window, 'W' this window
    int n;
    int n2;     // a second offer text right after the first (0: none)
    bool indent;
};

// The lists are built on the first call and live until the program ends, so the returned reference
// stays valid. A tab number outside 0 to 4 gives the sill list.
const QList<LegendEntry>& legendEntries(int tab)
{
    static const QList<LegendEntry> construction = {
        {"Pr", 'O', 13, 0, false},     {"PrB", 'O', 13, 66, false},   {"Acc", 'O', 14, 0, false},
        {"AccB", 'O', 14, 66, false},  {"M2", 'O', 57, 0, false},     {"M2f", 'O', 39, 0, true},
        {"M2o", 'O', 40, 0, true},     {"F", 'O', 9, 0, false},       {"FC", 'O', 48, 0, true},
        {"FW", 'O', 49, 0, true},      {"N", 'O', 8, 0, false},       {"BN", 'O', 50, 0, false},
        {"Lt", 'O', 7, 0, false},      {"LTF", 'W', 31, 0, true},     {"LTW", 'W', 32, 0, true},
        {"LTB", 'W', 33, 0, true},     {"LtiR", 'W', 28, 0, false},   {"MontL", 'O', 98, 0, false},
        {"SysLt", 'O', 124, 0, false}, {"SysLtF", 'O', 125, 0, false}, {"SysLtW", 'O', 126, 0, false},
        {"SysLtB", 'O', 127, 0, false}, {"SysLtFlyB", 'O', 128, 0, false},
    };
    static const QList<LegendEntry> hardware = {
        {"HW", 'O', 55, 0, false}, {"HWB", 'O', 55, 66, false}, {"HWN", 'O', 100, 0, false}, {"FW", 'O', 49, 0, false}};
    static const QList<LegendEntry> glazing = {{"G", 'O', 15, 0, false},   {"GB", 'O', 15, 66, false},
                                               {"M2G", 'O', 75, 0, false}, {"GN", 'O', 76, 0, false},
                                               {"M2GiR", 'W', 29, 0, false}, {"GNiR", 'W', 30, 0, false}};
    static const QList<LegendEntry> mosquito = {{"Mos", 'O', 73, 0, false}, {"MosB", 'O', 73, 66, false},
                                                {"MosM2", 'O', 77, 0, false}, {"MosN", 'O', 78, 0, false}};
    static const QList<LegendEntry> blinds = {{"BL", 'O', 65, 0, false}, {"BLB", 'O', 65, 66, false},
                                              {"BlindM2", 'O', 79, 0, false}, {"BlindN", 'O', 80, 0, false}};
    static const QList<LegendEntry> sill = {{"Sill", 'O', 116, 0, false}, {"SillB", 'O', 117, 0, false},
                                            {"SillLt", 'O', 119, 0, false}, {"SillN", 'O', 118, 0, false}};
    switch (tab) {
    case 0: return construction;
    case 1: return hardware;
    case 2: return glazing;
    case 3: return mosquito;
    case 4: return blinds;
    default: return sill;
    }
}

}  // namespace

PriceSchemeModel::PriceSchemeModel(PricingWindowServices services) : m_s(std::move(services))
{
    // Before the first row is shown every tab offers the percentage.
    profitFormulaChosen.fill(false);
    // Creates an empty box for each scheme key. AdditionalAccess is left out because it is a
    // number kept in its own field, additionalAccess. Command_new_Click clears whatever entries
    // this map holds.
    for (const QString& key : formuliVariableKeys())
        if (key != QLatin1String("AdditionalAccess"))
            boxes.insert(key, QString());
}

QString PriceSchemeModel::text(int n) const { return m_s.text(kSchemeWindow, n); }
QString PriceSchemeModel::offerText(int n) const { return m_s.text(QStringLiteral("Propertis_Offerta_Form"), n); }

void PriceSchemeModel::fail(const QString& label, const QString& description)
{
    m_s.logMessage(QStringLiteral("Error  ") + kSchemeWindow + label + description, 0);
}

bool PriceSchemeModel::refuse(const QString& message, const QString& focusBox, int tab)
{
    // focusBox may be a reference to focus itself, as in the name checks of Save; the assignment
    // below is then harmless.
    m_s.logMessage(message, 0);
    focus = focusBox;
    selectFocusText = true;
    // A tab of 0 or more is brought to the front so that the refused box is visible; a negative
    // one leaves the current tab.
    if (tab >= 0)
        currentTab = tab;
    return false;
}

void PriceSchemeModel::reload()
{
    // The rows go before the first possible throw, so after an error no row is current. The boxes
    // keep their contents.
    m_rows.clear();
    m_current = -1;
    vx::common::ProgramState& st = *m_s.state;
    if (!st.ConfigDb)
        throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
    // The order of the columns must match the r.at() positions used to build each Row.
    const auto rows = readRows(*st.ConfigDb, QStringLiteral("SELECT formula_name, Formula, Formula_comment, del_flag, "
                                                            "Variables FROM formuli ORDER BY rowid"));
    for (const QVariantList& r : rows)
        m_rows.append(Row{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toBool(),
                          r.at(4).toString()});
}

void PriceSchemeModel::Form_Load()
{
    currentTab = 0;
    IsNewScheme = false;
    try {
        reload();
        // With an empty table no row is shown and the boxes stay as they are.
        if (!m_rows.isEmpty())
            showRow(0);
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Form_Load - "), e.message());
    }
}

void PriceSchemeModel::showRow(int i)
{
    if (i < 0 || i >= m_rows.size())
        return;
    m_current = i;
    const Row& r = m_rows.at(i);
    nameBox = r.name;
    formulaBox = r.formula;
    commentBox = r.comment;
    for (int tab = 0; tab < 6; ++tab) {
        const QString p = categoryPrefix(kTabs[size_t(tab)]);
        // The key is the tab's prefix plus the item, the same key that Save writes, so both sides
        // must build it in the same way.
        for (const QString& item : schemeItems())
            boxes[p + item] = VarGet(p + item, r.variables);
        // Runs after the boxes of the tab are filled, because it looks at the formula and then
        // clears one of the two profit boxes. A row with a profit formula shows that formula; one
        // with a blank formula shows the percentage.
        chooseProfitFormula(tab, !boxes.value(p + QLatin1String("ProfitFormula")).trimmed().isEmpty());
    }
    deleteMark = r.deleteMark;
    additionalAccess = additionalAccessOf(r.variables);
}

// Profit is given either as a percentage or as a formula. Choosing one clears the box of the
// other, so its text is lost when the user switches.
void PriceSchemeModel::chooseProfitFormula(int tab, bool formula)
{
    if (tab < 0 || tab >= 6)
        return;
    profitFormulaChosen[size_t(tab)] = formula;
    const QString p = categoryPrefix(kTabs[size_t(tab)]);
    boxes[p + (formula ? QLatin1String("Profit") : QLatin1String("ProfitFormula"))].clear();
}

void PriceSchemeModel::Command_new_Click()
{
    focus = QString::fromLatin1(kNameBox);
    // Without the right the boxes are left alone and the shown scheme stays editable.
    if (m_s.state->Rights.AddFormula == 0) {
        m_s.logMessage(text(12), 0);
        return;
    }
    IsNewScheme = true;
    nameBox.clear();
    formulaBox.clear();
    commentBox.clear();
    // Only the values are emptied; the keys stay, so the map keeps one entry per box.
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
        it.value().clear();
}

void PriceSchemeModel::Check1_Click() { focus = QString::fromLatin1(kNameBox); }

// Passes a formula that is blank or grows in proportion to the module. M2*10 does so, while
// M2*10+5 does not, because the 5 stays the same for any size.
bool PriceSchemeModel::Check_Formula_Consistensia(QString& formula, QChar sep, FormulaMessages* messages)
{
    if (formula.trimmed().isEmpty())
        return true;
    const FormulaScaling r = formulaScaling(formula, sep, ScaledQuantities::Module);
    // Messages are added to the caller's list, not put in its place, so the caller must start with
    // an empty list to get those of one formula.
    if (messages)
        *messages += r.messages;
    // A word the evaluator cannot read counts as nothing in both runs, so
    // PR*X would pass; what it reports fails the formula.
    return r.messages.isEmpty() && r.verdict == FormulaScaling::Proportional;
}

// Tests four formulas on each of the six tabs and stops at the first that fails, so one refusal is
// logged and focus and tab point at that formula. A false result means that refuse has already
// reported it.
bool PriceSchemeModel::CheckAllFormulas()
{
    // The boxes hold what the user typed, so they are read with the system's separator.
    const QChar sep = vx::vb::decimalSeparator();
    const LangTextFunction langText = [this](const QString& form, int n) { return m_s.text(form, n); };
    for (int tab : kCheckOrder) {
        const QString p = categoryPrefix(kTabs[size_t(tab)]);
        for (const char* item : kTestedItems) {
            const QString key = p + QLatin1String(item);
            // A copy is tested, so the check cannot alter the box even though it takes the formula
            // by reference.
            QString formula = boxes.value(key);
            FormulaMessages found;
            if (Check_Formula_Consistensia(formula, sep, &found))
                continue;
            // The refusal names what the evaluator found, else that the
            // formula does not grow with the module.
            return refuse(found.isEmpty() ? text(25) + QStringLiteral(" - ") + formula
                                          : formulaRefusalText(found, formula, langText),
                          key, tab);
        }
    }
    return true;
}

// All checks run before anything is written: the right, the name, the formulas, the numbers, then
// the clash of names. A refusal leaves the boxes as typed, and true means that the row is stored.
bool PriceSchemeModel::Command_Save_Click()
{
    focus = QString::fromLatin1(kNameBox);
    selectFocusText = false;
    vx::common::ProgramState& st = *m_s.state;
    if (st.Rights.ChangeFormula == 0) {
        m_s.logMessage(text(13), 0);
        return false;
    }
    // Trimming serves only this test; the name itself is compared and stored with its blanks.
    if (nameBox.trimmed().isEmpty())
        return refuse(text(41), focus);
    if (!CheckAllFormulas())
        return false;
    for (int tab : kCheckOrder) {
        const QString p = categoryPrefix(kTabs[size_t(tab)]);
        // Blank profit and tax boxes are allowed; other text must read as a number.
        for (const char* item : {"Profit", "Tax"}) {
            const QString key = p + QLatin1String(item);
            const QString v = boxes.value(key);
            if (!v.trimmed().isEmpty() && !isNumberText(v))
                return refuse(text(43) + v, key, tab);
        }
        const QString tax = boxes.value(p + QLatin1String("Tax"));
        // The limit itself is refused: -100 fails and -99 passes.
        if (!tax.trimmed().isEmpty() && ValNum(tax) <= -100)
            return refuse(text(44), p + QLatin1String("Tax"), tab);
    }
    // The row: a new one, the shown one (also when only the letter case of
    // its name changed), or a new one for a name typed over the shown one.
    const Row* shown = m_current >= 0 && m_current < m_rows.size() ? &m_rows.at(m_current) : nullptr;
    // With Standard shown, typing STANDARD updates that row, while typing Standard 2 adds a new
    // row and leaves Standard as it was.
    const bool edit = !IsNewScheme && shown && shown->name.compare(nameBox, Qt::CaseInsensitive) == 0;
    // In an edit the row is not compared with itself. After New every row is compared, so reusing
    // the name of the shown scheme is refused too.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (edit && i == m_current)
            continue;
        if (m_rows.at(i).name.compare(nameBox, Qt::CaseInsensitive) == 0)
            return refuse(text(42) + nameBox, focus);
    }
    // A new row holds every key; a shown one changes the keys whose boxes
    // differ from what it stores, so that an unedited Save adds no empty
    // key and leaves every byte as it was.
    QString variables = edit ? shown->variables : QString();
    // Parsed once from the stored text, so each key is compared with the old state while variables
    // is being rewritten below.
    const vx::common::VarLookup stored = vx::common::VarTable(edit ? shown->variables : QString());
    const QStringList& keys = formuliVariableKeys();
    for (const QString& key : keys) {
        if (key == QLatin1String("AdditionalAccess"))
            continue;
        const QString box = boxes.value(key);
        // An empty box over a key the row lacks adds nothing. Profit and tax
        // are numbers (checked above) and compare as numbers: a tax shown
        // again from the offer as 20 holds a stored 20,0; formulas are texts.
        const std::optional<QString> was = vx::common::VarFind(stored, key);
        // ProfitFormula does not end in Profit, so formulas are never compared as numbers. A blank
        // number box is compared as text, which keeps a cleared tax apart from a stored 0.
        const bool number = (key.endsWith(QLatin1String("Profit")) || key.endsWith(QLatin1String("Tax")))
                            && !box.trimmed().isEmpty();
        const QVariant value = number ? QVariant(ValNum(box)) : QVariant(box);
        // A key the row has is written when the box no longer holds its value; a key it lacks is
        // written only when the box has text. VarSet returns the new text, so the result must go
        // back into variables for the next key.
        if (!edit || !(was ? vx::common::storedKeyHolds(was, value) : box.isEmpty()))
            variables = VarSet(key, box, variables);
    }
    // Compares the choice as read from the row, so a row that already reads as the same choice is
    // not rewritten.
    if (!edit || additionalAccess != additionalAccessOf(shown->variables))
        variables = VarSet(QStringLiteral("AdditionalAccess"), QString::number(additionalAccess), variables);
    const QString savedName = nameBox;
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        // The commit is reached only if the statement did not throw, so a failed write is not
        // committed.
        auto tx = st.ConfigDb->transaction();
        if (edit) {
            vx::db::ChangedColumns changed;
            changed.set(savedName != shown->name, "formula_name", savedName);
            changed.set(formulaBox != shown->formula, "Formula", formulaBox);
            changed.set(commentBox != shown->comment, "Formula_comment", commentBox);
            changed.set(deleteMark != shown->deleteMark, "del_flag", deleteMark);
            changed.set(variables != shown->variables, "Variables", variables);
            // The row is found by the name it had when shown, since savedName may differ in letter
            // case.
            changed.updateRows(*st.ConfigDb, QStringLiteral("formuli"), QStringLiteral("formula_name = ?"), {shown->name});
        } else {
            st.ConfigDb->execute(QStringLiteral("INSERT INTO formuli (formula_name, Formula, Formula_comment, "
                                                "del_flag, Variables) VALUES (?, ?, ?, ?, ?)"),
                                 {savedName, formulaBox, commentBox, deleteMark, variables});
        }
        tx.commit();
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Command_save_Click  - "), e.message());
        return false;
    }
    // Cleared only after a successful write, so that a repeated Save after an error still inserts
    // a new scheme.
    IsNewScheme = false;
    try {
        reload();
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Command_save_Click  - "), e.message());
        // The scheme is already committed, so a failed reload is logged without turning the result
        // into a failure.
        return true;
    }
    // The checks above allow no second name that differs only in letter case, so the first match
    // is the saved row.
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).name.compare(savedName, Qt::CaseInsensitive) == 0) {
            showRow(i);
            break;
        }
    return true;
}

// Applies the stored row, not the boxes: edits that were not saved do not reach the offer.
void PriceSchemeModel::Command1_Click()
{
    vx::common::ProgramState& st = *m_s.state;
    // Without a current offer and module there is nothing to apply to, and the click is ignored
    // without a message.
    if (st.CurOfferId < 1 || st.CurModulId < 1)
        return;
    if (m_current < 0 || m_current >= m_rows.size()) {
        fail(QStringLiteral("  DBList1_Click - "), QStringLiteral("No current record."));
        return;
    }
    const Row& r = m_rows.at(m_current);
    // Built whole before it replaces the offer's scheme; the results stay.
    Price_Scheme applied = st.OfferPriceScheme;
    // Works on a copy that takes over the inputs only, so the offer's state changes in one
    // assignment once the copy is complete.
    applySchemeInputs(applied, priceSchemeFromRow(r.name, r.comment, r.variables));
    st.OfferPriceScheme = applied;
    // Scheme and name are set before the offer window is told to load, so that what it reads from
    // the state there is already new.
    st.OfferRec.Formula = r.name;
    OfferWindowCalls* offer = m_s.offerWindow;
    if (offer)
        offer->Form_Load();
    const int16_t a = applied.AdditionalAccess;
    // Nothing chosen in the scheme leaves the offer's choice as it is.
    if (additionalAccessChosen(a) && a != st.OfferRec.Offerta_OutAditionalAccessories) {
        st.OfferRec.Offerta_OutAditionalAccessories = a;
        if (m_s.saveStatusSetting)
            m_s.saveStatusSetting(QStringLiteral("OutAditionalAccessories"), int(a));
        if (offer)
            offer->Gen_Price_Command_Click();
    }
    // With an offer window the change is confirmed there; without one a message is the only sign
    // that the scheme was applied.
    if (offer)
        offer->OK_Command_Click();
    else
        m_s.logMessage(text(40), 5000);
}

// Fills the boxes from the current offer after the user agrees. The database is not touched until
// Save, and any answer but Yes leaves the boxes alone.
void PriceSchemeModel::CommandLoadFromOffer_Click()
{
    vx::common::ProgramState& st = *m_s.state;
    if (st.CurOfferId < 1 || !m_s.dialogs)
        return;
    const int answer = m_s.dialogs->msgBox(text(24) + QString::number(st.CurOfferId) + u'?',
                                           vx::ui::vbYesNo + vx::ui::vbQuestion);
    if (answer != vx::ui::vbYes)
        return;
    for (SchemeCategory c : kTabs) {
        const Price_Scheme_Category& from = category(st.OfferPriceScheme, c);
        const QString p = categoryPrefix(c);
        boxes[p + QLatin1String("Mat")] = from.Mat;
        boxes[p + QLatin1String("Labour")] = from.Labour;
        boxes[p + QLatin1String("Mont")] = from.Mont;
        boxes[p + QLatin1String("Profit")] = from.Profit;
        boxes[p + QLatin1String("ProfitFormula")] = from.ProfitFormula;
        // The offer holds the tax as a number, so its text can differ from the stored one though
        // the value is equal; this is why Save compares taxes as numbers.
        boxes[p + QLatin1String("Tax")] = vx::vb::Str(from.Tax);
    }
    const int16_t a = st.OfferRec.Offerta_OutAditionalAccessories;
    // Only -1, 0 and 1 are taken over; any other value, such as 2, becomes -1.
    additionalAccess = a >= -1 && a <= 1 ? a : int16_t(-1);
}

bool PriceSchemeModel::Form_Unload()
{
    vx::common::ProgramState& st = *m_s.state;
    // With neither right the purge is skipped and counts as success, so marked schemes stay in the
    // table.
    if (st.Rights.AddDBase != 1 && st.Rights.ChangeDBase != 1)
        return true;
    try {
        if (!st.ConfigDb)
            throw vx::db::DbError(vx::db::DbError::Kind::FileMissing, QStringLiteral("Config.mdb is not open"));
        st.ConfigDb->execute(QStringLiteral("DELETE FROM formuli WHERE del_flag <> 0"));
        // Drops the deleted schemes from the list and leaves no current row; until one is shown
        // again, Command1_Click logs that there is no current record.
        reload();
    } catch (const vx::db::DbError& e) {
        fail(QStringLiteral("  Form_Unload - "), e.message());
        return false;
    }
    return true;
}

// Returns pairs of description and variable name, in the order of the tables above. M2f becomes
// two blanks plus offer text 39, paired with M2f.
QList<QPair<QString, QString>> PriceSchemeModel::legend(int tab) const
{
    QList<QPair<QString, QString>> out;
    for (const LegendEntry& e : legendEntries(tab)) {
        // W takes the description from this window's texts; any other letter takes it from the
        // offer window's.
        QString d = e.form == 'W' ? text(e.n) : offerText(e.n);
        if (e.n2)
            d += offerText(e.n2);
        if (e.indent)
            d.prepend(QStringLiteral("  "));
        out.append({d, QString::fromLatin1(e.name)});
    }
    return out;
}

}  // namespace vx::pricing
