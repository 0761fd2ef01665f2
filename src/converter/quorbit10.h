#pragma once
// Quorbit10, the converter of older databases: its four public classes.
//
// A client makes a ConvertDatabase, sets DBCurentVersion (8, or 17 for a
// result upgraded to the current structure), calls TestDB or ConvertDB with
// a database path and reads DBType and getLastError() afterwards. One run at
// a time: a call while another runs (in this process) is refused.

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

namespace vx::ui { class Dialogs; }

namespace vx::converter {

class ConvertProgress;

// The error object of one run: the last failure recorded and the run's list.
class AConvError {
public:
    int16_t Level = 0;
    QVariant Number;
    QString description;
    QString SourceModul;
    QString SourceFunction;
    QString ErrorSource;
    // Every entry introduced by CR LF.
    QString ErrorsList;

    // Stores the six values and appends the failure's line to ErrorsList:
    // CR LF, module, " > ", function, ", No:", number, " - ", description,
    // ". Level = ", Level, ". ErrorSource: ", source.
    void SetError(const QString& errSourceModul, const QString& errSourceFunction, int16_t errLevel,
                  const QVariant& errNumber, const QString& errDescription, const QString& errErrorSource);
    // A line that leaves Level as it is (a repeated key, say).
    void addWarning(const QString& text);
    // An entry of the run's own (CR LF and the text).
    void addEntry(const QString& text);
};

// One row of the store table nomen in version 7.1 and in version 8.
struct StoreNomen7_1 {
    QString nom_N;
    QString Name;
    int16_t f_razb = 0;
    double col_all = 0;
    QString cod_m;
    int16_t del_flag = 0;
    QString catalog;
    double krit_col = 0;
    QString comment;
    int32_t max_size = 0;
    int32_t min_size = 0;
    QString group;
    QString t1;
    QString t2;
    int32_t i1 = 0;
    int32_t i2 = 0;
};
struct StoreNomen8 {
    int32_t i2 = 0;
    int32_t i1 = 0;
    QString t2;
    QString t1;
    QString group;
    int32_t min_size = 0;
    int32_t max_size = 0;
    QString comment;
    double krit_col = 0;
    QString catalog;
    int16_t del_flag = 0;
    QString cod_m;
    double col_all = 0;
    int16_t f_razb = 0;
    QString Name;
    QString nom_N;
};

// How a run ended; the command line turns it into its exit code.
enum class RunOutcome {
    Converted,     // converted at Level 0 and put in place
    NothingToDo,   // identified only (TestDB), or already of the current version
    Refused,       // not a database this converter takes (message 1), or another run is going on
    Declined,      // the user answered No, or the offers rule applies
    Failed,        // a converter or the run recorded an error; nothing was put in place
};

// What a run needs from the program that hosts it.
struct ConvertEnvironment {
    vx::ui::Dialogs* dialogs = nullptr;  // required: every message and the question
    QString programFolder;               // where Convert.log is written
    ConvertProgress* progress = nullptr; // optional: the progress window's model
    std::function<QDateTime()> now;      // unset: the current local time
    // The texts of form "Convert_VarFunction"; unset: the shipped base texts.
    std::function<QString(const QString& form, int number)> langText;
};

class ConvertDatabase {
public:
    explicit ConvertDatabase(ConvertEnvironment environment);
    ~ConvertDatabase();

    double DBCurentVersion = 0;
    QString DBType;
    // The source's file format after TestDB or ConvertDB identified it:
    // "SQLite", "Jet 3" or "Jet 4".
    QString DBFormat;

    RunOutcome ConvertDB(const QString& SourceDBPath, const QString& DestDBPath = QString(), int ShowMsgAllr = 0);
    RunOutcome TestDB(const QString& SourceDBPath);
    // The error object of the last run in this process (null before any run).
    std::shared_ptr<AConvError> getLastError() const;
    // Whether the last run's list reached Convert.log (false after the
    // "Error SaveToLogFile" box).
    bool logWritten() const { return m_logWritten; }

private:
    ConvertEnvironment m_env;
    bool m_logWritten = true;
};

// Appends ErrorsList as one record ("<list>" CR LF) to <folder>/Convert.log,
// in UTF-8. A failure shows "Error SaveToLogFile" and its description and
// returns false.
bool SaveToLogFile(const AConvError& error, const QString& programFolder, vx::ui::Dialogs& dialogs);

}  // namespace vx::converter
