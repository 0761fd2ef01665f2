#include "platform/office/result_output.h"

#include "platform/office/document_io.h"
#include "platform/office/office_error.h"
#include "platform/office/workbook_io.h"
#include "platform/system/system_services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>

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
    const QString base = safeFileBaseName(baseName);
    const QString ext = extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    // Written under a temporary name first, then given the first free name
    // by a link that fails when the name is taken: a result that another run
    // saved meanwhile under the same name is never replaced.
    QString tmp;
    {
        // A name the next start's clean-up knows, should this run be killed.
        QTemporaryFile t(QDir(place.reportsFolder).filePath(QStringLiteral(".~vxtmp-XXXXXX") + ext));
        t.setAutoRemove(false);
        if (!t.open())
            throw OfficeError(QStringLiteral("The reports folder \"%1\" cannot be written: %2")
                                  .arg(place.reportsFolder, t.errorString()));
        // Made private; the result (written over it, keeping its mode) is
        // an ordinary file.
        t.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
        tmp = t.fileName();
    }
    QString path;
    try {
        save(tmp);
        const std::filesystem::path from(QFile::encodeName(tmp).toStdString());
        for (int attempt = 0; path.isEmpty(); ++attempt) {
            const QString candidate = freeFilePath(place.reportsFolder, base, ext);
            const std::filesystem::path to(QFile::encodeName(candidate).toStdString());
            std::error_code ec;
            std::filesystem::create_hard_link(from, to, ec);
            if (ec && ec != std::errc::file_exists && !QFileInfo::exists(candidate)) {
                // A file system without links: the name was free a moment ago.
                ec.clear();
                std::filesystem::rename(from, to, ec);
            }
            if (!ec)
                path = candidate;
            else if (ec != std::errc::file_exists && !QFileInfo::exists(candidate))
                throw OfficeError(QStringLiteral("The file \"%1\" cannot be saved: %2")
                                      .arg(candidate, QString::fromLocal8Bit(ec.message().c_str())),
                                  ec == std::errc::no_space_on_device);
            else if (attempt >= 100)
                throw OfficeError(QStringLiteral("No free name for \"%1\" in \"%2\"").arg(base + ext, place.reportsFolder));
        }
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    QFile::remove(tmp);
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
