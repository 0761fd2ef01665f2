#pragma once
// The store steps of the production order's materials sheet over the store
// database: the plan's stock bars onto the sheet's rows, and the order's
// store documents, which lock the ordered modules once they are made.

#include "reports/materials/materials_services.h"
#include "store/plan/plan_documents.h"

#include <QString>

namespace vx::common {
class MessageLog;
}

namespace vx::reports {

class OrderMaterialsStore : public MaterialsStore {
public:
    // input: the stick settings, the order's title and selection, today;
    // lock: set_Lock_Offer over the selection. belowZeroHeading: the notice
    // logged when the posting took items below zero.
    OrderMaterialsStore(db::Database* storeDb, store::StockLengthBoxes boxes, store::FillScladDocInput input,
                        store::LockOffers lock, QString belowZeroHeading, common::MessageLog& log);

    BarUpdate Paste_Optima_Result(db::Database& workDb) override;
    // flag set: the documents of the order and the lock; clear: the plan's alone.
    StoreDocument FillScladDoc(db::Database& workDb, bool flag) override;

    // What the last FillScladDoc came to (document numbers, items below zero).
    const store::FillScladDocResult& lastDocuments() const { return m_last; }

private:
    db::Database* m_store;
    store::StockLengthBoxes m_boxes;
    store::FillScladDocInput m_input;
    store::LockOffers m_lock;
    QString m_belowZeroHeading;
    common::MessageLog& m_log;
    store::FillScladDocResult m_last;
};

}  // namespace vx::reports
