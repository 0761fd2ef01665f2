/*
 * Turns the stored settings into two texts, one in registry-editor form and one of key=value
 * lines, and writes both under names built from the first-start stamp. BackupSettings drives the
 * run: it gets the two paths, has each text built from the settings separately, and hands each to
 * the atomic file writer. Both builders put the Status entries first, without the skipped keys,
 * and then the Config entries. They differ in escaping: the registry form quotes or hex-encodes a
 * value, the plain form uses backslash escapes that unescapeBackupText undoes.
 */
#include "common/settings_backup.h"

#include "common/user_settings.h"
#include "platform/files/atomic_file.h"

#include <QDir>

namespace vx::common {

namespace {

const QString kRegLineEnd = QStringLiteral("\r\n");
const QString kRegRoot = QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vexlan2k\\");

QString regString(const QString& s)
{
    QString out = s;
    // Backslashes must be doubled before quotes are escaped; in the other order the backslash put
    // before a quote would itself be doubled.
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return u'"' + out + u'"';
}

// A text with line ends cannot stand in quotes: written as REG_SZ in hex.
QString regHexString(const QString& s)
{
    // Each UTF-16 unit gives two bytes, low byte first, and a zero unit ends the text: "A"
    // followed by LF becomes hex(1):41,00,0a,00,00,00.
    QStringList bytes;
    for (QChar c : s) {
        bytes << QStringLiteral("%1").arg(c.unicode() & 0xff, 2, 16, QLatin1Char('0'));
        bytes << QStringLiteral("%1").arg(c.unicode() >> 8, 2, 16, QLatin1Char('0'));
    }
    bytes << QStringLiteral("00") << QStringLiteral("00");
    return QStringLiteral("hex(1):") + bytes.join(u',');
}

QString regEntry(const QString& key, const QString& value)
{
    // One CR or LF is enough to choose the hex form; the key is quoted in either case.
    const bool multiLine = value.contains(u'\r') || value.contains(u'\n');
    return regString(key) + u'=' + (multiLine ? regHexString(value) : regString(value)) + kRegLineEnd;
}

bool writeFile(const QString& path, const QString& text)
{
    // One output statement: the text and one more line end.
    return vx::files::writeFileAtomically(path, (text + kRegLineEnd).toUtf8());
}

}  // namespace

QString settingsRegEntry(const QString& key, const QString& value)
{
    return regEntry(key, value);
}

SettingsBackupFiles settingsBackupFiles(const QString& utilFolder, const QString& dateFirstStart)
{
    const QDir util(utilFolder);
    // The same stamp gives the same two names, so a later backup replaces the earlier pair instead
    // of adding another.
    const QString base = QStringLiteral("duVx11_") + dateFirstStart;
    return {util.filePath(base + QStringLiteral(".reg")), util.filePath(base + QStringLiteral(".txt"))};
}

const QStringList& Backup_Skip_Keys()
{
    static const QStringList keys = {
        QStringLiteral("LastUsedMain"), QStringLiteral("Program started"), QStringLiteral("LastUsedVexlan"),
        QStringLiteral("LastUsedAdmin"), QStringLiteral("VexlanLeft"), QStringLiteral("VexlanTop"),
        QStringLiteral("VexlanHeight"), QStringLiteral("VexlanWidth"), QStringLiteral("VexlanWinState"),
        QStringLiteral("DrawLeft"), QStringLiteral("DrawTop"), QStringLiteral("DrawHeight"),
        QStringLiteral("DrawWidth"), QStringLiteral("Last standard"), QStringLiteral("EvalObLeft"),
        QStringLiteral("EvalObTop"), QStringLiteral("EvalObdHeight"), QStringLiteral("EvalMeMode"),
        QStringLiteral("Standard comment"), QStringLiteral("Last glazing"), QStringLiteral("Glazing comment"),
        QStringLiteral("Last prototype"), QStringLiteral("Prototype comment"), QStringLiteral("Last Beam"),
        QStringLiteral("Beam comment"), QStringLiteral("Last wing"), QStringLiteral("Last frame"),
        QStringLiteral("Frame comment"), QStringLiteral("Standard All comment"), QStringLiteral("Wing comment"),
    };
    return keys;
}

QString escapeBackupText(const QString& value)
{
    // A backslash is doubled only where the reader would otherwise take it
    // for an escape (before r, n, a backslash or a line end), so that paths
    // keep their single backslashes in the file.
    auto needsDoubling = [&](qsizetype i) {
        // A backslash at the very end stays single, because unescapeBackupText copies a last
        // backslash as it is.
        if (i + 1 >= value.size())
            return false;
        const QChar n = value[i + 1];
        // CR and LF count too, since they are written as escapes that begin with a backslash: a
        // single backslash before the written \r would be read back as a backslash and the letter
        // r. So C:\new is stored as C:\\new, while D:\Data stays unchanged.
        return n == u'r' || n == u'n' || n == u'\\' || n == u'\r' || n == u'\n';
    };
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            out += needsDoubling(i) ? QStringLiteral("\\\\") : QStringLiteral("\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString unescapeBackupText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar n = value[i + 1];
            // Stepping over the second character keeps it from starting another escape: \\n gives
            // a backslash and the letter n, not a line end. A backslash before any other character
            // falls through and is kept.
            if (n == u'\\') { out += u'\\'; ++i; continue; }
            if (n == u'r') { out += u'\r'; ++i; continue; }
            if (n == u'n') { out += u'\n'; ++i; continue; }
        }
        out += c;
    }
    return out;
}

