/*
 * Reads and builds zip packages over libzip and turns its failures into OfficeError. ZipReader
 * opens an archive read-only and charges each part it inflates to one shared byte budget.
 * ZipWriter collects entries, builds the archive in memory and hands the finished bytes to the
 * atomic file layer. writeAtomically offers the same replacement to code that writes its own file,
 * and resolvePartPath normalises the targets by which parts refer to each other.
 */
#include "platform/office/zip_package.h"

#include "platform/office/office_error.h"
#include "platform/office/read_limits.h"
#include "platform/files/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <zip.h>

namespace vx::office {

struct ZipReader::Impl {
    zip_t* za = nullptr;
    QString path;
    // Lowered by read, which can be const because the counter sits behind the d pointer.
    qint64 bytesLeft = limits::kMaxPackageBytes;  // what may still be inflated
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
    if (zip_get_num_entries(d->za, 0) > limits::kMaxPackageEntries) {
        // The destructor does not run for an object whose constructor throws, so the archive is
        // released by hand here.
        zip_discard(d->za);
        d->za = nullptr;
        throw OfficeError(QStringLiteral("The file \"%1\" has more than %2 parts").arg(path).arg(limits::kMaxPackageEntries));
    }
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
    // The size is the package's own word; more is never inflated, and all
    // parts read from one package together stay within the limit.
    if (st.size > zip_uint64_t(d->bytesLeft))
        throw OfficeError(QStringLiteral("The file \"%1\" unpacks to more than %2 MB")
                              .arg(d->path).arg(limits::kMaxPackageBytes >> 20));
    // Charged before reading and never given back, so reading a part again costs again: with 10 MB
    // left, a 6 MB part can be read once but not twice.
    d->bytesLeft -= qint64(st.size);
    zip_file_t* f = zip_fopen(d->za, n.constData(), 0);
    if (!f)
        throw OfficeError(QStringLiteral("The part %1 of \"%2\" cannot be read").arg(name, d->path));
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // The buffer starts uninitialised, so a short read must fail rather than hand out unfilled
    // bytes.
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

QByteArray ZipWriter::bytes() const
{
    // Built in memory: a half-written package never reaches the disk, and
    // the one file write is checked whole by the caller.
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &ze);
    if (!buffer) {
        zip_error_fini(&ze);
        throw OfficeError(QStringLiteral("No memory for a package"));
    }
    zip_t* za = zip_open_from_source(buffer, ZIP_TRUNCATE, &ze);
    if (!za) {
        // A successful open takes over the source. After a failed one it is still ours and must be
        // freed here.
        zip_source_free(buffer);
        zip_error_fini(&ze);
        throw OfficeError(QStringLiteral("No memory for a package"));
    }
    zip_error_fini(&ze);
    zip_source_keep(buffer);  // still ours after the close
    // Gives up the reference kept above on each way out, including the throws below.
    struct BufferGuard { zip_source_t* s; ~BufferGuard() { zip_source_free(s); } } guard{buffer};
    for (const Entry& e : m_entries) {
        // The source points into the entry's bytes without copying them, and libzip reads them in
        // zip_close, so m_entries must not change before that.
        zip_source_t* src = zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        zip_int64_t idx = src ? zip_file_add(za, e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // A source belongs to the archive once it is added; one that was not added has to be
            // freed here.
            if (src)
                zip_source_free(src);
            zip_discard(za);
            throw OfficeError(QStringLiteral("The part %1 cannot be added to the package").arg(e.name));
        }
        zip_set_file_compression(za, zip_uint64_t(idx), e.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                 e.compress ? 1 : 0);  // fast deflate: these parts are large and simple
    }
    if (zip_close(za) != 0) {
        // A failed close leaves the archive open. Its error text is fetched before the discard
        // destroys it.
        QString why = QString::fromUtf8(zip_strerror(za));
        zip_discard(za);
        throw OfficeError(QStringLiteral("The package cannot be built: %1").arg(why));
    }
    QByteArray out;
    if (zip_source_open(buffer) != 0)
        throw OfficeError(QStringLiteral("The package cannot be built"));
    // The distance to the end gives the size of the finished package.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
        out.resize(qsizetype(size));
        // A short read empties the result, so it ends in the same error as an empty package.
        if (zip_source_read(buffer, out.data(), zip_uint64_t(size)) != size)
            out.clear();
    }
    zip_source_close(buffer);
    if (out.isEmpty())
        throw OfficeError(QStringLiteral("The package cannot be built"));
    return out;
}

void ZipWriter::save(const QString& path) const
{
    // Building comes first: if it throws, path has not been touched.
    const QByteArray data = bytes();
    QString why;
    bool noRoom = false;
    if (!vx::files::writeFileAtomically(path, data, &why, &noRoom))
        throw OfficeError(why, noRoom);
}

void writeAtomically(const QString& path, const std::function<void(const QString&)>& write)
{
    QString why;
    bool noRoom = false;
    // write reports failure by throwing, so the callback itself returns true and leaves its error
    // string unused.
    const bool ok = vx::files::replaceFileAtomically(
        path,
        [&](const QString& tmp, QString*) {
            write(tmp);
            return true;
        },
        &why, &noRoom);
    if (!ok)
        throw OfficeError(why, noRoom);
}

// With the base folder "xl", the target "../media/a.png" gives "media/a.png", while "/xl/b.xml"
// ignores the base and gives "xl/b.xml". A ".." with nothing left to remove is dropped, so the
// result never climbs above the package root.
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
