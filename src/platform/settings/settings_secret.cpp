/*
 * Seals a text with libsodium's secretbox under a key from a file, and opens it again. Sealing
 * makes the key file when there is none; opening only reads it, and hands back the stored text
 * itself when it cannot open it. Both take the key afresh from the file and wipe their copy after
 * use. The sealed form is the marker, then base64 of nonce, authentication tag and ciphertext.
 */
#include "platform/settings/settings_secret.h"

#include "platform/files/atomic_file.h"
#include "platform/settings/settings_store.h"

#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vx::settings {

namespace {

const QLatin1String kMarker("vxsb1:");
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void initSodium()
{
    // A repeated call returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        throw SettingsError(QStringLiteral("the protection library cannot start (no random source)"));
}

QByteArray readKey(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    // One byte more than a key is asked for, so a file that is too long fails the size check
    // instead of passing as its first 32 bytes.
    const QByteArray key = f.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != int(crypto_secretbox_KEYBYTES))
        return QByteArray();
    // Looser rights than the owner's are taken back.
    if ((f.permissions() & ~(kOwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        f.setPermissions(kOwnerOnly);
    return key;
}

}  // namespace

SettingsSecret::SettingsSecret(QString keyFile) : m_keyFile(std::move(keyFile)) {}

QString SettingsSecret::keyFileFor(const SettingsStore& store)
{
    return QFileInfo(store.path()).dir().filePath(QStringLiteral("settings.key"));
}

QByteArray SettingsSecret::key(bool create) const
{
    initSodium();
    QByteArray key = readKey(m_keyFile);
    if (!key.isEmpty() || !create)
        return key;
    // A file that is there but yields no key is not replaced: a new key could not open what the
    // old one sealed.
    if (QFileInfo::exists(m_keyFile))
        throw SettingsError(QStringLiteral("the key file %1 cannot be read").arg(QDir::toNativeSeparators(m_keyFile)));
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray fresh(int(crypto_secretbox_KEYBYTES), '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char*>(fresh.data()));
    QString error;
    const bool ok = vx::files::replaceFileAtomically(
        m_keyFile,
        [&fresh](const QString& tmp, QString* err) {
            QFile f(tmp);
            // Owner-only before the first byte is written.
            if (!f.setPermissions(kOwnerOnly) || !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                *err = f.errorString();
                return false;
            }
            // The flush brings a write error out here, before the temporary file takes the key's
            // place.
            if (f.write(fresh) != fresh.size() || !f.flush()) {
                *err = f.errorString();
                return false;
            }
            return true;
        },
        &error);
    // Wiped before the result is looked at, so a failed write leaves no key in this buffer either.
    sodium_memzero(fresh.data(), size_t(fresh.size()));
    if (!ok)
        throw SettingsError(QStringLiteral("the key file %1 cannot be written: %2")
                                .arg(QDir::toNativeSeparators(m_keyFile), error));
    // Two programs making the key at once: both use the one that stayed.
    key = readKey(m_keyFile);
    if (key.isEmpty())
        throw SettingsError(QStringLiteral("the key file %1 cannot be read").arg(QDir::toNativeSeparators(m_keyFile)));
    return key;
}

QString SettingsSecret::protect(const QString& plain) const
{
    if (plain.isEmpty())
        return QString();
    QByteArray k = key(true);
    const QByteArray message = plain.toUtf8();
    // Three bytes of UTF-8 give 24 + 16 + 3 = 43 bytes, which are 60 characters of base64.
    QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key; a fresh random one also makes equal texts seal
    // differently.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(k.constData()));
    sodium_memzero(k.data(), size_t(k.size()));
    return kMarker + QString::fromLatin1(box.toBase64());
}

QString SettingsSecret::unprotect(const QString& stored, bool* opened) const
{
    if (opened)
        *opened = false;
    if (!stored.startsWith(kMarker))
        return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kMarker.size()).toLatin1());
    const qsizetype head = qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
    // With less than nonce and tag, 40 bytes, the size of plain below would be negative.
    if (box.size() < head)
        return stored;
    QByteArray k;
    try {
        // Opening must not make a key: a new one would open nothing sealed before.
        k = key(false);
    } catch (const SettingsError&) {
        return stored;
    }
    if (k.isEmpty())
        return stored;
    QByteArray plain(box.size() - head, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                              nonce + crypto_secretbox_NONCEBYTES,
                                              static_cast<unsigned long long>(box.size() - qsizetype(crypto_secretbox_NONCEBYTES)),
                                              nonce, reinterpret_cast<const unsigned char*>(k.constData()));
    sodium_memzero(k.data(), size_t(k.size()));
    // The tag did not match: another key, or a changed text.
    if (rc != 0)
        return stored;
    if (opened)
        *opened = true;
    return QString::fromUtf8(plain);
}

}  // namespace vx::settings
