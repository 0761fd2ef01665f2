#include "store/stock/stock_items_model.h"

#include "common/helpers.h"
#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/stored_holds.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"
#include "store/documents/store_documents.h"
#include "store/tables/store_tables.h"

#include <cmath>
#include <stdexcept>

namespace vx::store {

namespace stock_items_detail {

// The filter as one WHERE clause over bound values.
QString whereOf(const StockFilter& f, QVariantList& params)
{
    QStringList conds;
    if (f.group == GroupFilter::NoGroup || (f.group == GroupFilter::Named && f.groupText.trimmed().isEmpty())) {
        conds << QStringLiteral("length(\"Group\") = 0");  // a Null group is not listed
    } else if (f.group == GroupFilter::Named) {
        conds << QStringLiteral("\"Group\" = ?");
        params << f.groupText.trimmed();
    }
    if (f.cutting == CuttingFilter::Cut)
        conds << QStringLiteral("f_razb = 1");
    else if (f.cutting == CuttingFilter::NotCut)
        conds << QStringLiteral("f_razb = 0");
    if (f.quantity == QuantityFilter::BelowCritical)
        conds << QStringLiteral("col_all < Krit_Col");
    else if (f.quantity == QuantityFilter::BelowZero)
        conds << QStringLiteral("col_all < 0");
    return conds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conds.join(QStringLiteral(" AND "));
}

QString orderOf(const StockFilter& f)
{
    return f.NomenShowType == 1 ? QStringLiteral(" ORDER BY nom_N, rowid") : QStringLiteral(" ORDER BY Name, rowid");
}

QString textOf(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return vb::Str(v.toDouble());
    return v.toString();
}

}  // namespace stock_items_detail

using namespace stock_items_detail;

StockItemsModel::StockItemsModel(db::Database& store, common::MessageLog& log, common::UserSettings& settings,
                                 const common::UserRights& rights, std::function<QDate()> today, Ask ask)
    : m_db(store), m_log(log), m_settings(settings), m_rights(rights), m_today(std::move(today)), m_ask(std::move(ask))
{
}

QString StockItemsModel::text(int n) const { return common::LangText(m_log.state(), QStringLiteral("Sclad_nomen"), n); }

void StockItemsModel::logError(const QString& message) const { m_log.LogMessage(message, QString(), 0); }

QList<StockListRow> StockItemsModel::listItems(const StockFilter& filter, int offset, int limit) const
{
    QVariantList params;
    const QString where = whereOf(filter, params);
    params << limit << offset;
    auto rs = m_db.openRecordset(QStringLiteral("SELECT nom_N, Name FROM nomen") + where + orderOf(filter) +
                                     QStringLiteral(" LIMIT ? OFFSET ?"),
                                 db::RecordsetType::Snapshot, params);
    QList<StockListRow> out;
    for (; !rs->eof(); rs->moveNext())
        out.append({rs->value(0).toString(), rs->value(1).toString()});
    return out;
}

int StockItemsModel::countItems(const StockFilter& filter) const
{
    QVariantList params;
    const QString where = whereOf(filter, params);
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM nomen") + where, params).toInt();
}

int StockItemsModel::indexOf(const StockFilter& filter, const QString& nom_N) const
{
    QVariantList params;
    const QString where = whereOf(filter, params);
    params << nom_N;
    const QVariant v = m_db.scalar(QStringLiteral("SELECT n FROM (SELECT nom_N, ROW_NUMBER() OVER (") +
                                       orderOf(filter).mid(1) + QStringLiteral(") - 1 AS n FROM nomen") + where +
                                       QStringLiteral(") WHERE nom_N = ?"),
                                   params);
    return v.isNull() ? -1 : v.toInt();
}

QString StockItemsModel::search(const StockFilter& filter, const QString& typed) const
{
    if (typed.trimmed().isEmpty())
        return QString();
    try {
        QVariantList params;
        QString where = whereOf(filter, params);
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) +
                 (filter.NomenShowType == 1 ? QStringLiteral("nom_N") : QStringLiteral("Name")) +
                 QStringLiteral(" LIKE ? ESCAPE '\\'");
        params << db::translateJetLike(typed + u'*');
        return m_db.scalar(QStringLiteral("SELECT nom_N FROM nomen") + where + orderOf(filter) + QStringLiteral(" LIMIT 1"),
                           params)
            .toString();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error in Sclad_nomen - txtSrch_Change ") + QString::fromUtf8(e.what()));
        return QString();
    }
}

