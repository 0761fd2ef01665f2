#pragma once
// The material texts of one element for the scheme and details documents:
// profiles, hardware kits, irregular glass, glass pack, sills, blinds and
// mosquito nets, made from the element's rows in the report tables.
//
// An element's rows are those whose s3 is its key ("offer/module/id") or,
// for the profile and bar texts, begins with the key and "/". The key is
// matched literally (a "%" or "_" in it is no wildcard) and without letter
// case, as the database compares text. Each report table is read once, with
// one statement, the first time a text needs it, and indexed by key: a
// module's descriptions ask for hundreds of keys, and a scan per key would
// read the tables hundreds of times over.
//
// A text that fails logs "Error <name>: " + " - " + the description and
// returns the lines made before the failure, as the documents expect.

#include "geometry/glass_outline.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vx::db {
class Database;
}

namespace vx::reports {

// GetHardwareAsText's result: the opening codes of the last kit listed
// (drawn as a strip) and the hardware text.
struct HardwareText {
    QString OpeningString;
    QString Text;
    bool operator==(const HardwareText&) const = default;
};

struct ElementTextSources {
    db::Database* workDb = nullptr;     // the report tables
    db::Database* glazingDb = nullptr;  // gl_packed
    // The Modul_Count that the quantities of a key's rows are divided by.
    std::function<int16_t(const QString& key)> moduleCount;
    std::function<QString(const QString& form, int number)> langText;
    // LogMessage(text, "", 0, true).
    std::function<void(const QString& text)> logError;
    // Calc_Glass_Poligon then Fill_Glazing_Geometry of the cell.
    std::function<geometry::GeometryInfo(int32_t cellId)> glassGeometry;
};

// One row of a report table, with the columns the texts read.
struct ReportTextRow {
    QVariant s0, s1, s2, s3, s4, s6, s9, s13, s14, s17;
    QVariant a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a13, a14;
};

class ElementTexts {
public:
    explicit ElementTexts(ElementTextSources sources);
    ~ElementTexts();

    // The element key: offer id, module id and element id joined by "/".
    static QString elementKey(int32_t offerId, int32_t modulId, int32_t elementId);

    QString GetObjectAsText(const QString& Key) const;
    // KitsOnly 0: each kit's bar and material lines under it.
    HardwareText GetHardwareAsText(const QString& Key, int16_t KitsOnly) const;
    QString GetGlassAsText(const QString& Key, int32_t ElemId) const;
    static QString GetAccessoriesAsText() { return QString(); }
    QString GetGlassPackAsText(const QString& Key, const QString& GlassPackId) const;
    QString GetSill2AsText(const QString& Key, bool WithAccessories, bool WithCount) const;
    QString GetBlindsAsText(const QString& Key, bool WithAccessories, bool WithCount) const;
    QString GetMosquitoAsText(const QString& Key, bool WithAccessories, bool WithCount) const;

private:
    struct Table;
    const Table& table(const QString& name) const;
    QString addonText(const char* name, const QString& mainTable, const QString& accTable, const QString& key,
                      bool withAccessories, bool withCount, int layout) const;
    double divideByCount(const QString& key, const QVariant& value, bool* isNull) const;
    void logError(const char* name, const QString& description) const;

    ElementTextSources m_src;
    mutable QHash<QString, std::shared_ptr<Table>> m_tables;
};

}  // namespace vx::reports
