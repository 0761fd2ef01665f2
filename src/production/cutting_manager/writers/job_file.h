#pragma once
// What every saw job writer of the cutting manager shares: reading the bar
// lines of the loaded plan, reading a piece text the simple way, checking
// that a value fits its fixed-width field, and saving the finished bytes
// through the save dialog.

#include "common/cut_list_text.h"
#include "production/machine_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vx::production {

class CuttingManagerHost;

// Texts of the job save (window of our own in the language table).
inline constexpr const char* kCutingManagerJob = "CutingManagerJob";

// How a writer ended. Every caller reads it: Written names a file, the
// others wrote nothing.
enum class JobStatus {
    Written,
    NoPieces,   // the plan has no piece: no dialog, no file
    Cancelled,  // the dialog was cancelled, "*.ext" chosen, or replacing refused
    Refused,    // the plan itself (or another plan) was chosen
    Failed,     // logged
};

// One bar line of a plan.
struct PlanBarLine {
    int lineNo = 0;          // counting the first line after the five header lines as 1
    QStringList fields;      // the ";"-separated texts before "Pieces="
    QStringList pieceTexts;  // the piece texts, blanks removed
    QString field(int i) const { return i < fields.size() ? fields[i] : QString(); }
};

struct PlanBars {
    QString path;
    QString titleLine;  // the plan's first line as read
    QList<PlanBarLine> bars;
};

// Reads the bar lines of the plan at path (its first five lines are the
// header). An unreadable plan, one under five lines, or a bar line with
// fewer than minFields fields: nullopt, *error names the plan and the line.
std::optional<PlanBars> readPlanBars(const QString& path, const QString& codePage, int minFields, QString* error);

// A piece text read without the plan's colour and offer tables: the length,
// both angles rounded to whole numbers (halves to even), and the info group.
struct SimplePiece {
    qint64 length = 0;
    qint64 angle1 = 0;
    qint64 angle2 = 0;
    QString info;         // the text between "(" and the next ")"
    QStringList infoParts;  // info cut at "/"
    QString error;        // empty when the piece can be cut: length above 0, both angles, a whole info group
};
SimplePiece readSimplePiece(const QString& pieceText);

// Piece i (from 0) of bar parsed with options, the bar's profile field and
// pairing flag; a parse error, a length not above 0, an angle not given or a
// text that is not whole: nullopt and *error naming plan, bar and piece.
std::optional<vx::common::Cut_Piece> cutPiece(const PlanBars& plan, const PlanBarLine& bar, int i,
                                              const vx::common::PieceTextOptions& options, QString* error);
// The element-kind mark of FrameType: 4 "/F", 5 "/W", 6 "/B", 7 "/C".
QString frameKindMark(int frameType);

// "plan P, bar B, piece N: what" for the refusals of the writers.
QString pieceWhere(const PlanBars& plan, const PlanBarLine& bar, int pieceNo);

// value right-aligned in width characters, filled with fill; nullopt when it
// is longer (a number or code is never cut).
std::optional<QString> fitLeftPadded(const QString& value, int width, QChar fill);
// value left-aligned in width characters, filled with blanks; nullopt when longer.
std::optional<QString> fitRightPadded(const QString& value, int width);

// The writer's refusal of a value that does not fit: names the field and value.
QString misfitText(const QString& where, const QString& field, const QString& value, int width);

// Appends fixed-width fields to out; a value that does not fit sets *error
// (naming where, the field and the value) and answers false.
struct FieldWriter {
    QString& out;
    const PlanBars& plan;
    const PlanBarLine& bar;
    int pieceNo;
    QString* error;
    bool right(const QString& field, const QString& value, int width, QChar fill);  // right-aligned
    bool left(const QString& field, const QString& value, int width);               // left-aligned, blanks
};

// A number in its shortest decimal form with "." ("6000", "6000.5").
QString plainNumber(double value);

// The name the save dialog proposes: the plan's path with its extension
// (".opt" in any letter case) swapped for ".ext", or ".ext" added.
// tail, when given, stands in place of ".ext" (a format proposing "1.csv").
QString proposedJobName(const QString& planPath, const QString& ext, const QString& tail = {});

struct JobSave {
    QString writer;    // the writer's name for the log ("Print_Schuco_PTD")
    QString planPath;  // FileLoaded
    QString ext;       // without the point
    bool setFilter = false;
    QString proposedTail;  // empty: ".ext"
};

// Files a writer puts beside its job file, named after the chosen one, and
// the side files it does not write this time: an earlier run's would be
// read with the new job, so they are removed with the set.
struct JobSideFileSet {
    std::vector<MachineFile> files;
    std::vector<QString> stale;
};
// Asked once the name is accepted and before anything is written; nullopt
// and *error end the writer (logged) with nothing written.
using JobSideFiles = std::function<std::optional<JobSideFileSet>(const QString& jobPath, QString* error)>;

// Asks for the file name ("Save As" in the plans folder), refuses the plan
// itself and any ".opt", asks before replacing a file, and writes body
// followed by CR LF, with the side files, each through a temporary file,
// renamed into place together (stale side files removed with them).
// *written gets the file's path on Written.
JobStatus saveJobFile(CuttingManagerHost& host, const JobSave& save, const QByteArray& body, QString* written,
                      const JobSideFiles& sideFiles = {});

// The writers' common run: reads the plan (bar lines of at least minFields
// fields), builds the text, encodes it and saves it (with sideFiles). A
// build that refuses (nullopt, *error) is logged under save.writer; an
// empty text writes nothing (NoPieces).
JobStatus runJobWriter(CuttingManagerHost& host, const JobSave& save, int minFields,
                       const std::function<std::optional<QString>(const PlanBars&, QString*)>& build,
                       const JobSideFiles& sideFiles = {});
// The same for a writer that builds the file's bytes itself (a part of it
// copied from outside as it stands); empty bytes write nothing.
JobStatus runJobBytesWriter(CuttingManagerHost& host, const JobSave& save, int minFields,
                            const std::function<std::optional<QByteArray>(const PlanBars&, QString*)>& build,
                            const JobSideFiles& sideFiles = {});

// Encodes text in the host's code page; a character it lacks: nullopt, the
// failure logged under writer.
std::optional<QByteArray> encodeJobText(CuttingManagerHost& host, const QString& writer, const QString& text);

// The writer's failure line: "Error <writer>:  - <what>".
void logJobError(CuttingManagerHost& host, const QString& writer, const QString& what);

}  // namespace vx::production
