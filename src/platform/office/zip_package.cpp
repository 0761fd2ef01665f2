#include "platform/office/zip_package.h"

#include "platform/office/office_error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <zip.h>

namespace vx::office {

struct ZipReader::Impl {
    zip_t* za = nullptr;
    QString path;
};

ZipReader::ZipReader(const QString& path) : d(std::make_unique<Impl>())
{
    d->path = path;
    if (!QFileInfo(path).isFile())
        throw OfficeError(QStringLiteral("The file \"%1\" does not exist").arg(path));
    int err = 0;
    d->za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!d->za)
        throw OfficeError(QStringLiteral("The file \"%1\" is not a workbook or document package").arg(path));
}

ZipReader::~ZipReader()
{
    if (d->za)
        zip_discard(d->za);
}

bool ZipReader::contains(const QString& name) const
{
    return zip_name_locate(d->za, name.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipReader::read(const QString& name) const
{
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(d->za, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw OfficeError(QStringLiteral("The file \"%1\" has no part %2").arg(d->path, name));
    if (st.size > 1u << 30)
        throw OfficeError(QStringLiteral("The part %1 of \"%2\" is too large").arg(name, d->path));
    zip_file_t* f = zip_fopen(d->za, n.constData(), 0);
    if (!f)
        throw OfficeError(QStringLiteral("The part %1 of \"%2\" cannot be read").arg(name, d->path));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0 || zip_uint64_t(got) != st.size)
        throw OfficeError(QStringLiteral("The part %1 of \"%2\" is damaged").arg(name, d->path));
    return data;
}

QStringList ZipReader::names() const
{
    QStringList out;
    zip_int64_t n = zip_get_num_entries(d->za, 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(d->za, zip_uint64_t(i), 0))
            out << QString::fromUtf8(name);
    return out;
}

void ZipWriter::add(const QString& name, const QByteArray& data, bool compress)
{
    m_entries.push_back({name, data, compress});
}

void ZipWriter::save(const QString& path) const
{
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!za)
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be created").arg(path));
    for (const Entry& e : m_entries) {
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        zip_int64_t idx = src ? zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(za);
            throw OfficeError(QStringLiteral("The file \"%1\" cannot be written").arg(path));
        }
        zip_set_file_compression(za, zip_uint64_t(idx), e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 e.compress ? 1 : 0);  // fast deflate: these parts are large and simple
    }
    if (zip_close(za) != 0) {
        QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        throw OfficeError(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, why));
    }
}

void writeAtomically(const QString& path, const std::function<void(const QString&)>& write)
{
    const QFileInfo fi(path);
    if (fi.isDir())
        throw OfficeError(QStringLiteral("\"%1\" is a folder, not a file").arg(path));
    const QDir dir = fi.absoluteDir();
    if (!dir.exists())
        throw OfficeError(QStringLiteral("The folder \"%1\" does not exist").arg(dir.path()));
    QString tmp;
    {
        QTemporaryFile t(dir.filePath(QStringLiteral(".~") + fi.fileName() + QStringLiteral(".XXXXXX")));
        t.setAutoRemove(false);
        if (!t.open())
            throw OfficeError(QStringLiteral("The file \"%1\" cannot be written: %2").arg(path, t.errorString()));
        tmp = t.fileName();
    }
    try {
        write(tmp);
        // The temporary file was made private; the result is an ordinary file.
        QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                       | QFileDevice::ReadOther);
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(tmp).toStdString()),
                                std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
        if (ec)
            throw OfficeError(QStringLiteral("The file \"%1\" cannot be replaced: %2")
                                  .arg(path, QString::fromLocal8Bit(ec.message().c_str())));
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

QString resolvePartPath(const QString& baseFolder, const QString& target)
{
    QString joined = target.startsWith(QLatin1Char('/')) ? target.mid(1)
                     : baseFolder.isEmpty() ? target
                                            : baseFolder + QLatin1Char('/') + target;
    QStringList out;
    for (const QString& part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
        {
            if (!out.isEmpty())
                out.removeLast();
        } else if (part != QLatin1String(".")) {
            out << part;
        }
    }
    return out.join(QLatin1Char('/'));
}

}  // namespace vx::office
