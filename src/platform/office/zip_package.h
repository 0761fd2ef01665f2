#pragma once
// Zip packages (the container of .xlsx, .docx, .ods and .odt) over libzip,
// and the write-beside-then-rename rule every writer of the layer follows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <list>
#include <memory>

namespace vx::office {

class ZipReader {
public:
    // Throws OfficeError when the file is missing or no zip package.
    explicit ZipReader(const QString& path);
    ~ZipReader();
    bool contains(const QString& name) const;
    // Throws OfficeError when the entry is missing or damaged.
    QByteArray read(const QString& name) const;
    QStringList names() const;
private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class ZipWriter {
public:
    ZipWriter() = default;
    // Entries keep the order they are added in.
    void add(const QString& name, const QByteArray& data, bool compress = true);
    // The whole package.
    QByteArray bytes() const;
    // Writes the package to path (checked whole, then renamed into place);
    // throws OfficeError on failure.
    void save(const QString& path) const;
private:
    struct Entry { QString name; QByteArray data; bool compress; };
    std::list<Entry> m_entries;
};

// Writes a file under path through a temporary file in the same folder, a
// flush to disk and a rename, so a failed write never leaves a half-written
// file under the final name. write gets the temporary path. Throws OfficeError.
void writeAtomically(const QString& path, const std::function<void(const QString& tmpPath)>& write);

// "dir/a/../b.xml" -> "dir/b.xml"; a target relative to the part's folder.
QString resolvePartPath(const QString& baseFolder, const QString& target);

}  // namespace vx::office
