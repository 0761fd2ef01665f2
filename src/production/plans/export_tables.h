#pragma once
// What the machining-centre exports read, each table once per export: the
// bars of Report, the bill-of-materials rows (Report1, Report4), offers,
// colour types and machine groups; and the rules they share (piece parts,
// the machine folder, the file name).

#include "production/machine_file.h"
#include "production/plans/plan_context.h"
#include "production/plans/plan_rows.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace vx::production {

// Bad input or a value its field cannot hold: the export writes nothing.
struct ExportRefusal : std::runtime_error {
    explicit ExportRefusal(const QString& why) : std::runtime_error(why.toStdString()) {}
};

struct BomRow {
    QString s0, s1, s15, m1, m2;
};

struct ExportTables {
    // Reads every table the exports use. Throws db::DbError.
    explicit ExportTables(const PlanContext& ctx, bool withStore);

    std::vector<PlanBar> bars;  // Report in stored order
    std::vector<BomRow> profiles;  // Report1

    // The first Report1 row of a profile code / a piece key; null when none.
    const BomRow* profileRow(const QString& s0) const;
    const BomRow* pieceRow(const QString& s15) const;
    // The first Report4 row of a key: its code and length in metres.
    bool reinforcement(const QString& s15, QString* code, double* metres) const;
    // Client_name of an offer; found false when there is none.
    QString client(const QString& offerId, bool* found = nullptr) const;
    // comment of a ColorType row; found false when there is none.
    QString colourType(const QString& id, bool* found) const;
    // Variables of a Group2 row; found false when there is none.
    QString groupVariables(const QString& id, bool* found) const;
    // max_size of the store item; found false when there is none.
    double stockLength(const QString& code, bool* found) const;

private:
    QHash<QString, int> m_byCode, m_byKey;
    struct Reinf {
        QString code;
        double metres = 0;
    };
    QHash<QString, Reinf> m_reinf;
    QHash<qint64, QString> m_clients;
    QHash<QString, QString> m_colourTypes, m_groups;
    QHash<QString, double> m_stock;
};

// The parts of a piece entry: ")", "mm", blanks and ";" removed, "(" made
// "/", split at "/". Fewer than 14 parts is refused, naming the piece
// (context: its bar and number).
QStringList pieceParts(const QString& entry, const QString& context);

// The entries of a bar's piece text that are not blank.
QStringList pieceEntries(const QString& m1);

// A part that must be a number: its value, or refused naming the field.
double numberPart(const QStringList& parts, int i, const char* field, const QString& context);
// The same for a whole number of millimetres (a length).
qint64 wholePart(const QStringList& parts, int i, const char* field, const QString& context);

// "bar 3 (F70(white)), piece 2": the bar's row in the plan table and the
// piece's place on it.
QString pieceContext(int barRow, const QString& code, int piece);

// The folder of a machine group: its "CentMachineFolder", else the setting;
// empty, relative or missing is refused naming the group.
QString exportFolder(const PlanContext& ctx, const ExportTables& tables, const QString& groupText);

// folder "/" the job name (with "/" and "\" made "_") and ending; a name
// that has none of its own is refused.
QString exportPath(const QString& folder, const QString& jobName, const QString& ending);

// The piece's element kind, orientation word and reinforcement ending
// rules shared by the Dovir and Kaban files.
QString orientationWord(qint64 kind, const QString& side);
// Finds the reinforcement of a piece (parts 3 to 6) by its kind.
bool pieceReinforcement(const ExportTables& t, const QStringList& parts, qint64 kind, QString* code, double* metres);

// The file form the setting "ExpCSVFileFormat" chooses; nullopt for a
// value that is not 0, 1 or 2, a fraction or a text that is no number.
std::optional<MachineTextForm> machineTextFormSetting(const QVariant& setting);

// Writes content as the job's ".csv" file in the form "ExpCSVFileFormat"
// chooses, into the folder of groupText. An unknown form writes nothing and
// warns (Nothing). Throws ExportRefusal.
PlanStatus writeCsvJobFile(const PlanContext& ctx, const ExportTables& tables, const QString& groupText,
                           const QString& jobName, const QString& content);

// Runs an export: a refusal or failure is logged as "Error Optima_l_Form  "
// procedure " - " why, code 0.
PlanStatus runExport(const PlanContext& ctx, const char* procedure, const std::function<PlanStatus()>& body);

// The texts of the exports' own messages (window "Machine_exports").
inline constexpr char kExportTexts[] = "Machine_exports";
enum ExportText { PieceWithoutElementRow = 1, UnknownFileForm = 2, OperationWithoutUrbanParameters = 3 };

// ValNum, with a short way for the plain whole numbers that most operation
// and key fields hold.
double fieldNumber(const QString& text);

// "." decimal text of a number, as every machine file writes it.
QString dotNumber(double v);

}  // namespace vx::production
