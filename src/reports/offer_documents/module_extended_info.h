#pragma once
// The open module described in words for documents and for the statistics
// text a module save stores: its profile system and colour, profiles, glass
// packs and hardware kits, and its sills, insect screens and blinds with
// their sizes and their prices under the offer's price scheme.
//
// It reads the construction in Working_table and the bill-of-materials
// tables Report10 to Report15 the caller filled for this module (rows of
// another module match no key and price 0); it writes no table.

#include "common/price_scheme_record.h"
#include "model/model_log.h"
#include "model/module_storage.h"

#include <QChar>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
class UserSettings;
}
namespace vx::geometry {
class CatalogueLookup;
}

namespace vx::reports {

struct Modul_Ext_Info {
    QString Prof_Catalog;
    QString Prof_Color;
    QString Prof_List;        // a line per profile, each ended by LF
    QString Prof_Ids;         // ";id;" per profile met (exact letter case)
    QString Sill_List;        // LF before each entry
    QString Sill_Price_List;
    QString Mosq_List;
    QString Mosq_Price_List;
    QString Glass_List;       // a line per glass pack, each ended by LF
    QString Glass_Ids;
    QString Blind_List;
    QString Blind_Price_List;
    QString Kit_List;
    QString Kit_Color;
    QString Kit_Ids;
    // The entries of the three priced lists, in their order: the text before
    // ": " (without its LF) and the price of one piece before the offer's
    // correction. The documents print them by the money rule, adding up to
    // the module's price (model/offer_money.h).
    struct PricedAddOn {
        QString head;
        double price = 0;
    };
    QList<PricedAddOn> Sill_Prices, Mosq_Prices, Blind_Prices;
    // False when a failure ended the walk (logged): the texts hold what was
    // gathered before it.
    bool complete = true;
};

struct ExtendedInfoContext {
    ExtendedInfoContext(db::Database& work, db::Database* catalog, db::Database* glazing,
                        common::UserSettings& userSettings, geometry::CatalogueLookup* ownPriceLookup)
        : workDb(work), catalogDb(catalog), glazingDb(glazing), settings(userSettings), ownPrices(ownPriceLookup)
    {
    }

    db::Database& workDb;          // Working_table, Report10 to Report15
    db::Database* catalogDb;       // none: nothing is found in the catalogue
    db::Database* glazingDb;       // none: no glass pack is found
    common::UserSettings& settings;  // ShowProfileIDinOffers (stored with 1 when missing)
    geometry::CatalogueLookup* ownPrices;  // the screens' and blinds' minimum billed areas; none: no minimum
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    int32_t Modul_Count = 0;
    pricing::Price_Scheme OfferPriceScheme;
    // The offer's price correction in percent: an add-on's price is shown
    // with it, as the module's price it is part of.
    double PriceCorrPr = 0;
    QString CurrencyText;
    QChar decimalSeparator = u'.';  // for the scheme's formulas
    // Language texts by window name and number (the formula messages of "Calc_Price").
    std::function<QString(const QString& form, int n)> langText;
    model::LogSink log;
};

// Catalogue rows are read once per call, only for the ids the construction
// names, and matched without letter case; the id bookkeeping fields are
// exact. Each add-on is priced on quantities of its own; an add-on whose
// amounts cannot be divided (count 0) shows 0, is told, and the walk goes on.
Modul_Ext_Info ModuleExtendedInfo(const ExtendedInfoContext& ctx);

// The descriptive fields a module save composes its statistics text from.
model::ModuleExtendedTexts statinfoTexts(const Modul_Ext_Info& info);

}  // namespace vx::reports
