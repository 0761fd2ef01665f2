#pragma once
// The logic of the price scheme window Adm_Standart_price_form: the list of
// schemes in formuli, the boxes of the shown scheme, New, Save with its
// checks, the delete mark and its purge, and the exchange with the open
// offer. The window only shows this state and forwards the user's actions.

#include "formula/price_scheme.h"
#include "pricing/windows/window_services.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <array>

namespace vx::pricing {

class PriceSchemeModel {
public:
    static constexpr const char* kWindowName = "Adm_Standart_price_form";
    // The tabs, in the order the window shows them.
    static constexpr std::array<SchemeCategory, 6> kTabs = {SchemeCategory::Const, SchemeCategory::Hardware,
                                                            SchemeCategory::Glaz,  SchemeCategory::Mosq,
                                                            SchemeCategory::Blind, SchemeCategory::Sill};
    // The focus targets besides the category boxes (named by their keys).
    static constexpr const char* kNameBox = "Formula_name_Text";
    static constexpr const char* kList = "DBGrid1";

    struct Row {
        QString name;
        QString formula;
        QString comment;
        bool deleteMark = false;
        QString variables;
    };

    explicit PriceSchemeModel(PricingWindowServices services);

    // --- events ---
    void Form_Load();
    // Shows row i of the list (DBGrid1_RowColChange).
    void showRow(int i);
    void Command_new_Click();
    // Returns true when the scheme was written.
    bool Command_Save_Click();
    void Check1_Click();
    // Chooses the profit formula (true) or the percentage (false) of a tab.
    void chooseProfitFormula(int tab, bool formula);
    void Command1_Click();                 // apply to the open offer
    void CommandLoadFromOffer_Click();
    // Purges the marked schemes where the user may; false when that failed.
    bool Form_Unload();

    // The consistency test of one formula: doubling every module quantity
    // doubles the value, and the evaluator has nothing to report. The text
    // comes back in the evaluator's form.
    static bool Check_Formula_Consistensia(QString& formula, QChar decimalSeparator,
                                           FormulaMessages* messages = nullptr);
    bool CheckAllFormulas();

    // The legend of a tab: (description, variable name) per row.
    QList<QPair<QString, QString>> legend(int tab) const;

    // --- state the window shows ---
    const QList<Row>& rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    bool IsNewScheme = false;
    QString nameBox;
    QString formulaBox;   // kept with the row, not shown
    QString commentBox;
    QHash<QString, QString> boxes;  // by key: ConstMat ... SillTax
    std::array<bool, 6> profitFormulaChosen{};  // per tab
    int16_t additionalAccess = -1;              // list index; -1 nothing chosen
    bool deleteMark = false;
    int currentTab = 0;
    QString focus;             // the box or list that has the focus
    bool selectFocusText = false;

    QString text(int n) const;
    QString offerText(int n) const;
    const PricingWindowServices& services() const { return m_s; }

private:
    void reload();
    void fail(const QString& label, const QString& description);
    bool refuse(const QString& message, const QString& focusBox, int tab = -1);

    PricingWindowServices m_s;
    QList<Row> m_rows;
    int m_current = -1;
};

}  // namespace vx::pricing
