#pragma once
// One report run's context: where each sheet stands in the run's workbook,
// which sheets were written, what the user ticked and the services the
// writers use. One object per run, handed to every writer; nothing of it
// lives in globals, so two windows (or a test) can each hold their own.

#include "common/office/office_output.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace vx::db {
class Database;
}
namespace vx::common {
class MessageLog;
class UserSettings;
}  // namespace vx::common

namespace vx::reports {

class ReportRun;

// A sheet's place: its 1-based number in the workbook (0 until its writer
// took one) and its next free 0-based row. 32-bit: long reports go on.
struct SheetPos {
    int32_t index = 0;
    int32_t row = 0;
};

// What a writer did. Skipped names what it left out (an item missing from
// the catalogue, say): the run shows it; it never ends the run.
struct WriterResult {
    // Nothing: the writer had nothing to write and made no sheet or
    // document (a document of an empty report table), which is no failure.
    enum class Status { Written, Incomplete, Failed, Nothing } status = Status::Written;
    QStringList skipped;
};

// A sheet writer: takes its sheet at row 0 (InsertSheetInDoc with its
// caption and short name), writes from pos.row on and leaves pos.row after
// its last line.
using SheetWriter = std::function<WriterResult(ReportRun& run, SheetPos& pos)>;

// A sheet written by blocks one below the other. Every block runs whatever
// the one before it returned (each logs its own failure); a failed block
// leaves its row on the last row it wrote, and the next starts below it.
// The sheet's result: Failed when every block failed, else Incomplete when
// one failed or was incomplete; the skipped items of all, once each.
SheetWriter blocksInTurn(QList<SheetWriter> blocks);

// One report sheet of the Generate reports window.
struct SheetSpec {
    QString shortName;      // "Mat", "PrCostS", ...: the template's sheet name
    int32_t defaultIndex;   // its index before any writer ran
    QString box;            // the check box whose caption names the sheet: "Check1(6)", "CheckArcs", ...
    int captionText;        // its language text (window Gen_report_string)
};

// The seventeen sheets, in the table order of the window's documentation.
const QList<SheetSpec>& reportSheets();
const SheetSpec* reportSheet(const QString& shortName);
// The template's sheet a writer asks for: its own short name, or, where two
// sheets share a default index (PrCostS and PrCost, of which one runs), the
// name of the first of them, so both take the template's one sheet there.
QString templateSheetName(const QString& shortName);

// Writers by short name. A sheet whose writer is not registered is not
// available: its box is disabled with the "not available" tip.
class SheetRegistry {
public:
    void add(const QString& shortName, SheetWriter writer);
    bool has(const QString& shortName) const;
    const SheetWriter* writer(const QString& shortName) const;

private:
    QHash<QString, SheetWriter> m_writers;
};

class ReportRun {
public:
    // --- services ---
    common::OfficeContext* office = nullptr;   // holds ReportBook and SheetsCount
    db::Database* workDb = nullptr;
    db::Database* offersDb = nullptr;
    db::Database* catalogDb = nullptr;
    db::Database* storeDb = nullptr;
    common::UserSettings* settings = nullptr;
    common::MessageLog* log = nullptr;
    std::function<QString(const QString& form, int number)> langText;
    std::function<QDateTime()> clock;

    // --- what the user chose ---
    QString ReportTitle;        // the selection whose bill of materials is in the report tables
    bool byModule = false;      // CheckbyModul ticked (or grey): -1 to the writers that take it
    // The arguments of the writer now running, as the run passes them: its
    // by-module flag (-1 or 0; some writers always get 0, PrCost -1) and the
    // caller kind of the materials sheets (2 report dialog, 1 production order).
    int16_t byModuleArg = 0;
    int16_t callerKind = 2;
    int16_t ChangeIdChoice = 0; // 0 original ids, 1 replaced, 2 both
    QSet<QString> ticked;       // names of the ticked boxes ("Check1(4)", "CheckArcs", ...)
    QHash<QString, QString> captions;  // box name -> its caption in the current language
    // The production-line offer files of the automatic export mode: the
    // production order sets OfferFilesExport around its gathering run and
    // reads RobotModulesFound after it; the gathering only ever sets it.
    bool OfferFilesExport = false;
    bool RobotModulesFound = false;

    bool isTicked(const QString& box) const { return ticked.contains(box); }
    // The caption of the box that names the sheet (its sheet's name).
    QString caption(const QString& shortName) const;
    // Fills captions with the boxes' language texts (window Gen_report_string).
    void loadCaptions();

    // The caption texts of the writer now running. The run empties them
    // before each writer: no writer relies on another's entries.
    std::array<QString, 11> CaptionTexts;
    // Slots 9 and 10: the two words of a module line (Print_Rep 263, 264).
    void loadModuleLineWords();
    // A module line from slots 9 and 10, the ids as whole numbers.
    QString moduleLine(double offer, double module) const;

    // A writer's start: with its row at 0, takes its sheet (InsertSheetInDoc
    // with its caption and its template sheet) and stores the sheet's index.
    // Returns false when no sheet could be taken (the office layer logged why).
    bool takeSheet(const QString& shortName, SheetPos& pos);

    // --- per run ---
    // SheetsCount := 0, every pair to its default, keep list ";".
    void reset();
    SheetPos& pos(const QString& shortName);
    SheetPos position(const QString& shortName) const { return m_pos.value(shortName); }
    // Appends the pair's index and ";" to the keep list.
    void keep(const QString& shortName);
    const QString& keepList() const { return m_keepList; }

private:
    QHash<QString, SheetPos> m_pos;
    QString m_keepList = QStringLiteral(";");
};

}  // namespace vx::reports
