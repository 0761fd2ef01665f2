/*
 * Collects what a construction is made of into text lists and joins them under headings.
 * LoadModuleInfo walks the rows once and sorts standards, profiles, glass packs, kits, sills,
 * blinds and mosquito nets into their lists, asking a callback for a comment on some of the
 * values. LoadComent reads such a comment from a database, and moduleInfoText prints the filled
 * lists in a fixed order.
 */
#include "standards/module_info.h"
#include "standards/line_ends.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "model/addon_records.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"

#include <QSet>

namespace vx::standards {

using common::trimBlanks;
using common::VarGet;

namespace {

// Callers pass name; table and key go into the query, and glazing picks the glazing database
// instead of the catalog.
struct Table {
    const char* name;
    bool glazing;
    const char* table;
    const char* key;
};

const Table kTables[] = {
    {"Frame", false, "Frame", "Id"},        {"wing", false, "wing", "Id"},   {"Beam", false, "Beam", "Id"},
    {"Standart", false, "Standart", "Name"}, {"Kits", false, "Kits", "Kit_Name"},
    {"gl_packed", true, "gl_packed", "Id"},
};

// One list with comments: each value once, in the order first met.
struct CommentList {
    QString table;
    QString& text;
    QSet<QString> listed;
    // The comment is looked up once per distinct value, and text is a reference, so each line
    // lands directly in the result. Values are compared as given: two that differ only in blanks
    // make two lines.
    void offer(const QString& value, const CommentLookUp& comment)
    {
        if (listed.contains(value))
            return;
        listed.insert(value);
        text += value + (comment ? comment(value, table) : QString()) + kCrLf;
    }
};

// Reads the two-digit keys from 00 up to 99 and stops at the first empty one: with BlindS00 and
// BlindS02 set, only BlindS00 is listed. Repeats are kept, so two equal blinds give two lines.
void addOns(const QString& exNodes, const char* prefix, QString& text)
{
    for (int i = 0; i <= 99; ++i) {
        const QString key = QString::fromLatin1(prefix) + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString value = VarGet(key, exNodes);
        if (value.isEmpty())
            return;
        text += trimBlanks(value) + kCrLf;
    }
}

}  // namespace

// Returns the comment with a dash in front, or an empty string for an unknown table, a missing
// database, row or comment, or a failed query, which is also logged. One failed lookup thus costs
// a listing only that comment.
QString LoadComent(const QString& value, const QString& table, db::Database* catalog, db::Database* glazing,
                   model::EngineLog& log)
{
    for (const Table& t : kTables) {
        if (table != QLatin1String(t.name))
            continue;
        try {
            db::Database* d = t.glazing ? glazing : catalog;
            if (!d)
                return {};
            // Table and column names come from kTables, not from the argument; the value is bound
            // to the placeholder.
            auto rs = d->openRecordset(QStringLiteral("SELECT comment FROM ") + QString::fromLatin1(t.table) +
                                           QStringLiteral(" WHERE ") + QString::fromLatin1(t.key) +
                                           QStringLiteral(" = ?"),
                                       db::RecordsetType::Snapshot, {value});
            const QString comment = rs->eof() ? QString() : rs->value(0).toString();
            return comment.isEmpty() ? QString() : QStringLiteral(" - ") + comment;
        } catch (const std::exception& e) {
            log.error(QStringLiteral("Error LoadComent - ") + QString::fromUtf8(e.what()));
            return {};
        }
    }
    return {};
}

ModuleInfoLists LoadModuleInfo(const model::Construction& c, const CommentLookUp& comment)
{
    ModuleInfoLists r;
    CommentList standards{QStringLiteral("Standart"), r.StandardsText, {}};
    CommentList frames{QStringLiteral("Frame"), r.FrameProfText, {}};
    CommentList wings{QStringLiteral("wing"), r.WingProfText, {}};
    CommentList beams{QStringLiteral("Beam"), r.BeamProfText, {}};
    CommentList packs{QStringLiteral("gl_packed"), r.GlassPacksText, {}};
    CommentList kits{QStringLiteral("Kits"), r.KitsText, {}};
    auto profile = [&comment](CommentList& list, const QString& value) {
        if (!trimBlanks(value).isEmpty())
            list.offer(value, comment);
    };
    for (const auto& [id, e] : c.rows) {
        // Sills as the hardware code reads them: every present index, a gap loses none.
        for (const model::SillRecord& sill : model::readSills(e.exNodes))
            r.SillsText += trimBlanks(sill.Code) + kCrLf;
        addOns(e.exNodes, "BlindS", r.BlindsText);
        addOns(e.exNodes, "Mosquito", r.MosquitoNetsText);
        // Subtypes 8, 9 and those outside 0 to 40 match no branch and add only their sills, blinds
        // and nets.
        const int sub = e.subtyp;
        if (sub == 0) {
            standards.offer(VarGet(QStringLiteral("StandardID"), e.Variables), comment);
            // Relation 0 gives up to four frame profiles, and 4 to 7 give one beam profile, from
            // Up_prof. Other relations add no profile.
            if (e.Relation == 0) {
                for (const QString* p : {&e.Up_prof, &e.Down_prof, &e.Left_prof, &e.Right_prof})
                    profile(frames, *p);
            } else if (e.Relation >= 4 && e.Relation <= 7) {
                profile(beams, e.Up_prof);
            }
        } else if (sub >= 1 && sub <= 7) {
            standards.offer(VarGet(QStringLiteral("StandardID"), e.Variables), comment);
            for (const QString* p : {&e.Up_prof, &e.Down_prof, &e.Left_prof, &e.Right_prof})
                profile(wings, *p);
            kits.offer(VarGet(QStringLiteral("obkov"), e.Variables), comment);
        } else if (sub >= 10 && sub <= 19) {
            profile(packs, e.Fill);
        } else if (sub >= 20 && sub <= 40) {
            standards.offer(VarGet(QStringLiteral("StandardID"), e.Variables), comment);
            profile(beams, e.Up_prof);
        }
    }
    return r;
}

QString moduleInfoText(const ModuleInfoLists& l, const std::function<QString(int)>& headingOf)
{
    // The array order is the print order, and the number beside each list is what headingOf
    // receives. A blank list gets no heading; without headingOf the heading is a lone colon.
    const std::pair<const QString*, int> lists[] = {
        {&l.StandardsText, 2}, {&l.FrameProfText, 6}, {&l.WingProfText, 7},   {&l.BeamProfText, 5},
        {&l.GlassPacksText, 4}, {&l.KitsText, 3},     {&l.SillsText, 9},      {&l.BlindsText, 10},
        {&l.MosquitoNetsText, 11}};
    QString text;
    bool first = true;
    for (const auto& [list, heading] : lists) {
        if (!trimBlanks(*list).isEmpty()) {
            const QString h = headingOf ? headingOf(heading) : QString();
            text += (first ? QString() : kCrLf) + h + QStringLiteral(":") + kCrLf;
        }
        first = false;
        text += *list;
    }
    return text;
}

}  // namespace vx::standards
