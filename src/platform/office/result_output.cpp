#include "platform/office/result_output.h"

#include "platform/office/document_io.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/system/system_services.h"

#include <QDir>
#include <QFileInfo>

namespace vx::office {

QString safeFileBaseName(const QString& name, const QString& fallback)
{
    QString out;
    for (QChar ch : name) {
        if (ch.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(ch))
            out += QLatin1Char('_');
        else
            out += ch;
    }
    // No leading dots (hidden files, "..") and no trailing dots or blanks
    // (which one file system drops).
    while (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' ')))
        out.remove(0, 1);
    while (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    out = out.left(120);
    return out.isEmpty() ? fallback : out;
}

QString freeFilePath(const QString& folder, const QString& baseName, const QString& extension)
{
    const QDir dir(folder);
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    QString path = dir.filePath(baseName + ext);
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(baseName).arg(n).arg(ext));
    return path;
}

static QString publish(const ResultPlace& place, const QString& baseName, const QString& extension,
                       const std::function<void(const QString&)>& save)
{
    if (place.reportsFolder.isEmpty())
        throw OfficeError(QStringLiteral("No reports folder is set"));
    if (!QDir().mkpath(place.reportsFolder))
        throw OfficeError(QStringLiteral("The reports folder \"%1\" cannot be created").arg(place.reportsFolder));
    const QString path = freeFilePath(place.reportsFolder, safeFileBaseName(baseName), extension);
    save(path);
    if (place.openWithDesktop && place.opener && !place.opener->open(path))
        throw OfficeError(QStringLiteral("\"%1\" was saved but could not be opened").arg(path));
    return path;
}

QString leaveWorkbookForUser(const Workbook& book, const ResultPlace& place, const QString& baseName,
                             const QString& extension)
{
    return publish(place, baseName, extension, [&](const QString& path) { saveWorkbook(book, path); });
}

QString leaveDocumentForUser(const Document& doc, const ResultPlace& place, const QString& baseName,
                             const QString& extension)
{
    return publish(place, baseName, extension, [&](const QString& path) { saveDocument(doc, path); });
}

}  // namespace vx::office
