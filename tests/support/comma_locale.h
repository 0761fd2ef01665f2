#pragma once
// The C library's numbers as a German desktop has them: a decimal comma in
// LC_NUMERIC, which a QApplication takes from LANG and which printf and
// strtod follow. Tests of what reaches a file under such a desktop set it
// for their scope.

#include <QLocale>
#include <QString>

#include <string>

namespace vx::test {

// The name of a present numeric locale with a decimal comma: de_DE.UTF-8
// where the system has it, else one compiled once for this run with
// localedef (Debian's "locales") into a folder of its own, found through
// LOCPATH. Empty, with why it cannot be had, when neither works.
std::string commaLocaleName(QString* why = nullptr);

// Sets LC_NUMERIC to the comma locale, and Qt's default locale to German,
// while it lives; active() is false (and nothing changed) when there is none.
class CommaLocaleScope {
public:
    CommaLocaleScope();
    ~CommaLocaleScope();
    CommaLocaleScope(const CommaLocaleScope&) = delete;
    CommaLocaleScope& operator=(const CommaLocaleScope&) = delete;
    bool active() const { return m_active; }
    const QString& why() const { return m_why; }

private:
    bool m_active = false;
    QString m_why;
    std::string m_before;
    QLocale m_qtBefore;
};

}  // namespace vx::test
