#pragma once
// Checked file writes and locks that die with their process.
//
// A file is replaced only by a complete, flushed copy: the new contents go
// to a temporary file beside it, every byte and the flush to disk are
// checked, and a rename puts it in place. On any failure the old file stays
// as it was and the call says why.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QLockFile;

namespace vx::files {

// Replaces (or creates) path with bytes. false and *error on failure;
// *noRoom tells whether the system refused for want of room on the disk.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         bool* noRoom = nullptr);

// For libraries that write a file themselves by name: write gets the path of
// a fresh temporary file beside path and returns false (with *error) on
// failure; its result is then flushed to disk and renamed over path.
// Exceptions from write pass through after the temporary file is removed.
bool replaceFileAtomically(const QString& path,
                           const std::function<bool(const QString& tmpPath, QString* error)>& write,
                           QString* error = nullptr, bool* noRoom = nullptr);

// Creates path with bytes, whole or not at all, and never over a file that
// is there already: false and *error when one is (or appears meanwhile).
// *noRoom as above.
bool writeNewFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                            bool* noRoom = nullptr);

// A test hook: called with the file's path just before each finished
// temporary file of the calls above takes its name (the moment a kill
// leaves the most behind). Off unless a test sets it; empty turns it off.
void observeFileWrites(std::function<void(const QString& path)> observer);

// After a failed write of path: whether its disk has no room left for it
// (the failure was a full disk, not the file or its folder).
bool noRoomFor(const QString& path);

// What a write that found no room tells: that the disk is full, naming path
// (the file the user asked for, never the temporary one it was written
// under), and what to do.
QString noRoomMessage(const QString& path);

// Whether a system error code (errno) of a failed write means that the disk,
// or the user's share of it, has no room left.
bool isNoRoomError(int systemError);

// True for the names of the temporary files the calls above make, and of
// others this system makes beside its results (".~" ... "vxtmp-" ...).
bool isAtomicWriteTempName(const QString& fileName);

// Removes the temporary files that a killed or failed run left in folder
// (not its subfolders); a write still in progress is left alone. Returns
// how many were removed.
int removeLeftoverTempFiles(const QString& folder);

// An exclusive lock on a lock file that the system releases when its
// holder ends, however it ends: an empty lock file, or one whose holder was
// killed, is free. unlock() removes the lock file while still holding it; a
// taker checks that the file it locked is still the one under that name.
class FileLock {
public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Does not wait. false when another holder has it, or the lock file
    // cannot be created (see errorString and isHeldElsewhere).
    bool tryLock();
    // Tries again and again for timeoutMs.
    bool lock(int timeoutMs);
    void unlock();
    bool isLocked() const;
    // After a failed try: true when another holder has it (not an error of ours).
    bool isHeldElsewhere() const { return m_heldElsewhere; }
    QString errorString() const { return m_error; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    std::unique_ptr<QLockFile> m_qtLock;  // where the system has no flock
    bool m_heldElsewhere = false;
    QString m_error;
};

}  // namespace vx::files
