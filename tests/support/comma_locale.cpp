#include "support/comma_locale.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <cstdlib>
#include <memory>

namespace vx::test {
namespace {

const char* const kName = "de_DE.UTF-8";

// LOCPATH as it was, put back after each look-up so that nothing else of
// the test program searches the compiled folder.
class LocPath {
public:
    explicit LocPath(const QString& folder)
    {
        if (const char* v = std::getenv("LOCPATH")) {
            m_had = true;
            m_value = v;
        }
        if (!folder.isEmpty())
            setenv("LOCPATH", QFile::encodeName(folder).constData(), 1);
    }
    ~LocPath()
    {
        if (m_had)
            setenv("LOCPATH", m_value.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }

private:
    bool m_had = false;
    std::string m_value;
};

// True when the name sets LC_NUMERIC to a comma; LC_NUMERIC is put back.
bool givesComma(const QString& folder)
{
    const LocPath path(folder);
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string before = current ? current : "C";
    bool comma = false;
    if (std::setlocale(LC_NUMERIC, kName)) {
        const lconv* lc = std::localeconv();
        comma = lc && lc->decimal_point && std::string(lc->decimal_point) == ",";
    }
    std::setlocale(LC_NUMERIC, before.c_str());
    return comma;
}

struct Found {
    QString folder;  // empty: the system's own
    bool ok = false;
    QString why;
};

const Found& found()
{
    static const Found f = [] {
        Found r;
        if (givesComma(QString())) {
            r.ok = true;
            return r;
        }
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty()) {
            r.why = QStringLiteral("no de_DE.UTF-8 locale and no localedef to make one (Debian package \"locales\")");
            return r;
        }
        static QTemporaryDir dir;  // for the whole run
        if (!dir.isValid()) {
            r.why = QStringLiteral("no folder for a compiled locale");
            return r;
        }
        QProcess p;
        p.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"), QStringLiteral("UTF-8"),
                            dir.filePath(QLatin1String(kName))});
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || !QDir(dir.filePath(QLatin1String(kName))).exists()) {
            r.why = QStringLiteral("localedef could not make de_DE.UTF-8: ") + QString::fromLocal8Bit(p.readAllStandardError());
            return r;
        }
        if (!givesComma(dir.path())) {
            r.why = QStringLiteral("the compiled de_DE.UTF-8 gives no decimal comma");
            return r;
        }
        r.folder = dir.path();
        r.ok = true;
        return r;
    }();
    return f;
}

}  // namespace

std::string commaLocaleName(QString* why)
{
    const Found& f = found();
    if (!f.ok) {
        if (why)
            *why = f.why;
        return {};
    }
    return kName;
}

CommaLocaleScope::CommaLocaleScope()
{
    const Found& f = found();
    if (!f.ok) {
        m_why = f.why;
        return;
    }
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    m_before = current ? current : "C";
    const LocPath path(f.folder);
    if (!std::setlocale(LC_NUMERIC, kName)) {
        m_why = QStringLiteral("de_DE.UTF-8 could not be set");
        return;
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    m_active = true;
}

CommaLocaleScope::~CommaLocaleScope()
{
    if (!m_active)
        return;
    std::setlocale(LC_NUMERIC, m_before.c_str());
    QLocale::setDefault(m_qtBefore);
}

}  // namespace vx::test
