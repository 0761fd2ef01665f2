#pragma once
// The administration window: its tabs and controls over ConvModel.

#include "admin/LogFrm.h"

#include <QHash>
#include <QWidget>

class QTabWidget;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vx::admin {

class ConvModel;

class Conv : public QWidget {
    Q_OBJECT
public:
    explicit Conv(ConvModel& model, QWidget* parent = nullptr);

    // The load: the model's, then the controls and their texts.
    void Form_Load();
    // Limited access after a wrong password: only the database tab is left.
    void applyAccess(Access access);

    QTabWidget* tabs() const { return m_tabs; }
    // A control by its name (null when there is none).
    QWidget* control(const QString& name) const;

    // SetConvCaptions: every text of the window in the current language.
    void SetConvCaptions();
    // The controls into the model, then its OK.
    bool Command_OK_Click();
    void Command1_Click();

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void showValues();
    void takeValues();
    void showDatabases();

    ConvModel& m_model;
    QTabWidget* m_tabs = nullptr;
    QHash<QString, QWidget*> m_controls;
    QRadioButton* m_dbOptions[4] = {};
};

}  // namespace vx::admin
