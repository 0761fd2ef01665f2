#include "production/optimisation/optima_window_controller.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::production {

namespace optima_window {

const QString kWindow = QStringLiteral("Optima_l_Form");
// Texts the window adds to its own: left-out pieces, refusals, run status.
const QString kOwnTexts = QStringLiteral("OptimaWindow");

QString numberText(const QVariant& value) { return vb::Str(common::ValNum(value)); }

// What a number cell takes from its editor: the whole text a number with
// either decimal separator; anything else is no count or length at all.
std::optional<QString> typedNumberText(const QString& text)
{
    std::optional<double> n = common::parseNumber(text.trimmed(), u'.');
    if (!n)
        n = common::parseNumber(text.trimmed(), u',');
    return n ? std::optional<QString>(vb::Str(*n)) : std::nullopt;
}

// The information text of a typed piece: its position text up to the last
// "/", then zeros for the fields a typed piece does not have.
QString typedMachiningCode(const QString& position)
{
    const qsizetype slash = position.lastIndexOf(u'/');
    return (slash < 0 ? QString() : position.left(slash + 1)) + QStringLiteral("0/0/0/0/0");
}

QString pieceName(const QString& profile, const QString& position, double length, double count)
{
    return QStringLiteral("%1 %2 L=%3 x %4").arg(profile, position, vb::Str(length), vb::Str(count));
}

}  // namespace optima_window

