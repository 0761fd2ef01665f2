#pragma once
// The module price window: a thin widget over ModulPriceModel. It shows the
// model's state and hands every click and edit to it.

#include "pricing/window/modul_price_model.h"
#include "platform/ui/window_keys.h"

#include <QIcon>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;

namespace vx::pricing {

class Modul_price_form : public QWidget, public vx::ui::WindowEdits {
    Q_OBJECT
public:
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // dimensionPicture: the main window's picture of a dimension style (1, 2, 3).
    Modul_price_form(ModulPriceServices services, std::function<QIcon(int)> dimensionPicture,
                     QWidget* parent = nullptr);
    ~Modul_price_form() override;

    ModulPriceModel& model() { return m_model; }
    // Form_Load on this window, then everything shown again.
    void reload();
    // Writes every control from the model.
    void showModel();
    // After a module save that kept what is typed here: the tables, labels
    // and price again, every box as it is.
    void refreshFigures();
    // The module-open window's preview of another module (while loaded).
    void showOtherModule(int32_t offerId, int32_t modulId, const QString& count, const QString& comment,
                         const QString& addMoney, const QString& price);

    QLineEdit* Countidade = nullptr;
    QPlainTextEdit* comment = nullptr;
    QCheckBox* Check1 = nullptr;
    QComboBox* CheckRobot = nullptr;
    QLabel* Price = nullptr;
    QLineEdit* Add_money = nullptr;
    QLineEdit* TextOfferPriceCorrec = nullptr;
    QLineEdit* TextOfferPriceCorrecSum = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTableView* GridPrices = nullptr;
    QTableView* GridOfferInfo = nullptr;
    QTableView* GridModulAddInfo = nullptr;
    QTableWidget* MSFlexGrid1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QToolButton* Command2 = nullptr;
    QToolButton* Comimport2 = nullptr;
    QLineEdit* Text_koefHotPremDog_Hand = nullptr;
    QCheckBox* Check_koefHotPremDog_HandFlag = nullptr;
    QPushButton* CommandOK_HotPrem = nullptr;
    QPushButton* Command_SettingKooefHotPremHand = nullptr;
    QWidget* FrameKtP = nullptr;
    QCheckBox* Check_koefHotPremGlass_HandFlag = nullptr;
    QLineEdit* Text_koefHotPremGlass_Hand = nullptr;
    QLineEdit* Text_koefHotPremGlassHold_Hand = nullptr;
    QToolButton* DimOffer = nullptr;
    QToolButton* DimSchem = nullptr;
    QCheckBox* Check2 = nullptr;
    QDateEdit* DTPicker1 = nullptr;
    QLineEdit* Text3 = nullptr;
    QPushButton* OK_Command = nullptr;

    // The boxes typed into since they showed the module; OK's store.
    bool hasUnsavedEdits() const override;
    bool applyEdits() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void takeEdits();
    // A kind typed into its box and not yet chosen.
    bool kindBeingTyped() const;
    // The amount cell left by Enter or otherwise: the editor's text is read
    // once, into the model; nothing while it is being typed.
    void commitAmount(bool enter);
    // focusEditor: the editor the model shows takes the keyboard.
    void showAddCosts(bool focusEditor = true);
    void showGrid(QTableView* view, PriceGrid& grid);
    // The tables, labels, extra money, correction and price from the model.
    void showFigures();
    void placeEditors(bool focusEditor = true);

    ModulPriceModel m_model;
    std::function<QIcon(int)> m_picture;
    // The window's own layout: a scroll area may hold it once the window
    // does not fit, and its minimum is still what the window needs.
    QLayout* m_layout = nullptr;
    QHash<QString, QWidget*> m_named;
    QHash<QString, QLabel*> m_labels;
    QLabel* m_header = nullptr;
    QLabel* m_created = nullptr;
    QLabel* m_modified = nullptr;
    QLabel* m_additional = nullptr;
    QList<QLabel*> m_money;
    QList<QWidget*> m_dateControls;
    bool m_showing = false;
    // The row the amount editor was placed on: its text is kept while it stays there.
    int m_amountRow = -1;
    // The row the kind box was placed on: what is typed there is kept too.
    int m_kindRow = -1;
    bool m_committing = false;
};

}  // namespace vx::pricing
