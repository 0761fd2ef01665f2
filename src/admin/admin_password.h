#pragma once
// The administrator password: row 7 of the work database's options table.
// The row holds a salted password hash; a row written by an older
// installation in clear text is still accepted once and then replaced by its
// hash. The password itself is never stored.

#include <QString>

namespace vx::db {
class Database;
}

namespace vx::admin {

inline constexpr int kPasswordRow = 7;

// What the start-up found in row 7.
enum class PasswordOutcome {
    None,        // no row 7, or an empty value: no password is set
    Stored,      // a hash or an older clear text
    Unreadable,  // the database or its table cannot be read: no entry matches
};

class AdminPassword {
public:
    // Reads row 7 of the open work database; a null database or a failing
    // read gives Unreadable.
    static AdminPassword read(vx::db::Database* workDb);
    static AdminPassword none() { return AdminPassword(PasswordOutcome::None, QString()); }
    static AdminPassword unreadable() { return AdminPassword(PasswordOutcome::Unreadable, QString()); }

    PasswordOutcome outcome() const { return m_outcome; }
    // true when the stored value is an older clear text, to be hashed.
    bool isClearText() const;

    // The entry against the password in force: with none set only the empty
    // entry passes; an unreadable row lets nothing pass.
    bool matches(const QString& entry) const;

    // Stores entry as the password in force (row 7 made when missing, its
    // hash written; an empty entry removes the password). Throws DbError or
    // std::runtime_error; on a failure the row and this object are unchanged.
    void change(vx::db::Database& workDb, const QString& entry);

private:
    AdminPassword(PasswordOutcome outcome, QString stored) : m_outcome(outcome), m_stored(std::move(stored)) {}
    PasswordOutcome m_outcome;
    QString m_stored;  // the row's value: a hash or an older clear text
};

// A salted hash of the password in the password-hash library's string form.
// Throws std::runtime_error when it cannot be made.
QString hashAdminPassword(const QString& password);
// true for a value in that form (whatever its parameters).
bool isAdminPasswordHash(const QString& value);

enum class PasswordChange {
    Changed,
    NewDiffer,  // the two new entries differ: (Conv, 93)
    OldWrong,   // the old entry is not the password in force: (Conv, 92)
    Failed,     // the row could not be written: error holds why
};

// The password change of the settings tab: both checks first, then the
// store. Nothing is written unless both checks pass.
PasswordChange changeAdminPassword(vx::db::Database* workDb, AdminPassword& inForce, const QString& oldEntry,
                                   const QString& newEntry, const QString& newAgain, QString* error = nullptr);

}  // namespace vx::admin
