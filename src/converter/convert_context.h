#pragma once
// The state of one conversion run, handed to the table converters (the
// former process-wide ConvSourceDb, ConvTargetDb, SourceDbVersion, ConvError).

#include <QChar>
#include <QHash>
#include <QSet>
#include <QString>
#include <any>
#include <map>
#include <optional>

namespace vx::db { class Database; }

namespace vx::converter {

class AConvError;
class ConvertProgress;

// One row of Price_groups as the version-6 readers use it.
struct GroupPrice {
    double price = 0;
    QString money;
    QString Price_kod_m;
};

struct ConvertContext {
    vx::db::Database* source = nullptr;  // a consistent copy of the source: never the file itself
    vx::db::Database* target = nullptr;  // the version-8 copy being filled
    double SourceDbVersion = 0;
    AConvError* error = nullptr;
    ConvertProgress* progress = nullptr;  // may be null
    QChar decimalSeparator;               // the user's

    // Price_groups of a version-6 source, read once for the run; nullopt
    // until first asked for. missingPriceGroups: the table could not be read.
    std::optional<QHash<QString, GroupPrice>> priceGroups;
    QString priceGroupsFailure;
    // Brak of the source's Brak_group by case-folded id, read once for the run.
    std::optional<QHash<QString, double>> scrapGroups;
    // A version-6 source's Kit_accessory as cell texts, by case-folded kit
    // name and size label, read once for the run; the failure's text if it
    // could not be read.
    std::optional<QHash<QString, QString>> kitAccessories;
    QString kitAccessoriesFailure;
    // A version-6 source's Standart_Frame rows by case-folded standard name,
    // and its Standart_Attrib lines by case-folded name and kind, in stored
    // order, read once for the run; the failure's text if a table could not be read.
    struct StandardFrameRow {
        int typ = -1;  // -1: no kind of 0 to 7
        QString profiles;
    };
    std::optional<QHash<QString, QList<StandardFrameRow>>> standardFrames;
    QString standardFramesFailure;
    std::optional<QHash<QString, QString>> standardAttribs;
    QString standardAttribsFailure;
    // The keys of the side tables above that a row took up.
    QSet<QString> sideRowsTaken;
    // The source's kit names, case-folded, read once for the run.
    std::optional<QSet<QString>> sourceKits;
    // What a table reports once however many rows meet it.
    QSet<QString> reportedOnce;
    int reports = 0;  // failures recorded through report()
    // Lookups a table reads once per run (the glazing's scrap groups), by a name of its own.
    std::map<QString, std::any> lookups;

    // Records a failure (SetError, level 1) and counts it.
    void report(const QString& module, const QString& function, int number, const QString& description);
};

// The source's Price_groups by case-folded id (the first row of an id wins,
// as a search for the first match did). Read on first use; a failure leaves
// an empty table and its description in priceGroupsFailure.
const QHash<QString, GroupPrice>& priceGroupsOf(ConvertContext& ctx);

}  // namespace vx::converter
