/*
 * Links the materials sheet to the store functions: one step puts the plan's bars onto the work
 * rows, the other makes the store documents and, for an order, passes on the lock. A null store
 * database is allowed, and each step deals with it in its own way.
 */
#include "reports/windows/production_order_store.h"

#include "common/message_log.h"

namespace vx::reports {

OrderMaterialsStore::OrderMaterialsStore(db::Database* storeDb, store::StockLengthBoxes boxes,
                                         store::FillScladDocInput input, store::LockOffers lock,
                                         QString belowZeroHeading, common::MessageLog& log)
    : m_store(storeDb),
      m_boxes(boxes),
      m_input(std::move(input)),
      m_lock(std::move(lock)),
      m_belowZeroHeading(std::move(belowZeroHeading)),
      m_log(log)
{
}

MaterialsStore::BarUpdate OrderMaterialsStore::Paste_Optima_Result(db::Database& workDb)
{
    // Without a store the lengths come from the boxes: the rows still get their bars.
    return store::Paste_Optima_Result(workDb, m_store, m_boxes, m_log) ? BarUpdate::Done : BarUpdate::Failed;
}

MaterialsStore::StoreDocument OrderMaterialsStore::FillScladDoc(db::Database& workDb, bool flag)
{
    if (!m_store)
        return StoreDocument::NotAvailable;
    // Worked on as a copy, since From_Order depends on this call's flag. With the flag clear an
    // empty lock is handed on.
    store::FillScladDocInput in = m_input;
    in.From_Order = flag ? 1 : 0;
    m_last = store::FillScladDoc(workDb, *m_store, in, flag ? m_lock : store::LockOffers(), m_log);
    switch (m_last.result) {
    case 0: {
        // Items below zero only add a logged notice; the documents still count as made.
        const QString notice = store::belowZeroNotice(m_belowZeroHeading, m_last.belowZero);
        if (!notice.isEmpty())
            m_log.LogMessage(notice, QString(), 5003);
        return StoreDocument::Made;
    }
    case -1: return StoreDocument::UnitStop;  // logged by the store, nothing locked
    default: return StoreDocument::Failed;    // logged by the store
    }
}

}  // namespace vx::reports
