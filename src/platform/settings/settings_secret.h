#pragma once
// Protection of a secret setting (a password another service needs back in
// clear): sealed with a per-user key kept beside the settings file and
// readable by its owner only. A user who can read the key can read the
// secret; the protection keeps it out of the settings file, its backups and
// over-the-shoulder views.

#include <QString>

namespace vx::settings {

class SettingsStore;

class SettingsSecret {
public:
    // The key lives in keyFile; it is made on the first protect.
    explicit SettingsSecret(QString keyFile);
    // The key file beside the store's file.
    static QString keyFileFor(const SettingsStore& store);

    // The sealed text (a marker, then base64). An empty text stays empty.
    // Throws SettingsError when the key cannot be made or read.
    QString protect(const QString& plain) const;
    // The clear text of a sealed value. A value that is not sealed, or does
    // not open with this key, comes back unchanged with *opened false.
    QString unprotect(const QString& stored, bool* opened = nullptr) const;

private:
    QByteArray key(bool create) const;
    QString m_keyFile;
};

}  // namespace vx::settings
