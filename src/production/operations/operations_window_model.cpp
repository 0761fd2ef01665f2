/*
 * Keeps the window's state in public fields and moves it between three stores: the centre settings
 * file, the host's per-user settings and the catalogue database. load fills the fields from the
 * per-user settings first and then lets the file override them. Directions and switches are saved
 * to the host at each change, while the file is written only by ok, directly or through
 * swapMullionLists. The host may be null: calls to it are guarded, and messages are then dropped.
 */
#include "production/operations/operations_window_model.h"

#include "common/val_num.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "production/operations/centre_settings.h"

#include <QDir>

#include <cmath>
#include <exception>

namespace vx::production {

namespace {

// Any line other than the first two cases yields the vertical-beam key, so callers must pass one
// of the three direction lines.
const char* directionKey(int line)
{
    switch (line) {
    case FramesDirection: return "FrameDirection";
    case HBeamDirection: return "HorizontalBeamDirection";
    default: return "VerticalBeamDirection";
    }
}

// Writes the form that load tests with ValNum(...) == 1.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A spacing box that reads as 0 shows 300.
QString spacing(const QString& text)
{
    // Text with another value comes back as it was typed, not reformatted.
    return common::ValNum(text) == 0 ? QStringLiteral("300") : text;
}

}  // namespace

// A label brings its own trailing space, so a line reads "Error  Table_Accessories_Operations
// Form_Load  - " and then the description.
void OperationsWindowModel::error(const QString& label, const QString& description)
{
    if (m_s.host)
        m_s.host->LogMessage(QStringLiteral("Error  ") + QString::fromLatin1(kOperationsWindow) + QStringLiteral("  ") + label +
                QStringLiteral(" - ") + description);
}

// Reading can also write: the host stores the default under a key it does not have yet. Without a
// host the default is returned and nothing is stored.
QVariant OperationsWindowModel::setting(const char* key, int def)
{
    return m_s.host ? m_s.host->GetStatusSetting(QString::fromLatin1(key), def) : QVariant(def);
}

// Without a catalogue database nothing is read, and the fields keep the values they had. Otherwise
// the per-user settings must come before the file, because the file's wing-drainage line has the
// last word.
void OperationsWindowModel::load()
{
    m_newRecord = false;
    if (!m_s.catalogDb) {
        error(QStringLiteral("Form_Load "), QString());
        return;
    }
    drawFrames = common::ValNum(setting("DrawOPFr", 1)) == 1;
    drawHBeams = common::ValNum(setting("DrawOPHB", 1)) == 1;
    drawVBeams = common::ValNum(setting("DrawOPVB", 1)) == 1;
    showToolNumbers = common::ValNum(setting("showToolN", 0)) == 1;
    changeMullionScrewing = common::ValNum(setting("ChangeMullScrew", 0)) == 1;
    loadWingDrainage = common::ValNum(setting("LoadWingDranageCell", 1)) == 1;
    addColorIndex = common::ValNum(setting("AddColorIndexDovir", 0)) == 1;
    const double format = common::ValNum(setting("ExpCSVFileFormat", 1));
    // A value outside 0 to 2 falls back to 1 (ASCII), so a stored 5 gives 1; a fraction inside the
    // range is cut off.
    expCsvFormat = format >= 0 && format <= 2 ? int(format) : 1;

    const CentreSettings file = readCentreSettings(m_s.utilFolder);
    if (file.exists) {
        // Neither a read error nor a short file ends the load: it is logged, and the lines that
        // were read are still used.
        if (!file.error.isEmpty())
            error(QStringLiteral("Form_Load "),
                  QDir::toNativeSeparators(centreSettingsPath(m_s.utilFolder)) + QStringLiteral(": ") + file.error);
        else if (file.shortOf(kCentreLines))
            error(QStringLiteral("Form_Load "),
                  QStringLiteral("the settings file has %1 lines of %2").arg(file.linesRead).arg(kCentreLines));
        mullionLeftDown = file.line(MullionLeftDown);
        mullionRightUp = file.line(MullionRightUp);
        // A line the file does not hold was never read: it sets no control
        // and no per-user setting (a short file stops the reading there).
        const auto held = [&file](int line) { return line <= file.linesRead; };
        for (int line : {int(FramesDirection), int(HBeamDirection), int(VBeamDirection)}) {
            if (!held(line))
                continue;
            const double v = common::ValNum(file.line(line));
            int& index = line == FramesDirection ? frameDirection : line == HBeamDirection ? hBeamDirection : vBeamDirection;
            // Cleared first, so a bad line leaves no choice behind. "1" ends as 1 and is saved,
            // "-1" stays at no choice, and "0.5" or "2" is logged and also stays at -1.
            index = -1;
            if (v != std::floor(v) || v < -1 || v > 1) {
                // A chooser cannot show it: no choice, and the load goes on.
                error(QStringLiteral("Form_Load "),
                      QStringLiteral("line %1 of the settings file (%2) is no direction").arg(line).arg(file.line(line)));
                continue;
            }
            // A -1 in the file is valid but is not passed on, so the host's per-user direction
            // keeps its earlier value.
            if (v >= 0)
                chooseDirection(line, int(v));
        }
        // The line is compared with the field, not with the host's setting: only a line that flips
        // the field is saved. On a fresh model the fields are false, so a "1" is saved and a "0"
        // is not.
        auto screw = [&](int line, bool& box, const char* key) {
            if (!held(line))
                return;
            const bool on = common::ValNum(file.line(line)) == 1;
            if (on != box) {
                box = on;
                setSwitch(QString::fromLatin1(key), on);
            }
        };
        screw(ScrewingFrames, screwFrames, "OperationScrewingFrame");
        screw(ScrewingWings, screwWings, "OperationScrewingWing");
        screw(ScrewingMullions, screwMullions, "OperationScrewingBeam");
        screwMullionsMm = file.line(ScrewMullions);
        screwWingsMm = file.line(ScrewWings);
        screwFramesMm = file.line(ScrewFrames);
        locks = file.line(Locks);
        cutPositionSize = file.line(CutPositionSize);
        // Overrides the per-user value read above, in memory only; ok later writes the same value
        // to both places.
        if (held(LoadWingDrainage))
            loadWingDrainage = common::ValNum(file.line(LoadWingDrainage)) == 1;
        screwColorMullionsMm = file.line(ScrewColorMullions);
        screwColorWingsMm = file.line(ScrewColorWings);
        screwColorFramesMm = file.line(ScrewColorFrames);
    }
    // Stands outside the file branch so that the fallback also applies when there is no settings
    // file.
    for (QString* box : {&screwMullionsMm, &screwWingsMm, &screwFramesMm, &screwColorMullionsMm, &screwColorWingsMm,
                         &screwColorFramesMm})
        *box = spacing(*box);
}

// Changes the field and the per-user setting but not the settings file, which follows at the next
// ok. The index is not range-checked here; load checks its own values before calling.
void OperationsWindowModel::chooseDirection(int line, int index)
{
    int& target = line == FramesDirection ? frameDirection : line == HBeamDirection ? hBeamDirection : vBeamDirection;
    target = index;
    if (m_s.host)
        m_s.host->SaveStatusSetting(QString::fromLatin1(directionKey(line)), index);
}

void OperationsWindowModel::setSwitch(const QString& key, bool on)
{
    if (key == QLatin1String("DrawOPFr"))
        drawFrames = on;
    else if (key == QLatin1String("DrawOPHB"))
        drawHBeams = on;
    else if (key == QLatin1String("DrawOPVB"))
        drawVBeams = on;
    else if (key == QLatin1String("showToolN"))
        showToolNumbers = on;
    else if (key == QLatin1String("ChangeMullScrew"))
        changeMullionScrewing = on;
    else if (key == QLatin1String("OperationScrewingFrame"))
        screwFrames = on;
    else if (key == QLatin1String("OperationScrewingWing"))
        screwWings = on;
    else if (key == QLatin1String("OperationScrewingBeam"))
        screwMullions = on;
    // Runs for an unknown key too: such a key changes no field, yet its value is stored under that
    // name.
    if (m_s.host)
        m_s.host->SaveStatusSetting(key, on ? 1 : 0);
}

// The position in this list is the file format, since load picks its values by line number;
// inserting or moving an entry shifts the ones after it. Mind the two orders: the screwing flags
// run frames, wings, mullions, but the lengths run mullions, wings, frames. A direction without a
// choice is written as "-1", which load accepts silently.
QStringList OperationsWindowModel::settingsLines() const
{
    return {mullionLeftDown,
            mullionRightUp,
            QString::number(frameDirection),
            QString::number(hBeamDirection),
            QString::number(vBeamDirection),
            flag(screwFrames),
            flag(screwWings),
            flag(screwMullions),
            screwMullionsMm,
            screwWingsMm,
            screwFramesMm,
            locks,
            cutPositionSize,
            flag(loadWingDrainage),
            screwColorMullionsMm,
            screwColorWingsMm,
            screwColorFramesMm};
}

// The file goes first, and a failed write returns before the host is touched, so these three
// settings do not run ahead of the file. The directions and the other switches are missing here
// because their setters have already saved them.
bool OperationsWindowModel::ok()
{
    QString why;
    if (!writeCentreSettings(m_s.utilFolder, settingsLines(), &why)) {
        error(QStringLiteral("Command7_Click "), why);
        return false;
    }
    if (m_s.host) {
        m_s.host->SaveStatusSetting(QStringLiteral("LoadWingDranageCell"), loadWingDrainage ? 1 : 0);
        m_s.host->SaveStatusSetting(QStringLiteral("ExpCSVFileFormat"), expCsvFormat);
        m_s.host->SaveStatusSetting(QStringLiteral("AddColorIndexDovir"), addColorIndex ? 1 : 0);
    }
    return true;
}

// The exchange stays in the fields even when ok fails to write the file, so a second call would
// swap the lists back.
bool OperationsWindowModel::swapMullionLists()
{
    std::swap(mullionLeftDown, mullionRightUp);
    return ok();
}

void OperationsWindowModel::drawOperations()
{
    if (!m_s.host)
        return;
    m_s.host->saveModule();
    m_s.host->DrawModulOperations();
}

// The module is saved before the export is tried, so it stays saved when the export fails. Without
// a host the result is false and nothing is logged.
bool OperationsWindowModel::machineFile()
{
    if (!m_s.host)
        return false;
    m_s.host->saveModule();
    if (!m_s.host->ExportUrbanMachineFile(m_s.host->machineFileName().trimmed())) {
        error(QStringLiteral("Command5_Click "), QStringLiteral("the Urban machine files were not written"));
        return false;
    }
    return true;
}

// An empty result means a missing service, no workbook, or a failure inside ExportUrban; the
// caller cannot tell them apart from the return value.
QString OperationsWindowModel::exportUrban()
{
    if (!m_s.catalogDb || !m_s.office)
        return {};
    return ExportUrban(*m_s.office, *m_s.catalogDb);
}

// A missing service or an empty path, such as a cancelled file dialog gives, returns a default
// result without any message. The right to change the database is only passed on, because
// UpdateUrban checks it.
UrbanImport OperationsWindowModel::importUrban(const QString& path)
{
    if (!m_s.catalogDb || !m_s.office || path.isEmpty())
        return {};
    UrbanImport r = UpdateUrban(*m_s.office, *m_s.catalogDb, path, m_s.mayChangeDatabase);
    const QString file = QDir::toNativeSeparators(path);
    switch (r.refusal) {
    case UrbanImport::Refusal::None:
        break;
    case UrbanImport::Refusal::OtherKind:
        if (m_s.host)
            m_s.host->msgBox(m_s.host->formText(QStringLiteral("Tests"), 29) + QStringLiteral("\r\n") + file +
                             QStringLiteral(": ") + r.error);
        break;
    case UrbanImport::Refusal::NoRows:
        if (m_s.host)
            m_s.host->msgBox(file + QStringLiteral(": ") + m_s.host->languageText(97));
        break;
    // A missing "Change DBase" right also ends up here, since UpdateUrban reports it as Failed
    // with its own error text.
    case UrbanImport::Refusal::Failed:
        error(QStringLiteral("UpdateUrban "), r.error);
        break;
    }
    // Refusals come through here as well, so the caller gets the reason and the error text after
    // the message was shown or logged.
    return r;
}

QStringList OperationsWindowModel::groups() const
{
    QStringList out;
    if (!m_s.catalogDb)
        return out;
    auto rs = m_s.catalogDb->openRecordset(QStringLiteral("SELECT DISTINCT [group] FROM Accessories ORDER BY [group]"),
                                           db::RecordsetType::Snapshot);
    for (; !rs->eof(); rs->moveNext())
        out << rs->value(0).toString();
    return out;
}

// The order matters beyond the grid: accessories takes the id, name and group from positions 0, 2
// and 16. A field inserted before "group" needs those indexes moved.
const QStringList& OperationsWindowModel::accessoryGridFields()
{
    static const QStringList fields = {"id",         "catalog",  "name",          "val_kod_m", "relation",
                                       "Price",      "money",    "calc_kod_m",    "comment",   "del_flag",
                                       "Cut_flag",   "Brak_group", "help_id",     "PDF_Help_File", "color_flag",
                                       "color",      "group",    "gasket",        "cuttingang"};
    return fields;
}

QList<OperationsWindowModel::Accessory> OperationsWindowModel::accessories(Filter filter, const QString& group,
                                                                            Order order) const
{
    QList<Accessory> out;
    if (!m_s.catalogDb)
        return out;
    QStringList columns;
    // The brackets are needed because "group" is an SQL keyword.
    for (const QString& f : accessoryGridFields())
        columns << u'[' + f + u']';
    // Operations is selected ahead of the grid fields, so grid column c sits at record value c +
    // 1: the id is value 1 and the name value 3.
    QString sql = QStringLiteral("SELECT Operations, %1 FROM Accessories").arg(columns.join(u','));
    QVariantList params;
    // The group is bound as a parameter, so quotes in its name do no harm; the other filters
    // ignore it.
    if (filter == Filter::Group) {
        sql += QStringLiteral(" WHERE [group] = ?");
        params << group;
    } else if (filter == Filter::WithOperations) {
        sql += QStringLiteral(" WHERE Operations IS NOT NULL AND Operations <> ''");
    }
    // Each case names an order, because SQL promises none without ORDER BY; rowid is the plain
    // default.
    if (order == Order::ById)
        sql += QStringLiteral(" ORDER BY id");
    else if (order == Order::ByName)
        sql += QStringLiteral(" ORDER BY name");
    else
        sql += QStringLiteral(" ORDER BY rowid");
    auto rs = m_s.catalogDb->openRecordset(sql, db::RecordsetType::Snapshot, params);
    const int fields = int(accessoryGridFields().size());
    for (; !rs->eof(); rs->moveNext()) {
        Accessory a;
        a.operations = rs->value(0).toString();
        for (int c = 0; c < fields; ++c)
            a.columns << rs->value(c + 1).toString();
        a.id = a.columns[0];
        a.name = a.columns[2];
        a.group = a.columns[16];
        out.append(a);
    }
    return out;
}

// True means that the stored text equals the given one, whether or not an update was needed. False
// is a missing right or a database error, and both are logged when there is a host.
bool OperationsWindowModel::saveOperations(const QString& accessoryId, const QString& text)
{
    if (!m_s.mayChangeDatabase) {
        if (m_s.host)
            m_s.host->LogMessage(m_s.host->languageText(30));
        return false;
    }
    bool saved = false;
    try {
        const QVariant stored = m_s.catalogDb->scalar(
            QStringLiteral("SELECT Operations FROM Accessories WHERE id = ?"), {accessoryId});
        // An empty box over a Null is no change.
        if (text != stored.toString())
            m_s.catalogDb->execute(QStringLiteral("UPDATE Accessories SET Operations = ? WHERE id = ?"),
                                   {QVariant(text.isNull() ? QStringLiteral("") : text), accessoryId});
        saved = true;
    } catch (const std::exception& e) {
        error(QStringLiteral("Command_save_Click "), QString::fromUtf8(e.what()));
    }
    // Cleared after a failed save too, but not when the right is missing, because that path
    // returns earlier.
    m_newRecord = false;
    return saved;
}

// Adds no row to the database; it only raises the flag behind newRecordPending, which load and
// saveOperations lower again.
bool OperationsWindowModel::newRecord()
{
    if (!m_s.mayAddDatabase) {
        if (m_s.host)
            m_s.host->LogMessage(m_s.host->languageText(29));
        return false;
    }
    m_newRecord = true;
    return true;
}

}  // namespace vx::production
