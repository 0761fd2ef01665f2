#pragma once
// Kits on wing groups, sills on frames, mosquito nets on wings and blinds on
// cells: the commands of the options panel, the property windows and the
// drawing window over the typed construction. Each works on the rows it is
// given; run through the command runner, a command is one transaction with
// its undo snapshot, and a refusal (EditError) leaves everything as it was.
// Ids that name no row (stale selections, old group texts) are skipped and
// logged; a look-up that finds nothing never reads another row.

#include "model/addon_catalogue.h"
#include "model/addon_records.h"
#include "model/model_log.h"
#include "model/working_table.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vx::model {

// The notice code of the kit, sill, net and blind commands.
inline constexpr int32_t kAddOnNotice = 5003;

// The program state the kit commands read.
struct HardwareSettings {
    int16_t AutoChangeHardwareFlag = 0;  // setting "AutoChangeHardware"
    bool SaveAsRunning = false;          // the offer Save As with other standards
    QString Hardware_Color;              // the options panel's hardware colour choice
    int32_t CurOfferId = 0;
    int32_t CurModulId = 0;
    // LangText with an empty suffix; may be left empty (the texts then read empty).
    std::function<QString(const QString& form, int id)> langText;
};

struct Group_Opening {
    QString Opening_List;
    QString First_Kit_Text;
};

// A group's rectangle, whole millimetres; y grows downwards.
struct Real_Box {
    int32_t Real_x_up = 0, Real_y_up = 0, Real_x_down = 0, Real_y_down = 0;
    bool operator==(const Real_Box&) const = default;
};
struct Real_Point {
    double Real_x_down = 0, Real_y_down = 0;
    bool operator==(const Real_Point&) const = default;
};

class AddOnCommands {
public:
    AddOnCommands(Construction& c, AddOnCatalogue& catalogue, EngineLog& log,
                  const HardwareSettings& settings)
        : m_c(c), m_cat(catalogue), m_log(log), m_s(settings) {}

    // Kits. A frame's id changes nothing; a cell's or a beam's is refused.
    Group_Opening Hardware_GetOpening(int32_t wingId);
    // The kit of the same family that fits the opening string (the kit
    // text's colour kept), or empty when the kit fits, none fits, the kit is
    // unknown or has no family.
    QString Hardware_Add(const QString& kitText, const QString& openingString);
    void Hardware_Apply(int32_t wingId);
    // False when the kit is not in the catalogue: told, and nothing changed.
    bool Hardware_Add_Wings(int32_t wingId, const QString& kitText);
    QString GetFirstWingVariables(int32_t wingId);
    // For a composite kit: the opening strings of its primitive kits.
    QString GetOpenStrFromNames(const QString& primitiveList);

    // Sills on the selected frames; an empty code takes the highest sill
    // off each. A blank code or a frame whose 100 sills are taken is refused.
    void Sill_Add(const QString& selectedIds, const QString& code, double width, int16_t side,
                  int16_t show);

    // Nets on the selected wings; an empty or blank id removes them, and
    // with them a brother's range that covers a selected wing.
    void Mosquito_Add(const QString& selectedIds, const QString& netId, const QString& colour);
    // The catalogue net's corrections, empty without the row or the key.
    QString GetMosquitoTableAll(const QString& netId);
    // The last selected brother when the wing is the first selected one.
    QString GetMinMaxSelBrother(const QString& selectedIds, int32_t wingId, int16_t group);
    void ClearMosquBrother(int32_t wingId, int16_t group);
    // "20|23|26": the wings of the net range covering the wing, or empty.
    QString GetMosquBrothers(int32_t wingId, int16_t group);
    // The net the wing shows: its range's, else its own.
    QString GetMosquBrothersOf(int32_t wingId, int16_t group);

    // Blinds on the ordinary cells of the selection; a blank id removes
    // them. The group text lists the ordinary cells written, in selection
    // order, so it opens with a member.
    void Blinds_Add(const QString& selectedIds, const QString& blindId, const QString& colour);
    void Blinds_Add_Sel(const BlindRecord& blind);
    void ClearBlindsSel(const QString& selection);
    BlindRecord GetBlindsType(int32_t cellId) const;
    BlindRecord GetBlindsTableAll(const QString& blindId);
    Real_Box BlindSMinMaxP(const QString& selection);
    Real_Point GetMaxBrotherDownRealPoint(int32_t id) const;

private:
    struct Group {
        int32_t first = 0;
        QList<int32_t> wings;  // first, first + 3, ...
    };
    // The wing's group; nothing for a frame. Refuses cells, beams and ids
    // without a row.
    std::optional<Group> locateGroup(int32_t wingId, const char* operation);
    void spreadKit(const KitRow& kit, const QString& kitText, const Group& group);
    QList<const Element*> brothers(int16_t group) const;
    QString lang(const QString& form, int id) const;
    void skipStale(const char* operation, int32_t id);
    void writeBlindOnCells(const QString& selection, const BlindRecord& blind, const char* operation);

    Construction& m_c;
    AddOnCatalogue& m_cat;
    EngineLog& m_log;
    const HardwareSettings& m_s;
};

// A wing: Typ 0 and not a frame. An ordinary cell: Typ 10, subtyp 12.
inline bool isOrdinaryCell(const Element& e) { return e.Typ == TypCell && e.subtyp == SubCellPlain; }

}  // namespace vx::model
