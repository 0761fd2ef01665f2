#include "admin/admin_password.h"

#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace vx::admin {

namespace {

void initSodium()
{
    // Safe to call from every user; it only fails when no random source exists.
    if (sodium_init() < 0)
        throw std::runtime_error("the password library cannot start (no random source)");
}

// Compares in time that does not depend on where the texts differ.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    return x.isEmpty() || sodium_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

}  // namespace

QString hashAdminPassword(const QString& password)
{
    initSodium();
    const QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("the password hash cannot be made (out of memory)");
    return QString::fromLatin1(out);
}

bool isAdminPasswordHash(const QString& value)
{
    return value.startsWith(QLatin1String("$argon2id$")) || value.startsWith(QLatin1String("$argon2i$"));
}

AdminPassword AdminPassword::read(vx::db::Database* workDb)
{
    if (!workDb)
        return unreadable();
    try {
        auto rs = workDb->openRecordset(QStringLiteral("SELECT Value FROM options WHERE ID = ?"),
                                        vx::db::RecordsetType::Snapshot, {kPasswordRow});
        if (rs->eof())
            return none();
        const QVariant v = rs->value(0);
        if (v.isNull() || v.toString().isEmpty())
            return none();
        return AdminPassword(PasswordOutcome::Stored, v.toString());
    } catch (...) {
        return unreadable();
    }
}

bool AdminPassword::isClearText() const
{
    return m_outcome == PasswordOutcome::Stored && !isAdminPasswordHash(m_stored);
}

bool AdminPassword::matches(const QString& entry) const
{
    switch (m_outcome) {
    case PasswordOutcome::None:
        return entry.isEmpty();
    case PasswordOutcome::Unreadable:
        return false;
    case PasswordOutcome::Stored:
        break;
    }
    if (!isAdminPasswordHash(m_stored))
        return sameText(entry, m_stored);
    initSodium();
    const QByteArray hash = m_stored.toLatin1();
    const QByteArray plain = entry.toUtf8();
    // A damaged hash verifies nothing.
    return crypto_pwhash_str_verify(hash.constData(), plain.constData(), static_cast<unsigned long long>(plain.size()))
           == 0;
}

void AdminPassword::change(vx::db::Database& workDb, const QString& entry)
{
    const QString value = entry.isEmpty() ? QString(QLatin1String("")) : hashAdminPassword(entry);
    auto tx = workDb.transaction();
    const int present = workDb.scalar(QStringLiteral("SELECT COUNT(*) FROM options WHERE ID = ?"), {kPasswordRow}).toInt();
    if (present == 0)
        workDb.execute(QStringLiteral("INSERT INTO options (ID, Value) VALUES (?, ?)"), {kPasswordRow, value});
    else
        workDb.execute(QStringLiteral("UPDATE options SET Value = ? WHERE ID = ?"), {value, kPasswordRow});
    tx.commit();
    *this = entry.isEmpty() ? none() : AdminPassword(PasswordOutcome::Stored, value);
}

PasswordChange changeAdminPassword(vx::db::Database* workDb, AdminPassword& inForce, const QString& oldEntry,
                                   const QString& newEntry, const QString& newAgain, QString* error)
{
    if (newEntry != newAgain)
        return PasswordChange::NewDiffer;
    if (!inForce.matches(oldEntry))
        return PasswordChange::OldWrong;
    try {
        if (!workDb)
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("the work database is not open"));
        inForce.change(*workDb, newEntry);
        return PasswordChange::Changed;
    } catch (const vx::db::DbError& e) {
        if (error)
            *error = e.message();
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromLocal8Bit(e.what());
    }
    return PasswordChange::Failed;
}

}  // namespace vx::admin
