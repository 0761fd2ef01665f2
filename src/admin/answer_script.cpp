#include "admin/answer_script.h"

#include <QFile>
#include <QTextStream>

namespace vx::admin {

AnswerScript::AnswerScript(const QString& path) : m_log(path + QStringLiteral(".log"))
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            if (line.startsWith(QLatin1String("answer msgbox ")))
                m_answers.append(line.mid(14).trimmed().toInt());
            else if (line.startsWith(QLatin1String("answer text ")))
                m_answers.append(line.mid(12));
            else if (line == QLatin1String("answer cancel"))
                m_answers.append(QVariant());
            else if (line.startsWith(QLatin1String("command ")))
                m_commands.append(line.mid(8).split(u' ', Qt::SkipEmptyParts));
        }
    }
    QFile::remove(m_log);
}

AnswerScript::~AnswerScript() = default;

QString AnswerScript::pathFromEnvironment()
{
    return qEnvironmentVariable("VEXLAN_ADMIN_SCRIPT");
}

void AnswerScript::record(const QString& line)
{
    QFile f(m_log);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write(QString(line + u'\n').toUtf8());
}

int AnswerScript::msgBox(const QString& prompt, int buttons, const QString& title)
{
    int answer = 0;
    if (!m_answers.isEmpty() && m_answers.first().typeId() == QMetaType::Int)
        answer = m_answers.takeFirst().toInt();
    else {
        const int set = buttons & 0x0F;
        answer = (set == vx::ui::vbYesNo || set == vx::ui::vbYesNoCancel) ? vx::ui::vbYes : vx::ui::vbOK;
    }
    record(QStringLiteral("msgBox %1: %2").arg(answer).arg(QString(prompt).replace(u'\r', u' ').replace(u'\n', u' ')));
    return answer;
}

QString AnswerScript::text(const QString& kind, const QString& prompt, bool* ok)
{
    QString answer;
    bool given = false;
    if (!m_answers.isEmpty() && m_answers.first().typeId() != QMetaType::Int) {
        const QVariant v = m_answers.takeFirst();
        given = v.isValid();
        answer = v.toString();
    }
    if (ok)
        *ok = given;
    record(kind + QStringLiteral(" ") + (given ? answer : QStringLiteral("(cancelled)")) + QStringLiteral(": ") + prompt);
    return answer;
}

QString AnswerScript::inputBox(const QString& prompt, const QString&, const QString&, bool* ok)
{
    return text(QStringLiteral("inputBox"), prompt, ok);
}

QString AnswerScript::openFileName(const QString& title, const QString&, const QString&)
{
    return text(QStringLiteral("openFileName"), title, nullptr);
}

QString AnswerScript::saveFileName(const QString& title, const QString&, const QString&)
{
    return text(QStringLiteral("saveFileName"), title, nullptr);
}

QString AnswerScript::browseFolder(const QString& title, const QString&)
{
    return text(QStringLiteral("browseFolder"), title, nullptr);
}

}  // namespace vx::admin
