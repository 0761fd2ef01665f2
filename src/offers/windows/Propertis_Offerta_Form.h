#pragma once
// Propertis_Offerta_Form: the offer window, a thin view over OfferWindowModel.

#include "offers/windows/offer_window_model.h"
#include "platform/ui/window_keys.h"

#include <QHash>
#include <QAbstractItemDelegate>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vx::offers {

class Propertis_Offerta_Form : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    explicit Propertis_Offerta_Form(OfferWindowServices services, QWidget* parent = nullptr);

    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    OfferWindowModel& model() { return m_model; }

    // Form_Load, then the model shown.
    void Form_Load();
    // Form_Load for another window that changed the offer's record (a price
    // scheme applied): a box the user typed in and has not stored keeps what
    // was typed, for the OK that follows.
    void reloadKeepingTyping();
    // The buttons, as a click runs them. OK closes the window once the
    // offer is stored whole; a refusal, failure or locked module keeps it
    // open with its notice. True when that OK stored the offer record (a
    // locked module's offer too).
    bool OK_Command_Click();
    void Gen_Price_Command_Click();
    void refresh();
    // The price sheet again for a module stored or deleted elsewhere; the
    // boxes and the charges keep what is typed in them.
    void reloadSheet();

    // Boxes or extra charges changed since the offer was shown or stored.
    bool hasUnsavedEdits() const override;
    bool applyEdits() override;

    QTableWidget* GridPrices() const { return m_gridPrices; }
    QTableWidget* GridOfferInfo() const { return m_gridInfo; }
    QTableWidget* MakeGrid() const { return m_makeGrid; }
    QTableWidget* MSFlexGrid1() const { return m_charges; }
    QCheckBox* Check1() const { return m_lock; }
    QLineEdit* clientBox() const { return m_client; }
    QLineEdit* earnestBox() const { return m_earnest; }
    QLineEdit* correctionBox() const { return m_correction; }
    QLabel* Price() const { return m_price; }
    QLabel* noticeLabel() const { return m_notice; }
    QPushButton* OK_Command() const { return m_ok; }
    QToolButton* Gen_Price_Command() const { return m_genPrice; }
    QToolButton* Command1() const { return m_deleteRow; }
    QToolButton* Comimport2() const { return m_addRow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeFields();
    // Enter in an amount's editor goes on to the next row's kind box; the
    // grid's editor may be replaced once the window takes its key rules.
    void watchAmountEditor();
    void toNextKind(int row);
    void showCharges();
    // The correction's amount and the price, as the sheet has them.
    void showPriceLine();
    // The sheet's grids, sums and lock box; no box is written.
    void showSheet();
    void showChargesLater();
    // Row r's kind box, made when the row has none yet.
    QComboBox* kindBox(int r);
    // Whether row r's amount cell keeps the text the user typed and the
    // model took: it still reads as the row's amount.
    bool keepsTypedAmount(int r, const QString& text, double price) const;
    void run(const std::function<void()>& action);
    // The extra charges as stored: rows that are neither stored nor valid are
    // empty grid lines, not edits.
    QList<ChargeRow> chargesToStore() const;
    void keepStoredCharges() { m_storedCharges = chargesToStore(); }

    OfferWindowModel m_model;
    OfferWindowModel::OkOutcome m_lastOk = OfferWindowModel::OkOutcome::Refused;
    bool m_refreshing = false;
    QLabel* m_offerId = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_modDate = nullptr;
    QCheckBox* m_lock = nullptr;
    QLabel* m_accessories = nullptr;
    QLineEdit* m_client = nullptr;
    QTabWidget* m_tab1 = nullptr;
    QTableWidget* m_gridPrices = nullptr;
    QTableWidget* m_gridInfo = nullptr;
    QLabel* m_modulesMoney = nullptr;
    QTabWidget* m_tab2 = nullptr;
    QTableWidget* m_charges = nullptr;
    QToolButton* m_deleteRow = nullptr;
    QToolButton* m_addRow = nullptr;
    QLabel* m_correctionsLabel = nullptr;
    QTableWidget* m_makeGrid = nullptr;
    QLineEdit* m_addMoney = nullptr;
    QLineEdit* m_commentAddMoney = nullptr;
    QLineEdit* m_correction = nullptr;
    QLineEdit* m_correctionSum = nullptr;
    QLabel* m_price = nullptr;
    QLineEdit* m_earnest = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QToolButton* m_genPrice = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_notice = nullptr;
    QList<QLabel*> m_currencyLabels;
    QList<ChargeRow> m_storedCharges;
    QHash<int, QString> m_keptAmounts;  // by row: the amount as typed and taken
    QPointer<QAbstractItemDelegate> m_watchedDelegate;
};

}  // namespace vx::offers
