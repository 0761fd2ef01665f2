#pragma once
// Convert6To7: the road of older databases (the SQLite layouts of versions
// 5 to 7.1 and the older system's Jet files) into this system. The user
// picks the file and where the result goes: in its place (the converter
// keeps a backup beside it), a new file, or appended into the selected
// configuration's database of its kind. The converter program quorbit10 does
// the conversion as a child process; its outcome and its log's path are
// reported, and the tree's node can be pointed at the result.

#include "admin/admin_context.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vx::admin {

// What one run of the converter program gave.
struct ConverterRun {
    bool started = false;
    int exitCode = -1;   // 0 converted, 1 failed, 2 refused or declined
    QString output;      // its standard output (DBType=, Level=, ErrorsList=)
    QString startError;  // why it did not start
};

// The converter program, run with an argument list until it ends.
class ConverterProgram {
public:
    virtual ~ConverterProgram() = default;
    virtual ConverterRun run(const QStringList& args) = 0;
};

// quorbit10 as a child process in the program folder (VEXLAN_HOME), so that
// its Convert.log is the one this program names. The caller's window keeps
// painting while it waits; onRunning(true/false) lets it block its input.
class ChildConverterProgram : public ConverterProgram {
public:
    ChildConverterProgram(QString program, QString programFolder);
    ConverterRun run(const QStringList& args) override;
    std::function<void(bool running)> onRunning;

private:
    QString m_program;
    QString m_folder;
};

// A Jet database file: the engine's name at byte 4 of the first page.
bool isJetFile(const QString& path);

// The kind word of a marker of any version ("Dovovuzi7" is an offers
// database); empty when none matches.
QString olderKindOfMarker(const QString& marker);

// A file as the conversion sees it, read without changing it.
struct OlderDatabase {
    bool jet = false;
    QString kind;       // "catalog", "offers", "glasses", "store"
    double version = 0;
    bool hasVersion = false;
    QString problem;    // why it is no database of this system; empty when it is one
    QStringList lacking; // the tables of its kind and version it does not hold
    // The converter takes it (a Jet file, or a SQLite one of version 5, 6, 7 or 7.1).
    bool convertible() const;
};
OlderDatabase examineDatabase(const QString& path);

// Connect's test: the file is one the converter must bring in first.
bool needsConverter(const QString& path);

// The append: a current database's rows into another of its kind, in one
// transaction. false with *error when nothing was appended.
using CopyDatabaseInto = std::function<bool(const QString& kind, const QString& source, const QString& target, QString* error)>;

enum class ConvertDestination { None, InPlace, NewFile, Append };

struct ConvertOlderResult {
    bool converted = false;
    ConvertDestination destination = ConvertDestination::None;
    QString resultPath;  // the converted database (the target of an append)
    QString kind;
};

class ConvertOlder {
public:
    // appendTargets: the selected configuration's database path of each kind
    // (catalogue, offers, glazing, store); an empty one offers no append.
    ConvertOlder(AdminContext ctx, ConverterProgram* program, CopyDatabaseInto copyInto, QStringList appendTargets);

    // The command: source empty asks for the file; a given one (Connect)
    // first says it needs converting and asks whether to go on.
    ConvertOlderResult run(const QString& source = QString());

    // The converter's log the messages name.
    QString logPath() const;

private:
    QString text(int number) const;
    QString logLine() const;
    int message(const QString& prompt, int buttons = 0) const;
    ConvertDestination askDestination(const QString& source, const QString& appendTarget);

    AdminContext m_ctx;
    ConverterProgram* m_program;
    CopyDatabaseInto m_copyInto;
    QStringList m_targets;
};

// The window name of this command's texts.
inline constexpr const char* kConvertOlderTexts = "Conv_Older";

}  // namespace vx::admin
