/*
 * Reads the store's nomen table into memory once, then works through Report1, Report4 and Report5
 * in two steps each. The first step writes the raw material's code and name into a row, worked out
 * from the article code in s0; the second copies the grouping columns of the first row of each
 * code to the others. The second step recognises changed rows by comparing the new code with s0,
 * so it must come after the first. One Substitution object serves all three tables, because it
 * remembers which coloured items have already been added to the store.
 */
#include "pricing/materials/raw_materials.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "model/model_log.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"

#include <QHash>
#include <QSet>
#include <exception>

namespace vx::pricing {

namespace {

QString rawTextOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }
// Codes are matched without regard to letter case, so each lookup in m_nomen and m_added must fold
// its key first.
QString rawFold(const QString& s) { return s.toCaseFolded(); }

struct Nomen {
    QVariantMap row;  // the columns copied to an added coloured variant
    QString t1() const { return rawTextOf(row.value(QStringLiteral("t1"))); }
    QString name() const { return rawTextOf(row.value(QStringLiteral("Name"))); }
};

// Used for reading nomen and again for building the insert, so a column added here is both loaded
// and copied. The code itself is left out because a variant gets its own.
const QStringList kCopied = {QStringLiteral("Name"),    QStringLiteral("f_razb"),   QStringLiteral("cod_m"),
                             QStringLiteral("del_flag"), QStringLiteral("Catalog"), QStringLiteral("Krit_Col"),
                             QStringLiteral("comment"),  QStringLiteral("max_size"), QStringLiteral("min_size"),
                             QStringLiteral("Group")};

class Substitution {
public:
    Substitution(db::Database& work, db::Database& store, model::EngineLog& log)
        : m_work(work), m_store(store), m_log(log)
    {
        auto rs = store.openRecordset(QStringLiteral("SELECT * FROM nomen ORDER BY rowid"), db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext()) {
            Nomen n;
            n.row.insert(QStringLiteral("t1"), rs->value(QStringLiteral("t1")));
            for (const QString& c : kCopied)
                n.row.insert(c, rs->value(c));
            const QString key = rawFold(rawTextOf(rs->value(QStringLiteral("nom_N"))));
            // The first row by rowid wins where several codes fold to the same key.
            if (!m_nomen.contains(key))
                m_nomen.insert(key, n);
        }
    }
    bool empty() const { return m_nomen.isEmpty(); }

    // Works from s0 and leaves it unchanged, so the outcome does not depend on what codeColumn
    // held before. Table and column names cannot be bound as parameters and are joined into the
    // text, so callers must pass fixed names.
    void substitute(const QString& table, const QString& codeColumn, const QString& nameColumn)
    {
        auto rs = m_work.openRecordset(QStringLiteral("SELECT rowid, s0 FROM ") + table + QStringLiteral(" ORDER BY rowid"),
                                       db::RecordsetType::Snapshot);
        // The rows are collected first, so the table is not updated while it is still being read.
        QList<std::pair<qint64, QString>> rows;
        for (; !rs->eof(); rs->moveNext())
            rows.append({rs->value(0).toLongLong(), rawTextOf(rs->value(1))});
        const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + codeColumn +
                               QStringLiteral(" = ?, ") + nameColumn + QStringLiteral(" = ? WHERE rowid = ?");
        for (const auto& [rowid, s0] : rows) {
            const QString id = common::Extract_ID(s0);
            const QString colour = common::Extract_Color(s0);
            auto article = m_nomen.constFind(rawFold(id));
            // An article unknown to nomen or without a t1 is no error: the row keeps its code.
            if (article == m_nomen.constEnd() || article->t1().isEmpty())
                continue;
            // Only the code part of t1 is used; the colour comes from the row itself. Raw code R5
            // and colour W make the target R5(W).
            const QString rawId = common::Extract_ID(article->t1());
            auto raw = m_nomen.constFind(rawFold(rawId));
            if (colour.isEmpty()) {
                if (raw == m_nomen.constEnd()) {
                    m_log.error(QStringLiteral("Raw material: ") + rawId + QStringLiteral(" not found!"));
                    continue;
                }
                m_work.execute(update, {rawId, raw->name(), rowid});
                continue;
            }
            const QString target = rawId + u'(' + colour + u')';
            auto coloured = m_nomen.constFind(rawFold(target));
            // A coloured item already in the store brings its own name; a variant added below
            // takes the plain item's name.
            if (coloured != m_nomen.constEnd()) {
                m_work.execute(update, {target, coloured->name(), rowid});
                continue;
            }
            if (raw == m_nomen.constEnd()) {
                m_log.error(QStringLiteral("Raw material: ") + target + QStringLiteral(" not found!"));
                continue;
            }
            // The plain raw material exists: add its coloured variant once.
            const Nomen plain = *raw;
            // m_nomen is not extended after an insert, so later rows with the same target come
            // here again. m_added keeps them from inserting it twice, while the update below still
            // runs for each of them.
            if (!m_added.contains(rawFold(target))) {
                QString columns = QStringLiteral("nom_N, col_all");
                QString marks = QStringLiteral("?, 0");
                QVariantList params{target};
                for (const QString& c : kCopied) {
                    // Group is an SQL keyword, so these names cannot go into the statement bare.
                    columns += QStringLiteral(", ") + db::sqlName(c);
                    marks += QStringLiteral(", ?");
                    params.append(plain.row.value(c));
                }
                m_store.execute(QStringLiteral("INSERT INTO nomen (") + columns + QStringLiteral(") VALUES (") + marks +
                                    u')',
                                params);
                m_added.insert(rawFold(target));
            }
            m_work.execute(update, {target, plain.name(), rowid});
        }
    }

