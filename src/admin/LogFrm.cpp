#include "admin/LogFrm.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "database/program_folder.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/maintenance.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/window_tab.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx::admin {

namespace {

// A start-up step that fails is passed over; the next one runs.
template <typename Fn>
void tolerant(Fn&& fn)
{
    try {
        fn();
    } catch (...) {
    }
}

int16_t wholeNumber(const QVariant& v, int16_t fallback)
{
    const double d = vx::common::ValNum(v);
    if (!std::isfinite(d) || std::fabs(d) > 32767.0)
        return fallback;
    return vx::vb::CInt(d);
}

}  // namespace

LogFrmModel::LogFrmModel(AdminContext ctx) : m_ctx(std::move(ctx)) {}

bool LogFrmModel::Rep_Comp(const QString& path)
{
    const QString scratch = QDir(m_ctx.state.ProgramFolder).filePath(QStringLiteral("compac.tmp"));
    try {
        if (QFile::exists(scratch) && !QFile::remove(scratch))
            return false;
        vx::db::repairDatabase(path, m_ctx.state.now());
        vx::db::compactInPlace(path);
        return true;
    } catch (...) {
        return false;
    }
}

StartResult LogFrmModel::LogFrm_Load()
{
    vx::common::ProgramState& st = m_ctx.state;
    vx::common::UserSettings& settings = m_ctx.settings;
    tolerant([&] { st.setProgramFolder(st.ProgramFolder); });
    m_commandText = vx::admin::commandText(m_ctx.commandLine);

    // Every start repairs and compacts the three local databases, a refused
    // one too; a file another program holds open stays as it was.
    for (const QString& path : {st.WorkDbPath, st.LangDbPath, st.ConfigDbPath})
        Rep_Comp(path);
    // The workstation tests this name to see whether this program runs.
    tolerant([&] { settings.SaveStatusSetting(QStringLiteral("LastUsedAdmin"), m_ctx.programName); });

    if (!m_commandText.contains(QLatin1String(" 1 "))) {
        QString vexlan;
        tolerant([&] { vexlan = settings.GetStatusSetting(QStringLiteral("LastUsedVexlan"), QString()).toString(); });
        bool running = false;
        if (!vexlan.isEmpty())
            tolerant([&] { running = m_ctx.system.isProgramRunning(st.ProgramFolder, vexlan); });
        if (running) {
            QString text;
            tolerant([&] { text = settings.GetStatusSetting(QStringLiteral("MSGLastUsedVexlan"), QString()).toString(); });
            m_ctx.dialogs.msgBox(text.isEmpty() ? QStringLiteral("Close Vexlan!") : text, vx::ui::vbOKOnly,
                                 adminTitle());
            return StartResult::Refused;
        }
    }
    bool second = false;
    tolerant([&] { second = m_ctx.system.isPreviousInstance(); });
    if (second) {
        QString text;
        tolerant([&] { text = settings.GetStatusSetting(QStringLiteral("MsgWorkProg"), QString()).toString(); });
        m_ctx.dialogs.msgBox(text.isEmpty() ? QStringLiteral("Program working!") : text, vx::ui::vbOKOnly,
                             adminTitle());
        return StartResult::Refused;
    }

    // The workstation's first start makes the local databases, the work
    // database with the password among them: without them no entry could be
    // checked, and the window would have no texts.
    if (vx::database::isNewProgramFolder(st.ProgramFolder)) {
        m_ctx.dialogs.msgBox(QStringLiteral("There is no work database yet (%1). The workstation's first start makes it, "
                                            "with the other databases of the program folder: start the workstation "
                                            "once, then this program.")
                                 .arg(QDir::toNativeSeparators(st.WorkDbPath)),
                             vx::ui::vbOKOnly, adminTitle());
        return StartResult::NotSetUp;
    }

    tolerant([&] { st.LangIndex = wholeNumber(settings.GetStatusSetting(QStringLiteral("Lang"), 1), 1); });

    tolerant([&] { st.WorkDb = vx::db::Database::open(st.WorkDbPath); });
    tolerant([&] { st.LangDb = vx::db::Database::open(st.LangDbPath); });
    tolerant([&] { st.ConfigDb = vx::db::Database::open(st.ConfigDbPath); });
    tolerant([&] {
        // A newer program brings the texts of its new windows along.
        if (st.LangDb)
            vx::common::addMissingLanguageTexts(*st.LangDb);
    });
    tolerant([&] {
        if (st.LangDb)
            st.LangTexts = std::make_shared<vx::common::LanguageTexts>(*st.LangDb);
    });
    m_password = AdminPassword::read(st.WorkDb.get());

    if (m_commandText.contains(QLatin1String(" 10 ")))
        m_ctx.dialogs.msgBox(QStringLiteral("Please, configure the database"), vx::ui::vbOKOnly, adminTitle());
    // " 9 " asks for nothing of its own: the start goes on as an ordinary one.

    return m_password.outcome() == PasswordOutcome::None ? StartResult::FullAccess : StartResult::AskPassword;
}

Access LogFrmModel::login(const QString& entered)
{
    if (m_password.matches(entered)) {
        if (m_password.isClearText() && m_ctx.state.WorkDb) {
            // An older installation's clear text gives way to its hash; if
            // that cannot be written the login still stands.
            tolerant([&] { m_password.change(*m_ctx.state.WorkDb, entered); });
        }
        return Access::Full;
    }
    m_ctx.dialogs.msgBox(QStringLiteral("Wrong password! ") + QLatin1Char('\r') + QStringLiteral("Limited access"),
                         vx::ui::vbOKOnly, adminTitle());
    return Access::Limited;
}

// ---- the window ----

LogFrm::LogFrm(LogFrmModel& model, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_model(model)
{
    setObjectName(QStringLiteral("LogFrm"));
    setWindowTitle(QStringLiteral("Admin - Vexlan"));
    auto* layout = new QVBoxLayout(this);
    m_entered = new QLineEdit(this);
    m_entered->setObjectName(QStringLiteral("Entered_Passw"));
    m_entered->setEchoMode(QLineEdit::Password);
    m_entered->setToolTip(QStringLiteral("Enter password"));
    m_goIn = new QPushButton(QStringLiteral("&OK"), this);
    m_goIn->setObjectName(QStringLiteral("Go_In"));
    m_goIn->setDefault(true);
    // The box alone does not say what it wants.
    auto* label = new QLabel(QStringLiteral("&Password:"), this);
    label->setObjectName(QStringLiteral("Label_Passw"));
    label->setBuddy(m_entered);
    layout->addWidget(label);
    layout->addWidget(m_entered);
    layout->addWidget(m_goIn);
    connect(m_goIn, &QPushButton::clicked, this, [this] { Go_In_Click(); });
    // Enter in the box presses the default button: no handler of its own.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
    vx::ui::followKeyRules(this);
}

void LogFrm::Go_In_Click()
{
    m_access = m_model.login(m_entered->text());
    Q_EMIT loggedIn(m_access);
    accept();
}

}  // namespace vx::admin