QStringList StockItemsModel::SetList() const
{
    QStringList out{text(1).trimmed(), QString()};
    auto rs = m_db.openRecordset(QStringLiteral("SELECT Id FROM groups ORDER BY rowid"), db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).toString();
    return out;
}

std::optional<LoadedStockItem> StockItemsModel::loadItem(const QString& nom_N) const
{
    auto rs = m_db.openRecordset(QStringLiteral("SELECT nom_N, Name, col_all, f_razb, cod_m, del_flag, Catalog, Krit_Col, "
                                                "min_size, max_size, \"Group\", t1, comment FROM nomen WHERE nom_N = ?"),
                                 db::RecordsetType::Snapshot, {nom_N});
    if (rs->eof())
        return std::nullopt;
    LoadedStockItem out;
    StockItemForm& f = out.form;
    f.nom_N = textOf(rs->value(0));
    f.Name = textOf(rs->value(1));
    f.col_all = textOf(rs->value(2));
    f.f_razb = common::ValNum(rs->value(3)) != 0;
    f.cod_m = textOf(rs->value(4));
    f.del_flag = common::ValNum(rs->value(5)) != 0;
    f.Catalog = textOf(rs->value(6));
    f.Krit_Col = textOf(rs->value(7));
    f.MinS = textOf(rs->value(8));
    f.MaxS = textOf(rs->value(9));
    f.Group = textOf(rs->value(10));
    f.t1 = textOf(rs->value(11));
    f.comment = textOf(rs->value(12));
    // Only a unit of exactly "m" can be cut; an item kept in pieces stays so
    // whatever its unit, so that an unedited Save does not stop its cutting.
    out.cutAllowed = f.cod_m == QStringLiteral("m") || f.f_razb;
    const QString sep = text(62);
    auto rem = m_db.openRecordset(QStringLiteral("SELECT Col, razm FROM razb_col WHERE nom_N = ? ORDER BY razm, rowid"),
                                  db::RecordsetType::Snapshot, {f.nom_N});
    for (; !rem->eof(); rem->moveNext())
        out.remnants << textOf(rem->value(0)) + sep + textOf(rem->value(1)) + u' ' + f.cod_m;
    return out;
}

bool StockItemsModel::New(StockItemForm& form)
{
    if (!m_rights.AddNomen) {
        logError(text(58));
        return false;
    }
    form.nom_N.clear();
    form.Name.clear();
    form.col_all.clear();
    form.f_razb = false;
    form.del_flag = false;
    form.cod_m.clear();
    form.MinS = vb::Str(common::ValNum(m_settings.GetStatusSetting(QStringLiteral("Optima min stick"), QStringLiteral("300"))));
    form.MaxS = vb::Str(common::ValNum(m_settings.GetStatusSetting(QStringLiteral("Optima len stick"), QStringLiteral("6000"))));
    form.Group.clear();
    form.Krit_Col.clear();
    return true;
}

