/*
 * Reads the numbered setting lines of one text file into a list of fixed size and writes them back
 * in the same layout. The reader pads a short file, cuts a long one and tells a missing file from
 * an unreadable one. The writer checks and encodes the text before it replaces the file, then
 * empties the cache kept here for the whole program, so that its next user loads fresh values.
 */
#include "production/operations/centre_settings.h"

#include "platform/files/atomic_file.h"
#include "platform/files/legacy_text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::production {

QString centreSettingsPath(const QString& utilFolder)
{
    return QDir(utilFolder).filePath(QStringLiteral("DovirCentSett.txt"));
}

CentreSettings readCentreSettings(const QString& utilFolder)
{
    // The list gets its full size first, so the copy at the end can assign by index and the early
    // returns still hand out 17 lines.
    CentreSettings s;
    for (int i = 0; i < kCentreLines; ++i)
        s.lines.append(QString());
    QFile f(centreSettingsPath(utilFolder));
    if (!f.exists())
        return s;
    s.exists = true;
    if (!f.open(QIODevice::ReadOnly)) {
        s.error = f.errorString();
        return s;
    }
    QString text = files::decodeLegacyText(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A file of another kind (a picture, a database) is no text: none of its
    // lines is read, so no reader takes its bytes for settings.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) {
        s.error = QStringLiteral("no settings file: line %1 is no text").arg(text.left(nul).count(u'\n') + 1);
        return s;
    }
    QStringList lines = text.split(u'\n');
    // The line end of the last line leaves an empty piece, no line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // The writer's own output splits into 18 lines once the last empty piece is gone, as it closes
    // with an extra CR LF; the cap leaves 17.
    s.linesRead = int(std::min<qsizetype>(lines.size(), kCentreLines));
    for (int i = 0; i < s.linesRead; ++i)
        s.lines[i] = lines[i];
    return s;
}

std::optional<QByteArray> centreSettingsBytes(const QStringList& lines, QString* error)
{
    QString text;
    for (int i = 0; i < kCentreLines; ++i)
        text += lines.value(i) + QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
    return files::encodeLegacyText(text, QLatin1String(files::kDefaultLegacyCodePage), error);
}

bool writeCentreSettings(const QString& utilFolder, const QStringList& lines, QString* error)
{
    for (int i = 0; i < kCentreLines; ++i) {
        if (lines.value(i).contains(u'\r') || lines.value(i).contains(u'\n')) {
            if (error)
                *error = QStringLiteral("line %1 holds a line end").arg(i + 1);
            return false;
        }
    }
    if (!QDir().mkpath(utilFolder)) {
        if (error)
            *error = QStringLiteral("cannot create ") + utilFolder;
        return false;
    }
    // Encoding comes before the write: a refused character ends here with the old file untouched.
    const std::optional<QByteArray> bytes = centreSettingsBytes(lines, error);
    if (!bytes)
        return false;
    if (!files::writeFileAtomically(centreSettingsPath(utilFolder), *bytes, error))
        return false;
    lockAccessoryCache().clear();
    return true;
}

LockAccessoryCache& lockAccessoryCache()
{
    static LockAccessoryCache cache;
    return cache;
}

}  // namespace vx::production
