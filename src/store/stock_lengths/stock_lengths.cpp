#include "store/stock_lengths/stock_lengths.h"

#include "common/helpers.h"
#include "common/message_log.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/vb/vb_number.h"

#include <memory>
#include <stdexcept>

namespace vx::store {

namespace stock_lengths_detail {

// The item table could not be opened: the look-ups answer differently then.
struct TableNotOpened : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::unique_ptr<db::Recordset> openItems(db::Database* store)
{
    if (!store)
        throw TableNotOpened("no store database is open");
    try {
        auto rs = store->openRecordset(QStringLiteral("nomen"), db::RecordsetType::Table);
        rs->setIndex(QStringLiteral("PrimaryKey"));
        return rs;
    } catch (const std::exception& e) {
        throw TableNotOpened(e.what());
    }
}

bool seekItem(db::Recordset& rs, const QString& code)
{
    rs.seek(db::SeekOp::Equal, {code});
    return !rs.noMatch();
}

// A whole number of millimetres from a size column, half to even. A size
// kept as text counts by its leading number, so an empty or lettered cell
// gives 0: the item has no usable size, and the box is not asked.
int32_t sizeOf(const db::Recordset& rs, const QString& column)
{
    const QVariant v = rs.value(column);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return vb::CLng(v.toDouble());
    default:
        return vb::CLng(vb::Val(v.toString()));
    }
}

void report(common::MessageLog& log, const char* name, const std::exception& e)
{
    log.LogMessage(QString::fromLatin1(name) + QStringLiteral(": ") + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                   QString(), 0);
}

int32_t stickLength(db::Database* store, const QString& code, bool useStore, int32_t box, const QString& column,
                    const char* name, int32_t onFailure, common::MessageLog& log)
{
    if (!useStore)
        return box;
    try {
        auto rs = openItems(store);
        if (seekItem(*rs, code) || seekItem(*rs, common::Extract_ID(code)))
            return sizeOf(*rs, column);
        return box;
    } catch (const TableNotOpened& e) {
        report(log, name, e);
        return 0;
    } catch (const std::exception& e) {
        report(log, name, e);
        return onFailure;
    }
}

}  // namespace stock_lengths_detail

using namespace stock_lengths_detail;

int32_t Get_Max_Stick_length(db::Database* store, const QString& code, const StockLengthBoxes& boxes,
                             common::MessageLog& log)
{
    return stickLength(store, code, boxes.useStore, boxes.boxLength, QStringLiteral("max_size"),
                       "Get_Max_Stick_length", 6000, log);
}

int32_t Get_Min_Stick_length(db::Database* store, const QString& code, const StockLengthBoxes& boxes,
                             common::MessageLog& log)
{
    return stickLength(store, code, boxes.useStore, boxes.boxMinLength, QStringLiteral("min_size"),
                       "Get_Min_Stick_length", 300, log);
}

bool Get_Auto_Sklad_Sticks(db::Database* store, const QString& code, common::MessageLog& log)
{
    try {
        auto rs = openItems(store);
        if (!seekItem(*rs, code))
            return true;
        // Only a flag that is 0 says the item is not kept as bars.
        const QVariant flag = rs->value(QStringLiteral("f_razb"));
        bool ok = false;
        const double value = flag.toDouble(&ok);
        return flag.isNull() || !ok || value != 0;
    } catch (const TableNotOpened& e) {
        report(log, "Get_Auto_Sklad_Sticks", e);
        return false;
    } catch (const std::exception& e) {
        report(log, "Get_Auto_Sklad_Sticks", e);
        return true;
    }
}

}  // namespace vx::store
