/*
 * Puts the panel's colour into the rows an id picks, and settles what such an id picks. Paint
 * walks a copy of the construction's rows, asks chosen about each, rewrites profiles, sills and
 * accessory lines with the text from colourSuffix, and stores the copy last. Profile ids that find
 * no variant gather in the shared uncoloured member, which paintAndReport empties before a run and
 * reads after it.
 */
#include "standards/standards_fill.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "geometry/frame_geometry.h"

#include <QSet>

namespace vx::standards {

using common::trimBlanks;

namespace {

// The texts between "(" and ")" of a selection string, so that a walk over
// every row does not search the whole string once a row. "(12)" occurs in
// the string exactly when "12" is one of these texts.
class SelectionTexts {
public:
    bool contains(const QString& selectedIds, int32_t id)
    {
        // m_source shares the caller's buffer, so a later write to the caller's string detaches it
        // and the pointer test notices. An equal text in another buffer is split again, with the
        // same result.
        if (selectedIds.size() != m_source.size() || selectedIds.constData() != m_source.constData() ||
            selectedIds != m_source) {
            m_source = selectedIds;
            m_texts.clear();
            qsizetype open = -1;
            for (qsizetype i = 0; i < m_source.size(); ++i) {
                const QChar ch = m_source.at(i);
                if (ch == u'(') {
                    // A second "(" before any ")" moves the start, so "(1(12)" yields only "12".
                    open = i;
                } else if (ch == u')' && open >= 0) {
                    m_texts.insert(m_source.mid(open + 1, i - open - 1));
                    open = -1;
                }
            }
        }
        return m_texts.contains(QString::number(id));
    }

private:
    QString m_source;
    QSet<QString> m_texts;
};

}  // namespace

bool chosen(const model::Element& e, int32_t id, const QString& selectedIds)
{
    if (id >= 1)
        return e.Id == id;
    if (id == 0) {
        thread_local SelectionTexts texts;
        return texts.contains(selectedIds, e.Id);
    }
    return true;
}

QString StandardsApplier::colourSuffix(const QString& type, const QString& colour)
{
    // The type decides whether there is a suffix: "A" with "7" gives "(A/7)", "A" with a blank
    // colour gives "(A)", and a blank type gives an empty text even with a colour.
    QString s = trimBlanks(type);
    if (!s.isEmpty() && !trimBlanks(colour).isEmpty())
        s += QLatin1Char('/') + colour;
    if (trimBlanks(s).isEmpty())
        return {};
    return QLatin1Char('(') + s + QLatin1Char(')');
}

void StandardsApplier::Paint(model::Construction& c, int32_t id)
{
    const QString suffix = colourSuffix(m_panel.ComTypeColor, m_panel.Color_Descr);
    const QString standardColor = m_panel.ComTypeColor.isEmpty()
                                      ? QString()
                                      : (m_panel.Color_Descr.isEmpty()
                                             ? m_panel.ComTypeColor
                                             : QString(m_panel.ComTypeColor + QLatin1Char('/') + m_panel.Color_Descr));
    ColourMemo memo;
    try {
        // The rows are stored together: a failure leaves every one as it was.
        model::Construction::Rows rows = c.rows;
        for (auto& [rowId, row] : rows) {
            if (!chosen(row, id, m_ctx.SelectedIds))
                continue;
            model::Element e = row;
            bool checkFree = false;
            // Builds on the id that Extract_ID returns, not on the source text. checkFree is
            // captured by reference, so readSetting must run before a row's first rebuild; when it
            // is set, the suffix goes on without ProfileColorDetect.
            auto rebuild = [&](const QString& source) -> QString {
                if (trimBlanks(source).isEmpty())
                    return {};
                const QString pid = common::Extract_ID(source);
                if (checkFree)
                    return pid + suffix;
                return pid + ProfileColorDetect(pid, suffix, m_colours, uncoloured.UncolouredProfileIds, m_log, &memo);
            };
            auto readSetting = [&] {
                checkFree = common::ValNum(m_setting ? m_setting(QStringLiteral("ProfilesCheckColor"), 0) : QVariant(0)) == 1;
            };
            if (e.Typ == model::TypFrame) {
                readSetting();
                e.Up_prof = rebuild(e.Up_prof);
                e.Down_prof = rebuild(e.Down_prof);
                e.Left_prof = rebuild(e.Left_prof);
                e.Right_prof = rebuild(e.Right_prof);
                // Corners of a plain frame follow the top and bottom profiles just rebuilt.
                // Relations 4 to 7 recolour the profile each corner already holds.
                if (e.Relation == 0) {
                    e.corner[model::UpLeft].prof = rebuild(e.Up_prof);
                    e.corner[model::UpRight].prof = rebuild(e.Up_prof);
                    e.corner[model::DownLeft].prof = rebuild(e.Down_prof);
                    e.corner[model::DownRight].prof = rebuild(e.Down_prof);
                } else if (e.Relation >= 4 && e.Relation <= 7) {
                    for (auto& k : e.corner)
                        k.prof = rebuild(k.prof);
                }
                if (e.subtyp == model::SubFrame) {
                    QList<geometry::ExtRec> sills;
                    geometry::GetExtentionList(e.exNodes, e.Id, sills, m_log);
                    // The list was read before the loop, so rewriting exNodes inside it does not
                    // disturb the walk. checkFree is not consulted for sills.
                    for (const geometry::ExtRec& s : sills) {
                        const QString sid = common::Extract_ID(s.Sill_Id);
                        const QString taken = CheckSillColor(sid + suffix, m_colours, m_log);
                        e.exNodes = common::VarSet(QString(QStringLiteral("Sill") + s.Ix), QVariant(QString(sid + taken)), e.exNodes);
                    }
                }
            } else if (e.subtyp >= 21 && e.subtyp <= 26) {
                readSetting();
                e.Up_prof = rebuild(e.Up_prof);
            }
            if (!trimBlanks(e.accessories).isEmpty())
                e.accessories = PaintAccess(e.accessories, suffix, m_colours, m_log, &memo);
            // Recorded on every chosen row, cells included, even if no profile in it changed.
            e.Variables = common::VarSet(QStringLiteral("StandardColorID"), standardColor, e.Variables);
            row = std::move(e);
        }
        c.rows = std::move(rows);
    } catch (const std::exception& ex) {
        m_log.error(QStringLiteral("Error Paint") + QStringLiteral(" - ") + QString::fromStdString(ex.what()));
    }
}

}  // namespace vx::standards
