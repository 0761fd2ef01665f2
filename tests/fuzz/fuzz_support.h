#pragma once
// What the fuzz targets share: the input as text, and a scratch file to
// hand to readers that only take a path.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vx::fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input read as UTF-8 (invalid sequences become U+FFFD, as any reader of
// outside texts would see them).
inline QString text(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input split at its first line end: a short first part (a key, a tag)
// and the rest (the text it is looked for in).
void splitFirstLine(const QString& all, QString* first, QString* rest);

// A file in this run's own scratch folder holding the bytes, named with
// the suffix; replaced on every call.
QString scratchFile(const QByteArray& bytes, const QString& suffix);
// The scratch folder, for targets that create files of their own.
QString scratchFolder();

}  // namespace vx::fuzz