QString Settings_Backup_Reg(const UserSettings& settings)
{
    QString reg = QStringLiteral("Windows Registry Editor Version 5.00") + kRegLineEnd + kRegLineEnd + u'[' + kRegRoot +
                  QStringLiteral("Status]") + kRegLineEnd;
    // An exception ends only this section: the entries gathered so far stay, and the Config
    // section is still tried.
    try {
        if (const auto status = settings.GetStatusSettings())
            for (const auto& [key, value] : *status)
                if (!Backup_Skip_Keys().contains(key, Qt::CaseSensitive))
                    reg += regEntry(key, value);
    } catch (...) {
    }
    reg += kRegLineEnd + kRegLineEnd + u'[' + kRegRoot + QStringLiteral("Config]") + kRegLineEnd;
    try {
        // The skip list is not applied here, so a Config key that shares a name with a skipped
        // Status key is still written.
        if (const auto config = settings.GetConfigSettings())
            for (const auto& [key, value] : *config)
                reg += regEntry(key, value);
    } catch (...) {
    }
    return reg;
}

QString Settings_Backup_Txt(const UserSettings& settings)
{
    // Status entries stand at the top with no heading of their own; only Config gets one.
    QString txt;
    try {
        if (const auto status = settings.GetStatusSettings())
            for (const auto& [key, value] : *status)
                if (!Backup_Skip_Keys().contains(key, Qt::CaseSensitive))
                    txt += key + u'=' + escapeBackupText(value) + kRegLineEnd;
    } catch (...) {
    }
    txt += kRegLineEnd + kRegLineEnd + QStringLiteral("[Config]") + kRegLineEnd;
    try {
        if (const auto config = settings.GetConfigSettings())
            for (const auto& [key, value] : *config)
                txt += key + u'=' + escapeBackupText(value) + kRegLineEnd;
    } catch (...) {
    }
    // Added outside the try blocks, so the marker is there even when a section came out empty or
    // was cut short.
    txt += QString::fromLatin1(kEscapedMarker) + kRegLineEnd;
    return txt;
}

bool BackupSettings(const UserSettings& settings, const QString& utilFolder, const QString& dateFirstStart)
{
    const SettingsBackupFiles files = settingsBackupFiles(utilFolder, dateFirstStart);
    // Both writes run before the results are combined; joining the calls themselves with && would
    // skip the .txt file whenever the .reg file failed.
    const bool reg = writeFile(files.reg, Settings_Backup_Reg(settings));
    const bool txt = writeFile(files.txt, Settings_Backup_Txt(settings));
    return reg && txt;
}

}  // namespace vx::common
