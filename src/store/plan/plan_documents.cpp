#include "store/plan/plan_documents.h"

#include "common/helpers.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "model/module_marks.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "store/documents/store_documents.h"
#include "store/tables/store_tables.h"

#include <QSet>
#include <atomic>
#include <limits>
#include <stdexcept>

namespace vx::store {

namespace plan_documents_detail {

constexpr int32_t kNotice = 5003;
constexpr qsizetype kCommentLength = 200;  // doc_*_h.comment is Text(200)

// One (profile, length) group of the plan's bars or offcuts.
struct BarGroup {
    QString s0;
    double length = 0;  // a3 (bars) or a0 (offcuts), mm
    double col = 0;
};

// Report's groups, then Report0's, each row of Report0 standing for two
// bars. Duplicates across the two tables are kept.
QList<BarGroup> barGroups(db::Database& workDb, const QString& lengthColumn)
{
    QList<BarGroup> out;
    for (const auto& [table, factor] : {std::pair{QStringLiteral("Report"), 1}, std::pair{QStringLiteral("Report0"), 2}}) {
        auto rs = workDb.openRecordset(QStringLiteral("SELECT s0, %1, COUNT(*) FROM %2 GROUP BY s0, %1 ORDER BY s0, %1")
                                           .arg(lengthColumn, table),
                                       db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            out.append({rs->value(0).toString(), rs->value(1).toDouble(), rs->value(2).toDouble() * factor});
    }
    return out;
}

// A stick setting as a 16-bit whole number; a text that is no number fails.
int16_t stickSetting(const QString& key, const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        throw std::runtime_error(QString(QStringLiteral("the setting \"") + key + QStringLiteral("\" is no number: \"") + text + u'"').toStdString());
    return vb::CInt(d);
}

double requireNumber(const QVariant& v)
{
    if (v.isNull())
        throw std::runtime_error("Invalid use of Null");
    return v.toDouble();
}

struct Run {
    db::Database& workDb;
    db::Database& store;
    const FillScladDocInput& in;
    common::MessageLog& log;
    int16_t lenStick = 6000;
    int16_t minStick = 300;
    StockPosting posting{store, false};
    QStringList notices;  // logged with kNotice once the store holds what they say
    QStringList created;

    QString text(int n) { return common::LangText(log.state(), QStringLiteral("Print_Rep"), n); }

    // The item the line names, made when the store lacks it (from its base
    // item, the code's id, when there is one).
    NomenRow findOrCreate(const QString& nom_N, bool barsPass, const QString& sheetName, const QString& sheetUnit)
    {
        if (std::optional<NomenRow> found = readNomen(store, nom_N))
            return *found;
        NomenRow r;
        r.nom_N = nom_N;
        r.max_size = lenStick;
        r.min_size = minStick;
        if (std::optional<NomenRow> base = readNomen(store, common::Extract_ID(nom_N))) {
            r.Name = base->Name;
            r.f_razb = barsPass ? 1 : base->f_razb;
            r.cod_m = base->cod_m;
            r.max_size = base->max_size;
            r.min_size = base->min_size;
        } else {
            r.Name = barsPass ? QString() : sheetName;
            r.f_razb = barsPass ? 1 : 0;
            r.cod_m = barsPass ? QStringLiteral("m") : sheetUnit;
        }
        insertNomen(store, r);
        created << nom_N;
        notices << nom_N + text(68);
        std::optional<NomenRow> now = readNomen(store, nom_N);
        if (!now)
            throw std::runtime_error("the new stock item could not be read back");
        return *now;
    }

    void writeLine(DocKind kind, const DocLine& line)
    {
        // Stored as stock keeps it, and posted as stored; a line stock
        // cannot hold exactly is refused as a document's save refuses it.
        const DocLine l = stockLine(store, line);
        if (!stockHoldsLine(l))
            throw std::runtime_error(lineRefusal(text(76), l).toStdString());
        posting.Update_Col_IN_Sclad({l}, directionOf(kind));
        insertLine(store, kind, l);
    }

    // mark: the posting's own mark (f_out_col / f_in_col), 0 for none.
    int32_t header(DocKind kind, qsizetype profilLength, int first, int second, int16_t mark)
    {
        const int32_t n = nextDocNumber(store, kind);
        if (n == 0)
            throw std::runtime_error("no document number is left");
        DocHeader h;
        h.number = n;
        h.flag = mark;
        h.Date = storeDateText(in.today);
        h.comment = QString(text(67) + in.ReportTitle).left(kCommentLength);
        h.profil = in.ReportTitle.left(profilLength);
        insertHeader(store, kind, h);
        notices << text(first) + QString::number(n) + text(second);
        return n;
    }
};

// Gives the lines of outgoing document number back and deletes it with
// every document marked deleted. The caller owns the transaction.
void giveBack(db::Database& store, int32_t number)
{
    StockPosting posting(store, false);
    posting.Back_Col_IN_Sclad(readLines(store, DocKind::Out, number), Direction::Out);
    store.execute(QStringLiteral("UPDATE doc_out_h SET del_flag = 1 WHERE doc_out_N = ?"), {number});
    store.execute(QStringLiteral("UPDATE doc_out_list SET del_flag = 1 WHERE doc_out_N = ?"), {number});
    store.execute(QStringLiteral("DELETE FROM doc_out_h WHERE del_flag = 1"));
    store.execute(QStringLiteral("DELETE FROM doc_out_list WHERE del_flag = 1"));
    posting.purgeEmptyRemnants(false);
}

// An order's posting waits in the store until its modules are locked: it is
// written in the transaction of the documents and removed once the lock has
// been committed in the offers database. A run that stopped in between
// leaves it behind, and the next order finds it.
//
// Numbers are given again once documents are deleted, so the posting also
// marks its documents: the mark goes into their f_out_col / f_in_col, which
// the document windows never write (a document the user makes holds 0 there)
// and which an edit of the document keeps. A record without a mark (made
// before marks were kept) is matched by number alone.
const QString kPendingTable = QStringLiteral("order_posting");
const QString kMarkField = QStringLiteral("mark");

struct PendingOrder {
    qint64 row = 0;
    QString selection;  // without blanks
    int32_t outNumber = 0;
    int32_t inNumber = 0;
    int16_t mark = 0;   // 0: none recorded
};

QString orderKey(const QString& selection)
{
    QString key = selection;
    key.remove(u' ');
    return key.trimmed();
}

// Makes the table, or gives one made before marks were kept its mark.
void ensurePendingTable(db::Database& store)
{
    if (store.tableExists(kPendingTable) && store.tableDef(kPendingTable).field(kMarkField))
        return;
    db::TableDef t;
    t.name = kPendingTable;
    db::FieldDef selection;
    selection.name = QStringLiteral("selection");
    selection.type = db::FieldType::Memo;
    selection.required = true;
    db::FieldDef out;
    out.name = QStringLiteral("doc_out_N");
    out.type = db::FieldType::Long;
    out.defaultValue = 0;
    db::FieldDef in = out;
    in.name = QStringLiteral("doc_in_N");
    db::FieldDef mark = out;
    mark.name = kMarkField;
    mark.type = db::FieldType::Integer;
    if (!store.tableExists(kPendingTable)) {
        t.fields = {selection, out, in, mark};
        store.createTable(t);
    } else if (!store.tableDef(kPendingTable).field(kMarkField)) {
        store.addField(kPendingTable, mark);
    }
}

// A mark no document header and no recorded posting holds: one above the
// largest, else the smallest free one.
int16_t newPostingMark(db::Database& store)
{
    QString marks = QStringLiteral("SELECT f_out_col AS m FROM doc_out_h UNION ALL SELECT f_in_col FROM doc_in_h");
    if (store.tableExists(kPendingTable) && store.tableDef(kPendingTable).field(kMarkField))
        marks += QStringLiteral(" UNION ALL SELECT mark FROM order_posting");
    const qint64 largest = store.scalar(QStringLiteral("SELECT max(m) FROM (%1)").arg(marks)).toLongLong();
    if (largest >= 0 && largest < std::numeric_limits<int16_t>::max())
        return static_cast<int16_t>(largest + 1);
    QSet<qint64> used;
    auto rs = store.openRecordset(marks, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        used.insert(rs->value(0).toLongLong());
    for (int16_t m = 1; m < std::numeric_limits<int16_t>::max(); ++m)
        if (!used.contains(m))
            return m;
    throw std::runtime_error("no mark is left for the documents of an order");
}

QList<PendingOrder> pendingOrders(db::Database& store)
{
    QList<PendingOrder> out;
    if (!store.tableExists(kPendingTable))
        return out;
    const bool marked = store.tableDef(kPendingTable).field(kMarkField) != nullptr;
    auto rs = store.openRecordset(QStringLiteral("SELECT rowid, selection, doc_out_N, doc_in_N, %1 FROM order_posting "
                                                 "ORDER BY rowid")
                                      .arg(marked ? kMarkField : QStringLiteral("0")),
                                  db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toLongLong(), rs->value(1).toString(), rs->value(2).toInt(), rs->value(3).toInt(),
                    static_cast<int16_t>(rs->value(4).toInt())});
    return out;
}

void removePending(db::Database& store, qint64 row)
{
    db::Transaction tx = store.transaction();
    store.execute(QStringLiteral("DELETE FROM order_posting WHERE rowid = ?"), {row});
    tx.commit();
}

// Whether two selections name a module in common ("12" names all of offer 12).
bool selectionsMeet(const QString& a, const QString& b)
{
    const QList<catalogue::SelectionItem> as = catalogue::parseReportSelection(a);
    const QList<catalogue::SelectionItem> bs = catalogue::parseReportSelection(b);
    for (const catalogue::SelectionItem& x : as)
        for (const catalogue::SelectionItem& y : bs) {
            if (x.offerId != y.offerId)
                continue;
            if (x.allModules || y.allModules)
                return true;
            for (int32_t m : x.modules)
                if (y.modules.contains(m))
                    return true;
        }
    return false;
}

// The documents of a recorded posting that the store still holds and those
// deleted since, as "goods-out document 3". A document under the number
// without the posting's mark is another one, made since.
struct RecordedDocuments {
    QStringList kept;
    QStringList gone;
};

RecordedDocuments recordedDocuments(db::Database& store, const PendingOrder& p)
{
    RecordedDocuments out;
    for (const auto& [kind, number] : {std::pair{DocKind::Out, p.outNumber}, std::pair{DocKind::In, p.inNumber}}) {
        if (number == 0)
            continue;
        const QString name = (kind == DocKind::Out ? QStringLiteral("goods-out document ")
                                                   : QStringLiteral("goods-in document ")) +
                             QString::number(number);
        const std::optional<DocHeader> h = readHeader(store, kind, number);
        (h && (p.mark == 0 || h->flag == p.mark) ? out.kept : out.gone) << name;
    }
    return out;
}

QString documentsText(int32_t outNumber, int32_t inNumber)
{
    QStringList docs;
    if (outNumber)
        docs << QString::number(outNumber);
    if (inNumber)
        docs << QString::number(inNumber);
    return QStringLiteral(" (documents made: ") + docs.join(QStringLiteral(", ")) + u')';
}

// Refuses a second run while one is going (a lock callback or a nested
// event loop could start one).
class RunGuard {
public:
    RunGuard() : m_taken(!running().exchange(true)) {}
    ~RunGuard()
    {
        if (m_taken)
            running() = false;
    }
    bool taken() const { return m_taken; }

private:
    static std::atomic<bool>& running()
    {
        static std::atomic<bool> flag{false};
        return flag;
    }
    bool m_taken;
};

}  // namespace plan_documents_detail

using namespace plan_documents_detail;

FillScladDocResult FillScladDoc(db::Database& workDb, db::Database& storeDb, const FillScladDocInput& input,
                                const LockOffers& lockOffers, common::MessageLog& log)
{
    FillScladDocResult out;
    const auto fail = [&](const QString& why) {
        log.LogMessage(QStringLiteral("Error FillScladDoc :") + why, QString(), 0);
        out.result = 1;
        return out;
    };
    RunGuard guard;
    if (!guard.taken())
        return fail(QStringLiteral("a run is already going"));

    Run run{workDb, storeDb, input, log, 6000, 300, StockPosting(storeDb, false), {}, {}};
    try {
        run.lenStick = stickSetting(QStringLiteral("Optima len stick"), input.lenStick);
        run.minStick = stickSetting(QStringLiteral("Optima min stick"), input.minStick);
    } catch (const std::exception& e) {
        return fail(QString::fromUtf8(e.what()));
    }

    const bool order = input.From_Order != 0;
    const bool locking = order && lockOffers;
    const QString key = orderKey(input.selection);
    if (locking) {
        // Postings whose lock never happened are locked first; this order is
        // not posted again, in whole or in part.
        QList<PendingOrder> pending;
        try {
            pending = pendingOrders(storeDb);
        } catch (const std::exception& e) {
            return fail(QString::fromUtf8(e.what()));
        }
        for (const PendingOrder& p : pending) {
            const bool same = p.selection == key;
            const bool meets = same || selectionsMeet(p.selection, key);
            // Modules are locked only with their documents: a posting whose
            // documents were all deleted is no posting any more.
            RecordedDocuments docs;
            try {
                docs = recordedDocuments(storeDb, p);
                if (docs.kept.isEmpty()) {
                    removePending(storeDb, p.row);
                    continue;
                }
            } catch (const std::exception& e) {
                return fail(QString::fromUtf8(e.what()));
            }
            if (!docs.gone.isEmpty()) {
                if (!meets)
                    continue;  // not this order's: its own order is told
                return fail(QStringLiteral("the documents of an earlier posting of these modules were deleted in "
                                           "part (") +
                            docs.gone.join(QStringLiteral(", ")) + QStringLiteral("): delete the ") +
                            docs.kept.join(QStringLiteral(" and the ")) +
                            QStringLiteral(" too in the Store menu, then run the order again"));
            }
            QString error;
            if (!lockOffers(p.selection, error)) {
                if (!meets)
                    continue;  // not this order's: its next order tries again
                return fail(error + documentsText(p.outNumber, p.inNumber));
            }
            try {
                removePending(storeDb, p.row);
            } catch (const std::exception& e) {
                // Locked all the same; the record only makes a later order lock once more.
                log.LogMessage(QStringLiteral("Error FillScladDoc :") + QString::fromUtf8(e.what()), QString(), 0);
            }
            if (same) {
                out.outNumber = p.outNumber;
                out.inNumber = p.inNumber;
                out.result = 0;
                return out;
            }
            if (meets)
                return fail(QStringLiteral("modules of this order were posted already") +
                            documentsText(p.outNumber, p.inNumber));
        }
    }

    QString unitStopCode;
    qint64 pendingRow = 0;
    try {
        db::Transaction tx = storeDb.transaction();
        const QList<BarGroup> bars = barGroups(workDb, QStringLiteral("a3"));
        const bool anyBar = !bars.isEmpty();
        const int16_t mark = locking ? newPostingMark(storeDb) : 0;

        if (order || anyBar)
            out.outNumber = run.header(DocKind::Out, 49, 72, 73, mark);

        if (order && anyBar) {
            QSet<QString> cut;
            for (const BarGroup& g : bars)
                cut.insert(g.s0.toCaseFolded());
            auto rs = workDb.openRecordset(QStringLiteral("SELECT s0, s1, a0, s4, a7, s7 FROM ReportTotal ORDER BY rowid"),
                                           db::RecordsetType::Snapshot);
            for (; !rs->eof(); rs->moveNext()) {
                const QString s0 = rs->value(0).toString();
                if (cut.contains(s0.toCaseFolded()))
                    continue;  // the plan's bars stand for this material
                const QString s7 = rs->value(5).toString();
                const NomenRow item = run.findOrCreate(s0, false, rs->value(1).toString(), s7);
                DocLine l;
                l.number = out.outNumber;
                l.nom_N = s0;
                l.Col = 1;
                if (item.cod_m == rs->value(3).toString()) {
                    l.razm = requireNumber(rs->value(2));
                    l.cod_m = rs->value(3).toString();
                } else {
                    l.razm = requireNumber(rs->value(4));
                    l.cod_m = s7;
                }
                l.razm = common::RoundTo(l.razm, l.cod_m == QStringLiteral("n") ? 0 : 2);
                run.writeLine(DocKind::Out, l);
            }
        }

        for (const BarGroup& g : bars) {
            const NomenRow item = run.findOrCreate(g.s0, true, QString(), QString());
            if (item.cod_m != QStringLiteral("m")) {
                // The give-back tells its own failure; the run's transaction
                // then takes back everything it wrote.
                if (!p_Back_Col_IN_Sclad(storeDb, out.outNumber, log))
                    throw std::runtime_error("the outgoing document could not be given back");
                unitStopCode = g.s0;
                break;
            }
            run.writeLine(DocKind::Out, {out.outNumber, g.s0, g.col, g.length / 1000.0, QStringLiteral("m"), 0});
        }

        if (unitStopCode.isNull() && anyBar) {
            const QList<BarGroup> offcuts = barGroups(workDb, QStringLiteral("a0"));
            if (!offcuts.isEmpty())
                out.inNumber = run.header(DocKind::In, 50, 74, 75, mark);
            for (const BarGroup& g : offcuts) {
                std::optional<NomenRow> item = readNomen(storeDb, g.s0);
                if (!item || g.length < item->min_size)
                    continue;
                run.writeLine(DocKind::In, {out.inNumber, g.s0, g.col, g.length / 1000.0, QStringLiteral("m"), 0});
            }
        }
        if (unitStopCode.isNull())
            run.posting.purgeEmptyRemnants(true);
        if (unitStopCode.isNull() && locking) {
            ensurePendingTable(storeDb);
            storeDb.execute(QStringLiteral("INSERT INTO order_posting (selection, doc_out_N, doc_in_N, mark) "
                                           "VALUES (?, ?, ?, ?)"),
                            {key, out.outNumber, out.inNumber, mark});
            pendingRow = storeDb.scalar(QStringLiteral("SELECT max(rowid) FROM order_posting")).toLongLong();
        }
        tx.commit();
    } catch (const std::exception& e) {
        out.outNumber = out.inNumber = 0;
        return fail(QString::fromUtf8(e.what()));
    }

    out.createdItems = run.created;
    for (const QString& n : run.notices)
        log.LogMessage(n, QString(), kNotice);
    if (!unitStopCode.isNull()) {
        out.outNumber = 0;
        log.LogMessage(run.text(71) + unitStopCode, QString(), 0);
        out.result = -1;
        return out;
    }
    out.belowZero = run.posting.belowZero();

    if (locking) {
        QString error;
        if (!lockOffers(input.selection.trimmed(), error)) {
            // The posting stays recorded: the next order of these modules locks them.
            log.LogMessage(QStringLiteral("Error FillScladDoc :") + error + documentsText(out.outNumber, out.inNumber),
                           QString(), 0);
            out.result = 1;
            return out;
        }
        try {
            removePending(storeDb, pendingRow);
        } catch (const std::exception& e) {
            log.LogMessage(QStringLiteral("Error FillScladDoc :") + QString::fromUtf8(e.what()), QString(), 0);
        }
    }
    out.result = 0;
    return out;
}

bool Paste_Optima_Result(db::Database& workDb, db::Database* storeDb, const StockLengthBoxes& boxes,
                         common::MessageLog& log)
{
    try {
        if (workDb.scalar(QStringLiteral("SELECT COUNT(*) FROM ReportTotal")).toLongLong() == 0)
            return true;
        db::Transaction tx = workDb.transaction();
        for (const BarGroup& g : barGroups(workDb, QStringLiteral("a3"))) {
            if (g.length != Get_Max_Stick_length(storeDb, g.s0, boxes, log))
                continue;  // remnants taken from the store
            workDb.execute(QStringLiteral("UPDATE ReportTotal SET s8 = 'm', a8 = COALESCE(a8, 0) + ?, a9 = ? "
                                          "WHERE s0 = ?"),
                           {g.col, g.length / 1000.0, g.s0});
        }
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        log.LogMessage(QStringLiteral("Error Paste_Optima_Result: ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                       QString(), 0);
        return false;
    }
}

bool p_Back_Col_IN_Sclad(db::Database& storeDb, int32_t number, common::MessageLog& log)
{
    try {
        db::Transaction tx = storeDb.transaction();
        giveBack(storeDb, number);
        tx.commit();
        return true;
    } catch (const std::exception&) {
        log.LogMessage(QStringLiteral("Error p_Back_Col_IN_Sclad"), QString(), 0);
        return false;
    }
}

}  // namespace vx::store