StockSaveOutcome StockItemsModel::Save(StockItemForm& form, bool isNew, const std::optional<QString>& stored)
{
    StockSaveOutcome out;
    out.status = SaveStatus::Refused;
    if (!m_rights.ChangeNomen) {
        logError(text(59));
        return out;
    }
    if (isNew && !m_rights.AddNomen) {
        logError(text(60));
        return out;
    }
    const QString number = common::ClearChr(form.nom_N, 1);
    if (!common::TestNoQuote(number)) {
        logError(text(66));
        return out;
    }
    // A size or critical quantity typed as no number is refused, not
    // stored as 0; an empty box is 0.
    const auto notANumber = [&](const QString& typed) {
        if (typed.trimmed().isEmpty() || isTypedNumber(typed))
            return false;
        logError(text(71).arg(typed));
        return true;
    };
    const double maxS = common::ValNum(form.MaxS);
    const double minS = common::ValNum(form.MinS);
    if (notANumber(form.MaxS))
        return out;
    if (maxS < 0 || maxS > 32000) {
        logError(text(64));
        return out;
    }
    if (notANumber(form.MinS))
        return out;
    if (minS < 0 || minS > 32000) {
        logError(text(65));
        return out;
    }
    if (notANumber(form.Krit_Col))
        return out;
    if (!isNew && !stored) {
        // a typed number with no item to save it over
        logError(QStringLiteral("Error Command_Save_Click - ") + QStringLiteral("No current record"));
        out.status = SaveStatus::Failed;
        return out;
    }
    form.nom_N = number;

    try {
        std::optional<NomenRow> current;
        qint64 currentRow = -1;
        if (!isNew) {
            current = readNomen(m_db, *stored);
            if (!current) {
                logError(QStringLiteral("Error Command_Save_Click - ") + QStringLiteral("No current record"));
                out.status = SaveStatus::Failed;
                return out;
            }
            currentRow = m_db.scalar(QStringLiteral("SELECT rowid FROM nomen WHERE nom_N = ?"), {*stored}).toLongLong();
        }
        if (!number.isEmpty()) {
            const bool taken = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM nomen WHERE nom_N = ? AND rowid <> ?"),
                                           {number, currentRow})
                                   .toLongLong() > 0;
            if (taken) {
                logError(number + u' ' + text(67));
                return out;
            }
        }

        // The questions come before any write: nothing waits on the user
        // while the store is locked.
        enum class Switch { None, StopCutting, KeepCutting, Unmark, UnmarkAndCorrect };
        Switch sw = Switch::None;
        bool f_razb = form.f_razb;
        if (current) {
            if (!form.f_razb && current->f_razb != 0) {
                if (m_ask(text(61) + current->nom_N))
                    sw = Switch::StopCutting;
                else {
                    sw = Switch::KeepCutting;
                    f_razb = true;
                    form.f_razb = true;
                }
            } else if (form.f_razb) {
                // an item marked for deletion keeps its pieces marked: they
                // would outlive it when the window closes
                sw = form.del_flag ? Switch::None : Switch::Unmark;
                // Only an item that was not cut before: a stored True of
                // either form (1, or -1 as older files hold it) is cut.
                if (current->f_razb == 0 && m_ask(text(68)))
                    sw = Switch::UnmarkAndCorrect;
            }
        }

        db::Transaction tx = m_db.transaction();
        double col_all = 0;  // a new item starts empty
        if (current) {
            // the stored quantity, as postings left it, not the one shown
            col_all = m_db.scalar(QStringLiteral("SELECT col_all FROM nomen WHERE rowid = ?"), {currentRow}).toDouble();
            const QString n = current->nom_N;
            if (sw == Switch::StopCutting || sw == Switch::UnmarkAndCorrect || sw == Switch::Unmark)
                m_db.execute(QStringLiteral("UPDATE razb_col SET del_flag = ? WHERE nom_N = ?"),
                             {sw == Switch::StopCutting ? 1 : 0, n});
            if (sw == Switch::UnmarkAndCorrect) {
                m_db.execute(QStringLiteral("UPDATE razb_col SET del_flag = 1 WHERE nom_N = ?"), {n});
                const DocKind kind = col_all > 0 ? DocKind::Out : DocKind::In;
                const int32_t docNumber = nextDocNumber(m_db, kind);
                if (docNumber == 0)
                    throw std::runtime_error("no document number is left");
                DocHeader h;
                h.number = docNumber;
                h.Date = storeDateText(m_today());
                h.comment = text(69);
                insertHeader(m_db, kind, h);
                insertLine(m_db, kind, {docNumber, n, 1, std::fabs(col_all), form.cod_m, 0});
                out.correctionNumber = docNumber;
                out.correctionOut = kind == DocKind::Out;
                col_all = 0;
            }
        }

        if (!number.isEmpty()) {
            // A field left as the load showed it goes back as it was read, to
            // the byte: a Null that a box shows empty, a number with more
            // digits than the box shows, a true stored as -1.
            std::unique_ptr<db::Recordset> was;
            if (current)
                was = m_db.openRecordset(QStringLiteral("SELECT * FROM nomen WHERE rowid = ?"),
                                         db::RecordsetType::Snapshot, {currentRow});
            const auto kept = [&](const char* column, const QString& field, const QVariant& typed) {
                const QVariant v = was ? was->value(QString::fromLatin1(column)) : QVariant();
                return was && common::storedHolds(v, field) ? v : typed;
            };
            const auto keptFlag = [&](const char* column, bool field) {
                const QVariant v = was ? was->value(QString::fromLatin1(column)) : QVariant();
                return was && common::storedHolds(v, field) ? v : QVariant(field ? 1 : 0);
            };
            const QVariantList values{number,
                                      kept("Name", form.Name, form.Name),
                                      col_all,
                                      keptFlag("f_razb", f_razb),
                                      kept("cod_m", form.cod_m, form.cod_m),
                                      keptFlag("del_flag", form.del_flag),
                                      kept("Catalog", form.Catalog, form.Catalog),
                                      kept("Krit_Col", form.Krit_Col, common::ValNum(form.Krit_Col)),
                                      kept("min_size", form.MinS, vb::CLng(minS)),
                                      kept("max_size", form.MaxS, vb::CLng(maxS)),
                                      kept("Group", form.Group, form.Group),
                                      kept("comment", form.comment, form.comment),
                                      kept("t1", form.t1, form.t1)};
            const QString cols = QStringLiteral("nom_N = ?, Name = ?, col_all = ?, f_razb = ?, cod_m = ?, del_flag = ?, "
                                                "Catalog = ?, Krit_Col = ?, min_size = ?, max_size = ?, \"Group\" = ?, "
                                                "comment = ?, t1 = ?");
            if (isNew) {
                m_db.execute(QStringLiteral("INSERT INTO nomen (nom_N, Name, col_all, f_razb, cod_m, del_flag, Catalog, "
                                            "Krit_Col, min_size, max_size, \"Group\", comment, t1) "
                                            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                             values);
            } else {
                if (current->nom_N != number) {
                    // the remnants and the document lines follow the item
                    for (const char* t : {"razb_col", "doc_in_list", "doc_out_list"})
                        m_db.execute(QStringLiteral("UPDATE %1 SET nom_N = ? WHERE nom_N = ?").arg(QLatin1String(t)),
                                     {number, current->nom_N});
                }
                m_db.execute(QStringLiteral("UPDATE nomen SET ") + cols + QStringLiteral(" WHERE rowid = ?"),
                             QVariantList(values) << currentRow);
            }
            out.nom_N = number;
        }

        const QString group = form.Group;
        if (!group.isEmpty() &&
            m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM groups WHERE Id = ?"), {group}).toLongLong() == 0) {
            m_db.execute(QStringLiteral("INSERT INTO groups (Id, del_flag) VALUES (?, 0)"), {group});
            out.groupAdded = true;
        }
        tx.commit();
        if (out.correctionNumber)
            form.col_all = QStringLiteral("0");
        if (current && !number.isEmpty())
            form.col_all = vb::Str(col_all);
        out.status = number.isEmpty() ? SaveStatus::NothingStored : SaveStatus::Saved;
        return out;
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error Command_Save_Click - ") + QString::fromUtf8(e.what()));
        StockSaveOutcome failed;
        failed.status = SaveStatus::Failed;
        return failed;
    }
}

bool StockItemsModel::markRemnants(const QString& stored, bool mark)
{
    if (!m_rights.ChangeNomen) {
        logError(text(59));
        return false;
    }
    try {
        m_db.execute(QStringLiteral("UPDATE razb_col SET del_flag = ? WHERE nom_N = ?"), {mark ? 1 : 0, stored});
        return true;
    } catch (const std::exception&) {
        logError(QStringLiteral("Error Check_Del_MouseUp"));
        return false;
    }
}

bool StockItemsModel::closeWindow()
{
    try {
        db::Transaction tx = m_db.transaction();
        m_db.execute(QStringLiteral("DELETE FROM razb_col WHERE del_flag = 1"));
        m_db.execute(QStringLiteral("DELETE FROM nomen WHERE del_flag = 1"));
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("Error in Sclad_nomen - Unload ") + QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace vx::store