    void equalise(const QString& table, const QString& codeColumn, const QStringList& texts, const QStringList& numbers)
    {
        // Fixes the positions read below: 0 rowid, 1 s0, 2 the code, then the texts from 3 and the
        // numbers after them. With four texts the numbers start at 7, with five at 8.
        QString columns = QStringLiteral("rowid, s0, ") + codeColumn;
        for (const QString& c : texts + numbers)
            columns += QStringLiteral(", ") + c;
        // Sorting brings rows of one code together, and the rowid decides which comes first and so
        // supplies the values. If rows 4, 9 and 12 share a code, 9 and 12 receive the values of
        // row 4.
        auto rs = m_work.openRecordset(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table +
                                           QStringLiteral(" ORDER BY ") + codeColumn + QStringLiteral(", rowid"),
                                       db::RecordsetType::Snapshot);
        QString set;
        for (const QString& c : texts + numbers)
            set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
        const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + set +
                               QStringLiteral(" WHERE rowid = ?");
        // Needed beside runCode: an empty first code would otherwise equal the empty starting
        // value and be taken for a row of a run already begun.
        bool inRun = false;
        QString runCode;
        QVariantList source;
        QList<std::pair<qint64, QVariantList>> changes;
        for (; !rs->eof(); rs->moveNext()) {
            const QString code = rawTextOf(rs->value(2));
            if (code == rawTextOf(rs->value(1)))
                continue;  // not substituted
            if (!inRun || code.compare(runCode, Qt::CaseInsensitive) != 0) {
                inRun = true;
                runCode = code;
                source.clear();
                for (int i = 0; i < texts.size(); ++i)
                    source.append(rawTextOf(rs->value(3 + i)));
                for (int i = 0; i < numbers.size(); ++i)
                    source.append(common::ValNum(rs->value(3 + int(texts.size()) + i)));
                continue;
            }
            changes.append({rs->value(0).toLongLong(), source});
        }
        for (auto& [rowid, values] : changes) {
            // The rowid goes last, to match the WHERE placeholder after the texts and numbers.
            values.append(rowid);
            m_work.execute(update, values);
        }
    }

private:
    db::Database& m_work;
    db::Database& m_store;
    model::EngineLog& m_log;
    QHash<QString, Nomen> m_nomen;
    QSet<QString> m_added;
};

}  // namespace

bool ChangeIDwithRAWmaterial(db::Database& workDb, db::Database& storeDb, model::EngineLog& log)
{
    try {
        auto storeTx = storeDb.transaction();
        auto workTx = workDb.transaction();
        Substitution s(workDb, storeDb, log);
        // With no nomen rows there is nothing to look up, so the call succeeds without writing.
        if (s.empty())
            return true;
        const QStringList accessoryTexts = {QStringLiteral("s2"), QStringLiteral("s4"), QStringLiteral("s7"),
                                            QStringLiteral("s8"), QStringLiteral("s9")};
        const QStringList accessoryNumbers = {QStringLiteral("a7"), QStringLiteral("a10"), QStringLiteral("a13")};
        // Report1 keeps code and name one column earlier than Report4 and Report5, and is grouped
        // by other columns.
        s.substitute(QStringLiteral("Report1"), QStringLiteral("s10"), QStringLiteral("s11"));
        s.equalise(QStringLiteral("Report1"), QStringLiteral("s10"),
                   {QStringLiteral("s6"), QStringLiteral("s7"), QStringLiteral("s8"), QStringLiteral("s9")},
                   {QStringLiteral("a6"), QStringLiteral("a7"), QStringLiteral("a10"), QStringLiteral("a13")});
        for (const QString table : {QStringLiteral("Report4"), QStringLiteral("Report5")}) {
            s.substitute(table, QStringLiteral("s11"), QStringLiteral("s12"));
            s.equalise(table, QStringLiteral("s11"), accessoryTexts, accessoryNumbers);
        }
        workTx.commit();
        storeTx.commit();
    } catch (const std::exception& e) {
        log.error(QStringLiteral("Error ChangeIDwithRAWmaterial: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

}  // namespace vx::pricing
