/*
 * Declares the window as the owner of both the model and the widgets that show it; the accessors
 * give other code the widgets under their names, and private run() ties an action on the model to
 * the redraw that follows.
 */
#pragma once
// Adm_Standart_price_form: the price scheme window. A thin view over
// PriceSchemeModel: it shows the model's state and hands it the user's actions.

#include "pricing/windows/price_scheme_model.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

namespace vx::pricing {

class Adm_Standart_price_form : public QWidget {
    Q_OBJECT
public:
    explicit Adm_Standart_price_form(PricingWindowServices services, QWidget* parent = nullptr);

    // Fixed size, no minimise and maximise buttons.
    static constexpr Qt::WindowFlags kWindowFlags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

    // A change made directly through this reference appears only after refresh().
    PriceSchemeModel& model() { return m_model; }
    QTableWidget* DBGrid1() const { return m_list; }
    QLineEdit* Formula_name_Text() const { return m_name; }
    QPlainTextEdit* Formula_comment_text() const { return m_comment; }
    QComboBox* cOffer_AdditionalAccessories() const { return m_access; }
    QTabWidget* tabs() const { return m_tabs; }
    // Gives null for a key that no tab has registered.
    QLineEdit* box(const QString& key) const { return m_boxes.value(key); }
    // The tab must be 0 to 5 here and in the two accessors like it, as the array access does not
    // check it.
    QRadioButton* formulaOption(int tab) const { return m_formulaOption[size_t(tab)]; }
    QRadioButton* percentOption(int tab) const { return m_percentOption[size_t(tab)]; }
    QTableWidget* legendGrid(int tab) const { return m_legend[size_t(tab)]; }
    QToolButton* Command_new() const { return m_new; }
    QToolButton* Command_Save() const { return m_save; }
    QToolButton* Check1() const { return m_check; }
    QToolButton* Command1() const { return m_apply; }
    QToolButton* CommandLoadFromOffer() const { return m_loadFromOffer; }

    // Shows the model's state again.
    void refresh();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // Called once for each tab, in ascending order.
    void buildTab(int tab);
    void SetFormLanguage();
    void applyFocus();
    // Runs an action on the model, then redraws and sets the focus the model asked for.
    void run(const std::function<void()>& action);

    // Held by value, so it lives as long as the window.
    PriceSchemeModel m_model;
    QTableWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_formula = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QComboBox* m_access = nullptr;
    QTabWidget* m_tabs = nullptr;
    // Object name to box; the same string is the key in the model's boxes. The boxes belong to
    // their parent widgets, not to this map.
    QHash<QString, QLineEdit*> m_boxes;
    std::array<QRadioButton*, 6> m_formulaOption{};
    std::array<QRadioButton*, 6> m_percentOption{};
    std::array<QTableWidget*, 6> m_legend{};
    QToolButton* m_new = nullptr;
    QToolButton* m_save = nullptr;
    QToolButton* m_check = nullptr;
    QToolButton* m_apply = nullptr;
    QToolButton* m_loadFromOffer = nullptr;
    // True while refresh() writes the widgets; handlers that also react to changes made by the
    // program return early on it.
    bool m_refreshing = false;
};

}  // namespace vx::pricing
