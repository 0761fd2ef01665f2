#pragma once
// The logic of the currencies window Adm_money_Form: the currencies of
// money_group with their rates, New, Save with its checks, the delete mark
// and the purge when the window closes.

#include "pricing/windows/window_services.h"

#include <QList>

namespace vx::pricing {

class MoneyModel {
public:
    static constexpr const char* kWindowName = "Adm_money_Form";
    static constexpr const char* kIdBox = "Text0";
    static constexpr const char* kRateBox = "Text1";
    static constexpr const char* kMark = "Check1";
    static constexpr const char* kList = "DBList1";
    static constexpr int kMaxIdLength = 5;

    struct Row {
        QString Id;
        double Relation = 1;
        bool del_flag = false;
    };

    explicit MoneyModel(PricingWindowServices services);

    void Form_Load();
    void chooseRow(int i);  // DBList1 click
    void Command_new_Click();
    bool Command_Save_Click();
    void Check1_Click();
    bool Form_Unload();

    const QList<Row>& rows() const { return m_rows; }
    int currentRow() const { return m_current; }
    bool isNew = false;
    QString idBox;
    QString rateBox;
    bool mark = false;
    QString baseCurrencyText;  // Label3
    QString focus;

    QString text(int n) const;
    const PricingWindowServices& services() const { return m_s; }

private:
    void reload();
    bool refuse(const QString& message, const char* box);
    void fail(const QString& label, const QString& description);

    PricingWindowServices m_s;
    QList<Row> m_rows;
    int m_current = -1;
};

}  // namespace vx::pricing
