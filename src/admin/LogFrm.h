#pragma once
// The login form: the administration program's start-up (refusals, repair
// and compaction of the local databases, the password row) and the login
// decision. LogFrmModel holds the logic; LogFrm is its thin window.

#include "admin/admin_context.h"
#include "admin/admin_password.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace vx::admin {

enum class StartResult {
    Refused,       // the workstation or another instance runs: the program ends
    FullAccess,    // no password set: the window opens at once
    AskPassword,   // the login form waits for the password
    NotSetUp,      // a program folder the workstation never opened: told, and the program ends
};

enum class Access { Full, Limited };

class LogFrmModel {
public:
    explicit LogFrmModel(AdminContext ctx);

    // The start-up (the form's load). The local databases are repaired and
    // "LastUsedAdmin" written before the refusals; a refused start opens
    // nothing, nor does one on a program folder without its local databases.
    StartResult LogFrm_Load();

    // The login decision for the entered text. A wrong one says so and
    // gives limited access. A right one held in clear text is replaced by
    // its hash.
    Access login(const QString& entered);

    // Repairs and compacts a closed local database in place; false when any
    // step failed (a file another program holds stays as it was).
    bool Rep_Comp(const QString& path);

    AdminPassword& password() { return m_password; }
    const QString& commandText() const { return m_commandText; }

private:
    AdminContext m_ctx;
    AdminPassword m_password = AdminPassword::unreadable();
    QString m_commandText;
};

class LogFrm : public QDialog {
    Q_OBJECT
public:
    explicit LogFrm(LogFrmModel& model, QWidget* parent = nullptr);
    // The access chosen by the last login (Full until then).
    Access access() const { return m_access; }
    QLineEdit* passwordBox() const { return m_entered; }
    QPushButton* okButton() const { return m_goIn; }

Q_SIGNALS:
    void loggedIn(vx::admin::Access access);

private:
    void Go_In_Click();
    LogFrmModel& m_model;
    QLineEdit* m_entered = nullptr;
    QPushButton* m_goIn = nullptr;
    Access m_access = Access::Full;
};

}  // namespace vx::admin
