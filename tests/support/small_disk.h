#pragma once
// A folder on a disk of its own that holds little: a small in-memory file
// system mounted over the folder, so that what the program writes there
// meets a disk that really fills (the system's own "No space left on
// device", the free space the system reports). The mount lives in a mount
// namespace of the test's main thread alone and goes with the object; the
// rest of the machine never sees it. Mounting needs the right to; without it
// mounted() is false and why() says what refused.

#include <QString>
#include <QtGlobal>

namespace vx::test {

class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Fills the disk with one file until no more than bytes stay free
    // (whole blocks); false when it could not.
    bool leaveFree(qint64 bytes);
    // What the system reports free on the disk now.
    qint64 freeBytes() const;
    // The name of the file that fills it.
    static QString fillerName() { return QStringLiteral("filler.bin"); }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

}  // namespace vx::test
