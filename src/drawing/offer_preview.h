#pragma once
// Line sketches of saved modules for the offer-opening window: one module
// at the top of its picture, or every module of an offer one below the
// other in square bands, each with its caption "offer/module" and a
// separator. Drawn from the rows saved in the offers database, read once
// per module, never from the module being edited. The window owns the
// picture and decides when it is cleared.

#include "drawing/draw_target.h"
#include "model/model_log.h"

#include <QList>
#include <QPointF>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::drawing {

// Which module stands at which band of an offer's strip.
struct PreviewList {
    QList<int32_t> ids;  // position n (one past the last module) stays 0
    int16_t count = 0;   // 0: no strip
};

// The scroll bar beside the picture; one small step is half a band.
struct PreviewScroll {
    int Min = 2, Max = 2, SmallChange = 1, LargeChange = 2;
};

class OfferPreview {
public:
    // origin: where the picture's point (0, 0) lies in the target's surface
    // units. The picture's own origin is 50 twips inside its top-left
    // corner, so a window surface (origin 200 twips inside) takes (-150, -150).
    OfferPreview(db::Database& offersDb, DrawTarget& picture, model::EngineLog& log,
                 QPointF origin = QPointF(-150, -150))
        : m_db(offersDb), m_picture(picture), m_log(log), m_origin(origin) {}

    // Every module of the offer in ascending module number. An offer
    // without modules is logged, draws nothing and changes neither the
    // list nor the scroll bar.
    void Preview_Offer(int32_t offerId);
    // One module in the band that begins at top (twips). A failure leaves
    // the rest of that band undrawn and is logged.
    void Preview_Modul(double top, int32_t offerId, int32_t modulId);

    PreviewList list;
    PreviewScroll scroll;

private:
    db::Database& m_db;
    DrawTarget& m_picture;
    model::EngineLog& m_log;
    QPointF m_origin;
};

}  // namespace vx::drawing
