#pragma once
// The module information text: what the construction being edited is made
// of (standards, profiles, glass packs, kits with their catalogue comments;
// sills, blinds and nets), built from its rows on every call.

#include "model/model_log.h"
#include "model/working_table.h"

#include <QString>
#include <functional>

namespace vx::db {
class Database;
}

namespace vx::standards {

struct ModuleInfoLists {
    QString StandardsText;
    QString FrameProfText;
    QString WingProfText;
    QString BeamProfText;
    QString GlassPacksText;
    QString KitsText;
    QString SillsText;
    QString BlindsText;
    QString MosquitoNetsText;
    bool operator==(const ModuleInfoLists&) const = default;
};

// LoadComent: " - " and the comment of value in the named table ("Frame",
// "wing", "Beam", "Standart", "Kits", "gl_packed"), or empty text.
using CommentLookUp = std::function<QString(const QString& value, const QString& table)>;

// LoadComent over the catalogue and glazing databases (either may be null).
// A failing look-up is logged ("Error LoadComent - ...") and gives empty text.
QString LoadComent(const QString& value, const QString& table, db::Database* catalog, db::Database* glazing,
                   model::EngineLog& log);

// LoadModuleInfo over the rows, ascending Id; one look-up per distinct
// value of each list. An empty construction gives nine empty texts. Sills
// are read as the hardware code reads them (a gap in the indexes loses none);
// blinds and nets stop at their first empty index.
ModuleInfoLists LoadModuleInfo(const model::Construction& c, const CommentLookUp& comment);

// The window's text: each present list under its heading (headingOf(n) for
// the language texts 2 to 11 of InfoForm), lists apart by an empty line.
QString moduleInfoText(const ModuleInfoLists& lists, const std::function<QString(int)>& headingOf);

}  // namespace vx::standards
