#pragma once
// The logic of the additional-cost kinds window Table_AddCosts: the kinds of
// AddCosts1 with name, comment, price and currency, New, Save with its
// checks, the delete mark and the purge when the window closes.

#include "pricing/windows/window_services.h"

#include <QList>
#include <QStringList>

namespace vx::pricing {

class AddCostsModel {
public:
    static constexpr const char* kWindowName = "Table_AddCosts";
    static constexpr const char* kIdBox = "Text0";
    static constexpr const char* kNameBox = "Text17";
    static constexpr const char* kPriceBox = "Text3";
    static constexpr const char* kCommentBox = "Text1";
    static constexpr int kMaxIdLength = 200;
    static constexpr int kMaxNameLength = 50;
    static constexpr int kMaxCommentLength = 50;

    struct Row {
        qint64 idx = 0;
        QString id, name, comment, Price, money;
        int del_flag = 0;
        QString variables;
        int bType = 0;
    };

    explicit AddCostsModel(PricingWindowServices services);

    void Form_Load();
    void rowChange(int i);  // DBGrid1_RowColChange
    void Command_new_Click();
    bool Command_Save_Click();
    bool Form_Unload();

    const QList<Row>& rows() const { return m_rows; }
    const QStringList& currencies() const { return m_currencies; }
    int currentRow() const { return m_current; }
    bool isNew = false;
    QString idBox, nameBox, priceBox, commentBox;
    QString currency;  // DBCombo1
    bool mark = false;
    QString baseCurrencyText;  // LabelBM
    QString focus;

    QString text(int n) const;
    const PricingWindowServices& services() const { return m_s; }

    // How a price text is stored: a number (either separator) as a number,
    // a text with S or P as typed when the evaluator reads it without a
    // message; anything else is refused (empty result), with what the
    // evaluator said of it in messages.
    static std::optional<QString> storedPrice(const QString& typed, FormulaMessages* messages = nullptr);
    // A stored price as the box and the grid show it: a number under the
    // system's decimal separator, a price formula as stored.
    static QString shownPrice(const QString& stored);

private:
    void reload();
    bool refuse(const QString& message, const char* box);
    void fail(const QString& label, const QString& description);

    PricingWindowServices m_s;
    QList<Row> m_rows;
    QStringList m_currencies;
    int m_current = -1;
    Row m_shown;  // the row as rowChange put it into the boxes
};

}  // namespace vx::pricing
