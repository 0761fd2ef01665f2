#pragma once
// The loaded cutting plan: what the cutting manager reads from an .opt file
// (title, profiles, statistics, the bars of a profile, colour, offer and
// hardware texts, the machine lines) and the bar entries every sender,
// drawing and label reads.

#include "common/cut_list_text.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace vx::production {

struct MachineRec {
    int16_t MachineType = 0;
    int16_t Check_Change_Ang = 0;
    int16_t CheckSkipKabanCheck = 0;
    int16_t PortN = 0;
    QString PortString;
    bool operator==(const MachineRec&) const = default;
};

// The machine list's text of a type, "" for codes outside 0..13.
QString machineName(int machineType);
// What setMyName puts after the file name.
QString captionSuffix(int machineType);
// A statistics line of a plan file as the plan and its printout show it:
// "; " -> CR LF, ": " -> "; ".
QString statText(QString s);

// The lines of a plan file, decoded from codePage, split at CR LF (a lone
// LF also ends a line). nullopt and *error naming the plan when it cannot be
// read.
std::optional<QStringList> readPlanLines(const QString& path, const QString& codePage, QString* error);

// The machine lines of a plan ("MachineType=", "PortString=", ...; the last
// of a key wins). A value that is no 16-bit number: nullopt, *error names
// plan and line.
std::optional<MachineRec> GetMachineType(const QString& path, const QStringList& lines, QString* error);

struct CutPlan {
    QString FileLoaded;
    QString title;          // line 1 without its quote
    QStringList profiles;   // the non-empty entries of line 2
    QString StatPrStr;      // line 3, "; " -> CR LF, ": " -> "; "
    QString StatStr;        // line 4, the same
    QString TabRows;        // line 5 as read
    int barCount = 0;
    QString ColorsText;     // the last "[colors]" line
    QString OffersText;     // "[offers]" and every later line but a lone quote, each + CR LF
    QStringList HardwareLines;
    MachineRec machine;
};

// Reads the plan at path. An unreadable plan, a bar count that is no
// number, negative or beyond the file, or a bar line without its six fields
// and "Pieces=": nullopt, *error names the plan and the line.
std::optional<CutPlan> loadCutPlan(const QString& path, const QString& codePage, QString* error);
// The same from the plan's lines (path only names the plan).
std::optional<CutPlan> cutPlanFromLines(const QString& path, const QStringList& lines, QString* error);

// The bar list of profile entry profile, each entry as the list shows it:
// "3; 6000;  120;  4;  1;  Pieces=..." (read again from the file).
std::optional<QStringList> barEntriesOf(const CutPlan& plan, const QString& profile, const QString& codePage,
                                        QString* error);

// One bar entry split: the fields before "Pieces=" (blanks removed) and the
// piece texts after it.
struct BarEntry {
    bool hasPieces = false;
    QStringList fields;      // bar number, stick, rest, piece count, pairing
    QStringList pieceTexts;  // blanks removed, empty ones dropped
    QString piecesText;      // the text after "Pieces=" as it stands
    QString field(int i) const { return i < fields.size() ? fields[i] : QString(); }
    int32_t barNo() const;
    double stick() const;
    double rest() const;
    int32_t pieceCount() const;
    int16_t pairing() const;
};
BarEntry splitBarEntry(const QString& entry);

}  // namespace vx::production
