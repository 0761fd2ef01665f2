#pragma once
// The logic of the store exchange window (Store_Export), without widgets:
// the documents of the current store database and of another one, copied
// whole in either direction or deleted on either side, and a new exchange
// database made from the store template. Copies go by column name and post
// nothing; each command is one transaction on its target.

#include "store/tables/store_tables.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::store {

enum class ExchangeSide { Current, Other };

struct ExchangeEntry {
    int32_t number = 0;
    QString text;  // "<number> - <Date>"
};

enum class ExchangeStatus {
    Done,      // everything asked for was done (see refused for taken numbers)
    Refused,   // the command was refused as a whole: nothing written (message says why)
    Declined,  // the user answered No
    Failed,    // a write or read failed: nothing written (message says why)
    NoRight,   // the user's rights refuse it: nothing written or asked (message says which)
};

struct ExchangeOutcome {
    ExchangeStatus status = ExchangeStatus::Failed;
    QList<int32_t> done;     // numbers copied or deleted
    QList<int32_t> refused;  // numbers the target already holds
    QList<int32_t> gone;     // numbers the source no longer holds (deleted since it was listed)
    QString message;
};

// The gate a database passes before the window uses it (TestDatabases with
// the path, allow upgrade and upgrade without asking); the kind word, or the
// empty text when refused (the gate reports why).
using DatabaseGate = std::function<QString(const QString& path, bool allowUpgrade, bool silentUpgrade)>;

// The store document rights, for writes into the current store database
// (whichever side names its file): none set allows.
struct ExchangeRights {
    std::function<bool()> add;     // "Add Store Documents"
    std::function<bool()> remove;  // "Delete Store Documents"
    QString noAdd;                 // the refusals' texts
    QString noRemove;
};

class StoreExchangeModel {
public:
    // ask: the delete question (Yes/No, silent No); true for Yes.
    StoreExchangeModel(QString currentPath, DatabaseGate gate, std::function<bool(const QString&)> ask);

    void setKind(DocKind kind) { m_kind = kind; }
    DocKind kind() const { return m_kind; }
    const QString& currentPath() const { return m_current; }
    const QString& otherPath() const { return m_other; }
    void setRights(ExchangeRights rights) { m_rights = std::move(rights); }

    // Whether the file is a store database of this version ("Skladv17",
    // version 17); why not in *why.
    static bool isStoreDatabase(const QString& path, QString* why = nullptr);

    // Fill_List1 / Fill_List2: the side's documents of the chosen kind in
    // table order; nullopt (why set) when the side is no store database.
    std::optional<QList<ExchangeEntry>> list(ExchangeSide side, QString* why = nullptr) const;

    // Open_List2: the chosen file becomes the other side (gate without
    // upgrade). An empty path (a cancelled dialog) changes nothing.
    bool openOther(const QString& path, QString* why = nullptr);

    // New_DB: the dated default name in the archive folder.
    static QString defaultNewName(const QString& archiveFolder, const QDateTime& now);
    // The chosen name with its file name's extension made ".mdb".
    static QString withMdbExtension(const QString& chosen);
    // Copies the template to the chosen name (never over a file), checks
    // it and makes it the other side. An empty choice cancels (false, no why).
    bool newDatabase(const QString& chosen, const QString& templatePath, QString* why = nullptr);

    // ">" (from Current) or "<" (from Other): the selected documents, in
    // one transaction on the target.
    ExchangeOutcome copy(ExchangeSide from, const QList<int32_t>& numbers);
    // Deletes the selected documents of a side after one question.
    ExchangeOutcome remove(ExchangeSide side, const QList<int32_t>& numbers);

private:
    QString pathOf(ExchangeSide side) const { return side == ExchangeSide::Current ? m_current : m_other; }
    bool isCurrentStore(ExchangeSide side) const;

    QString m_current;
    QString m_other;
    DocKind m_kind = DocKind::In;
    DatabaseGate m_gate;
    std::function<bool(const QString&)> m_ask;
    ExchangeRights m_rights;
};

}  // namespace vx::store
