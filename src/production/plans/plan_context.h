#pragma once
// What the cutting plans and the machining-centre exports need of the
// program: its databases, settings, log, texts and the save dialog. The
// optimisation window's buttons, the production order and the
// machining-operations window build one and call the plain functions.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace vx::db {
class Database;
}

namespace vx::production {

inline constexpr char kOptimaWindow[] = "Optima_l_Form";

// How a plan or export call ended; every caller reads it.
enum class PlanStatus {
    Written,    // every file written
    Nothing,    // nothing to write (no bars, no pieces): no file
    Cancelled,  // the user cancelled a save dialog: that group's plan is not written, the others are
    Refused,    // bad input or a value that does not fit: nothing written, logged
    Failed,     // a database or file failure: logged
};

class PlanHost {
public:
    virtual ~PlanHost() = default;
    // A missing key is stored with its default (GetStatusSetting).
    virtual QVariant GetStatusSetting(const QString& key, const QVariant& def) = 0;
    virtual void SaveStatusSetting(const QString& key, const QVariant& value) = 0;
    // code as LogMessage takes it: 0 an error, 5000 and above a notice.
    virtual void LogMessage(const QString& message, int32_t code) = 0;
    virtual QString LangText(const QString& window, int number) = 0;
    // The "Save As" dialog in folder proposing name; empty for Cancel.
    virtual QString chooseSaveFile(const QString& title, const QString& folder, const QString& name) = 0;
    // The plan file path was written: the plan chooser reads its list
    // again, and the cutting manager showing that plan reads it anew.
    virtual void plansChanged(const QString& path) = 0;
    // The shortest usable remnant of a profile: the store's
    // Get_Min_Stick_length with the optimisation window's boxes.
    virtual int32_t minStickLength(const QString& code) = 0;
};

struct PlanContext {
    db::Database* work = nullptr;
    db::Database* catalog = nullptr;
    db::Database* offers = nullptr;
    db::Database* store = nullptr;   // nomen; may be null (no offcut marks)
    QString programFolder;
    QString reportTitle;             // ReportTitle
    QString codePage = QStringLiteral("windows-1251");
    QDateTime now;
    PlanHost* host = nullptr;
};

// Warnings of the exports that write on (a piece without its element row,
// an unknown file form): notices the log keeps, not errors.
inline constexpr int32_t kPlanWarningCode = 5004;

}  // namespace vx::production