void LoadList(OptimaModel& model, db::Database& work, bool paired, bool metalByProfiles)
{
    QString sql;
    if (paired)
        sql = QStringLiteral("SELECT DISTINCT s0 FROM Report60 ORDER BY s0");
    else if (metalByProfiles)
        sql = QStringLiteral("SELECT DISTINCT s0 FROM Report6 WHERE a18 = 0 ORDER BY s0");
    else
        sql = QStringLiteral("SELECT DISTINCT s0 FROM Report6 ORDER BY s0");
    QList<OptimaProfileEntry> entries;
    auto rs = work.openRecordset(sql, db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        entries.append({rs->value(0).toString(), false});
    model.profiles = entries;
    Q_EMIT model.changed();
}

OptimaWindowController::OptimaWindowController(OptimaModel& model, OptimaWindowServices services,
                                               OptimaWindowHooks hooks)
    : m_model(model), m_services(services), m_hooks(std::move(hooks))
{
}

QString OptimaWindowController::text(int number) const
{
    return common::LangText(m_services.log->state(), optima_window::kWindow, number);
}

QString OptimaWindowController::ownText(int number) const
{
    return common::LangText(m_services.log->state(), optima_window::kOwnTexts, number);
}

void OptimaWindowController::message(const QString& text)
{
    m_services.log->MsgBoxOrLog(text, ui::vbOKOnly);
}

void OptimaWindowController::logError(const QString& procedure, const QString& description)
{
    m_services.log->LogMessage(QStringLiteral("Error ") + optima_window::kWindow + QStringLiteral("  ") + procedure
                                   + QStringLiteral(" - ") + description,
                               QString(), 0);
}

void OptimaWindowController::notAvailable() { message(ownText(8)); }

void OptimaWindowController::padPieceLines()
{
    while (m_model.pieceLines.size() < size_t(kGridLines))
        m_model.pieceLines.emplace_back();
}

void OptimaWindowController::padSticks()
{
    while (m_model.Sticks_Grid.size() < size_t(kGridLines))
        m_model.Sticks_Grid.emplace_back();
}

void OptimaWindowController::initGrids()
{
    m_model.pieceLines.clear();
    m_model.Sticks_Grid.clear();
    padPieceLines();
    padSticks();
    m_model.ChosenProfile.clear();
    m_linesPaired = false;
}

bool OptimaWindowController::Fill_Optima_L_form()
{
    // A run reads the tables the fill replaces.
    if (!m_model.inputsEnabled())
        return false;
    initGrids();
    m_model.planButtonsEnabled = false;
    m_model.loadSettings();
    m_piecesSource = m_services.log->state().ReportTitle;
    // The list is filled from Report6: the mode shown must be the same.
    m_model.setMode(OptimaCutMode::Single);
    db::Database& work = *m_services.work;
    try {
        LoadGridOptions options;
        options.restrict = m_model.OptimaOpenedFlag;
        options.automaticExport = m_services.automaticExport;
        options.useRawMaterials = m_services.useRawMaterials;
        const PairedGroupTest paired = m_services.catalog ? pairedGroupsOf(*m_services.catalog)
                                                          : PairedGroupTest([](const QString&) { return false; });
        db::Transaction tx = work.transaction();
        work.execute(QStringLiteral("DELETE FROM Report6"));
        work.execute(QStringLiteral("DELETE FROM Report"));
        const PieceFillResult fill = fillPieces(work, options, paired);
        if (!fill.ok) {
            tx.rollback();
            logError(QStringLiteral("Fill_Optima_L_form"), fill.error);
            Q_EMIT m_model.changed();
            return false;
        }
        tx.commit();
        LoadList(m_model, work, false, m_services.metalByProfiles);
        if (!fill.leftOut.isEmpty()) {
            QStringList names;
            for (const LeftOutPiece& p : fill.leftOut)
                names << optima_window::pieceName(p.s0, p.s3, p.length, p.count);
            message(ownText(1) + u'\n' + names.join(u'\n'));
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("Fill_Optima_L_form"), QString::fromUtf8(e.what()));
        Q_EMIT m_model.changed();
        return false;
    }
    if (m_model.useOffcuts()) {
        m_model.Sticks_Grid.clear();
        if (m_hooks.loadOffcuts)
            m_hooks.loadOffcuts();
        padSticks();
    }
    Q_EMIT m_model.changed();
    return true;
}

void OptimaWindowController::Form_Unload() { m_model.saveSettings(); }

bool OptimaWindowController::setMode(OptimaCutMode mode)
{
    if (!m_model.setMode(mode))
        return false;
    // Lines of Report60 saved as singles would be cut twice: they go.
    if (m_linesPaired != (mode == OptimaCutMode::Paired)) {
        m_model.pieceLines.clear();
        padPieceLines();
        m_model.ChosenProfile.clear();
        m_linesPaired = mode == OptimaCutMode::Paired;
    }
    try {
        LoadList(m_model, *m_services.work, mode == OptimaCutMode::Paired, m_services.metalByProfiles);
    } catch (const std::exception& e) {
        logError(mode == OptimaCutMode::Paired ? QStringLiteral("Option2_Click") : QStringLiteral("Option1_Click"),
                 QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool OptimaWindowController::List1_Click(int entry)
{
    if (!m_model.inputsEnabled() || entry < 0 || entry >= m_model.profiles.size())
        return false;
    m_model.ChosenProfile = m_model.profiles[entry].code;
    const bool paired = m_model.mode() == OptimaCutMode::Paired;
    // The grid shows the rows a run cuts: under "OptimMetalByProfiles" the
    // reinforcements go with their profile pieces and are not shown.
    QString sql = QStringLiteral("SELECT A5, a0, A1, A2, s3, s4, s15, s25, a18, a19 FROM %1 WHERE s0 = ?")
                      .arg(paired ? QStringLiteral("Report60") : QStringLiteral("Report6"));
    if (m_services.metalByProfiles)
        sql += QStringLiteral(" AND a18 = 0");
    sql += QStringLiteral(" ORDER BY a0, rowid");
    std::vector<OptimaPieceLine> lines;
    try {
        auto rs = m_services.work->openRecordset(sql, db::RecordsetType::Snapshot, {m_model.ChosenProfile});
        for (; !rs->eof(); rs->moveNext()) {
            OptimaPieceLine line;
            line.count = optima_window::numberText(rs->value(0));
            line.length = optima_window::numberText(rs->value(1));
            line.angle1 = optima_window::numberText(rs->value(2));
            line.angle2 = optima_window::numberText(rs->value(3));
            line.position = rs->value(4).toString();
            line.fromRow = true;
            line.s4 = rs->value(5).toString();
            line.s15 = rs->value(6).toString();
            line.s25 = rs->value(7).toString();
            line.a18 = common::ValNum(rs->value(8));
            line.a19 = common::ValNum(rs->value(9));
            lines.push_back(std::move(line));
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("List1_Click"), QString::fromUtf8(e.what()));
        return false;
    }
    // A profile without rows shows an empty grid, never the lines of the
    // profile before (a Save would store them under the new one).
    m_model.pieceLines = std::move(lines);
    m_linesPaired = paired;
    padPieceLines();
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::setPieceCell(int line, int column, const QString& text)
{
    if (!m_model.inputsEnabled() || line < 0 || size_t(line) >= m_model.pieceLines.size() || text.isEmpty())
        return false;
    OptimaPieceLine& l = m_model.pieceLines[size_t(line)];
    if (column < 0 || column > 4)
        return false;
    std::optional<QString> number;
    if (column < 4) {
        // A text that is no number would be cut as a count or length of 0:
        // it is refused and the cell keeps its value.
        number = optima_window::typedNumberText(text);
        if (!number) {
            message(this->text(47));
            return false;
        }
    }
    switch (column) {
    case 0: l.count = *number; break;
    case 1: l.length = *number; break;
    case 2: l.angle1 = *number; break;
    case 3: l.angle2 = *number; break;
    default: l.position = text; break;
    }
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::setStickCell(int line, int column, const QString& text)
{
    if (!m_model.inputsEnabled() || line < 0 || size_t(line) >= m_model.Sticks_Grid.size() || text.isEmpty())
        return false;
    OptimaOffcutRow& r = m_model.Sticks_Grid[size_t(line)];
    if (column != 0 && column != 1 && column != 3)
        return false;  // column 2 is the run's
    std::optional<QString> number;
    if (column != 0) {
        number = optima_window::typedNumberText(text);
        if (!number) {
            message(this->text(47));
            return false;
        }
    }
    switch (column) {
    case 0: r.code = text; break;
    case 1:
        r.total = *number;
        r.count = r.total;
        break;
    default: r.length = *number; break;
    }
    Q_EMIT m_model.changed();
    return true;
}

namespace optima_window {

template <typename Line>
bool insertLine(std::vector<Line>& lines, int current)
{
    // On the first data line nothing is inserted.
    if (current < 1 || size_t(current) >= lines.size())
        return false;
    lines.insert(lines.begin() + current, Line{});
    return true;
}

template <typename Line>
bool deleteLine(std::vector<Line>& lines, int current)
{
    if (lines.size() <= 1 || current < 0 || size_t(current) >= lines.size())
        return false;
    lines.erase(lines.begin() + current);
    return true;
}

}  // namespace optima_window

bool OptimaWindowController::Ins_comm_Click(int current)
{
    if (!m_model.inputsEnabled() || !optima_window::insertLine(m_model.pieceLines, current))
        return false;
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Add_comm_Click()
{
    if (!m_model.inputsEnabled())
        return false;
    m_model.pieceLines.emplace_back();
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Del_comm_Click(int current)
{
    if (!m_model.inputsEnabled() || !optima_window::deleteLine(m_model.pieceLines, current))
        return false;
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Sticks_ins_Comm_Click(int current)
{
    if (!m_model.inputsEnabled() || !optima_window::insertLine(m_model.Sticks_Grid, current))
        return false;
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Sticks_add_Comm_Click()
{
    if (!m_model.inputsEnabled())
        return false;
    m_model.Sticks_Grid.emplace_back();
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Sticks_del_Comm_Click(int current)
{
    if (!m_model.inputsEnabled() || !optima_window::deleteLine(m_model.Sticks_Grid, current))
        return false;
    Q_EMIT m_model.changed();
    return true;
}

bool OptimaWindowController::Save_Comm_Click()
{
    if (!m_model.inputsEnabled())
        return false;
    // Pair rows stored as singles would be cut twice as often.
    if (m_model.mode() == OptimaCutMode::Paired || m_linesPaired) {
        message(ownText(2));
        return false;
    }
    if (m_model.ChosenProfile.isEmpty())
        return false;
    const QString profile = m_model.ChosenProfile;
    QStringList leftOut;
    db::Database& work = *m_services.work;
    try {
        db::Transaction tx = work.transaction();
        // Only the rows the grid showed are replaced.
        QString remove = QStringLiteral("DELETE FROM Report6 WHERE s0 = ?");
        if (m_services.metalByProfiles)
            remove += QStringLiteral(" AND a18 = 0");
        work.execute(remove, {profile});
        const QString insert = QStringLiteral(
            "INSERT INTO Report6 (s0, s3, s4, s15, s25, a0, A1, A2, A5, a6, a18, a19) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const OptimaPieceLine& line : m_model.pieceLines) {
            const double count = common::ValNum(line.count);
            const double length = common::ValNum(line.length);
            if (count == 0)
                continue;
            // The run holds lengths and counts in 32 bits.
            constexpr double kMax = std::numeric_limits<int32_t>::max();
            if (count < 0 || length <= 0 || count > kMax || length > kMax) {
                leftOut << optima_window::pieceName(profile, line.position, length, count);
                continue;
            }
            const QString s4 = line.fromRow ? line.s4 : optima_window::typedMachiningCode(line.position);
            work.execute(insert, {profile, line.position, s4, line.s15, line.s25, length,
                                  common::ValNum(line.angle1), common::ValNum(line.angle2), count, count,
                                  line.fromRow ? line.a18 : 0.0, line.fromRow ? line.a19 : 0.0});
        }
        tx.commit();
    } catch (const std::exception& e) {
        logError(QStringLiteral("Save_Comm_Click"), QString::fromUtf8(e.what()));
        return false;
    }
    if (!leftOut.isEmpty())
        message(ownText(3) + u'\n' + leftOut.join(u'\n'));
    return true;
}

OptimaRunResult OptimaWindowController::Start_Click()
{
    OptimaRunResult result;
    if (!m_model.inputsEnabled()) {
        result.status = OptimaRunStatus::Refused;
        return result;
    }
    if (!m_hooks.startRun) {
        notAvailable();
        result.status = OptimaRunStatus::Failed;
        result.error = ownText(8);
        return result;
    }
    // The window's run cuts the ticked profiles: with none there is nothing
    // to cut, and the last run's counters are not this press's.
    const bool ticked = std::any_of(m_model.profiles.cbegin(), m_model.profiles.cend(),
                                    [](const OptimaProfileEntry& e) { return e.ticked; });
    if (m_model.profiles.isEmpty() || !ticked) {
        m_model.setTotals(OptimaTotals{});
        result.status = OptimaRunStatus::Refused;
        result.error = ownText(m_model.profiles.isEmpty() ? 16 : 17);
        message(result.error);
        return result;
    }
    // The width the box shows is the width cut: one sentence, nothing cut.
    if (!m_model.cutTextWhole()) {
        result.status = OptimaRunStatus::Failed;
        result.error = text(111);
        message(result.error);
        return result;
    }
    result = m_hooks.startRun(0, 0);
    switch (result.status) {
    case OptimaRunStatus::Completed:
        break;
    case OptimaRunStatus::Incomplete: {
        QStringList lines;
        if (!result.skipped.isEmpty()) {
            lines << ownText(6);
            for (const OptimaSkippedProfile& s : result.skipped)
                lines << s.profile + QStringLiteral(": ") + s.reason;
        }
        if (!result.piecesLeftOff.isEmpty())
            lines << text(107) << result.piecesLeftOff;
        message(lines.join(u'\n'));
        break;
    }
    case OptimaRunStatus::Stopped:
        m_model.planButtonsEnabled = false;
        message(ownText(4));
        break;
    case OptimaRunStatus::Failed:
        m_model.planButtonsEnabled = false;
        message(ownText(5) + u'\n' + result.error);
        break;
    case OptimaRunStatus::Refused:
        message(ownText(7));
        break;
    }
    Q_EMIT m_model.changed();
    return result;
}

void OptimaWindowController::Stop_Command_Click() { m_model.requestStop(); }

bool OptimaWindowController::Import_Command_Click()
{
    if (!m_model.inputsEnabled())
        return false;
    if (!m_hooks.importPieces) {
        notAvailable();
        return false;
    }
    if (!m_hooks.importPieces())
        return false;
    m_piecesSource = ownText(15);
    // The book gives single pieces only: Report60 is empty, the list is Report6's.
    m_model.pieceLines.clear();
    padPieceLines();
    m_model.ChosenProfile.clear();
    m_linesPaired = false;
    m_model.setMode(OptimaCutMode::Single);
    try {
        LoadList(m_model, *m_services.work, false, m_services.metalByProfiles);
    } catch (const std::exception& e) {
        logError(QStringLiteral("Import_Command_Click"), QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

bool OptimaWindowController::Sticks_load_Comm_Click()
{
    if (!m_model.inputsEnabled())
        return false;
    if (!m_hooks.loadOffcuts) {
        notAvailable();
        return false;
    }
    m_hooks.loadOffcuts();
    padSticks();
    Q_EMIT m_model.changed();
    return true;
}

void OptimaWindowController::Print1Btn_Click()
{
    if (!m_model.inputsEnabled() || !m_model.planButtonsEnabled)
        return;
    if (m_hooks.showPlan)
        m_hooks.showPlan();
    else
        notAvailable();
}

void OptimaWindowController::GenScladDoc_Click()
{
    if (!m_model.inputsEnabled() || !m_model.planButtonsEnabled)
        return;
    // Without the store's documents there is nothing to ask about.
    if (!m_hooks.storeDocuments) {
        notAvailable();
        return;
    }
    if (m_services.log->MsgBoxOrLog(text(38), ui::vbYesNo) != ui::vbYes)
        return;
    m_hooks.storeDocuments();
}

void OptimaWindowController::SaveOptInList_Click()
{
    if (!m_model.inputsEnabled() || !m_model.planButtonsEnabled)
        return;
    if (m_hooks.savePlan)
        m_hooks.savePlan();
    else
        notAvailable();
}

OptimaTotalsTexts OptimaWindowController::totalsTexts() const
{
    const OptimaTotals& t = m_model.totals;
    OptimaTotalsTexts out;
    out.Text1 = QString::number(t.Text1);
    out.Text2 = QString::number(t.Text2);
    out.Text3 = vb::Str(t.Text3);
    out.Text4 = vb::Str(t.Text4);
    out.Text5 = QString::number(t.Text5);
    if (t.progressMax > 0)
        out.progressPercent = int(std::clamp(std::lround(t.progressValue * 100.0 / t.progressMax), 0L, 100L));
    return out;
}

}  // namespace vx::production
