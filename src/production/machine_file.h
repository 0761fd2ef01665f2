#pragma once
// Files for machining centres and saws: the legacy code page (or UTF-16 with
// a byte-order mark where the user chose "Unicode"), the format's own line
// ends, fixed-width fields that refuse a value instead of cutting it, and a
// set of files put in place together, so that a centre never reads a job
// file beside an operations file of another run.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace vx::production {

// "ExpCSVFileFormat": 0 "Text" (the content and one more CR LF, code page),
// 1 "ASCII" (exactly the content, code page), 2 "Unicode" (UTF-16 LE with
// FF FE in front).
enum class MachineTextForm { Text = 0, Ascii = 1, Unicode = 2 };
std::optional<MachineTextForm> machineTextForm(int setting);

// The name ending of a job file in that form: ".csv", "_A.csv", "_U.csv".
QString machineCsvEnding(MachineTextForm form);

// The bytes of content in the form. A character the code page lacks refuses
// the whole text: nullopt, *error names it and context.
std::optional<QByteArray> machineTextBytes(const QString& content, MachineTextForm form, const QString& codePage,
                                           QString* error = nullptr, const QString& context = {});
// The content in the code page as it stands (no ending added).
std::optional<QByteArray> legacyBytes(const QString& content, const QString& codePage, QString* error = nullptr,
                                      const QString& context = {});

// text filled on the left with fill up to width; a longer text is refused
// (nullopt): a machine reads a cut number as another number.
std::optional<QString> padLeftFixed(const QString& text, int width, QChar fill);
// text filled on the right up to width, likewise.
std::optional<QString> padRightFixed(const QString& text, int width, QChar fill);

// The job name as a file name: "/" and "\" become "_". Empty, "." and ".."
// have no name of their own in a folder: empty result.
QString machineFileBaseName(const QString& jobName);

// The folder a machining centre reads: it must be absolute and exist.
// Empty text when it will do, else why not (without the group).
QString machineFolderProblem(const QString& folder);

struct MachineFile {
    QString path;
    QByteArray bytes;
};

// Writes every file beside its target first (each write checked whole and
// flushed), then puts them in place. A single file is renamed over its old
// version: its name holds the old or the new content, whatever happens. More
// files (or stale ones, files of the job this run no longer writes, which
// are removed with the set) are a job that a machine opens by the first
// file: that one leaves first and comes back last, after the others, so a
// machine finds no job or a whole one, never a mixed set. A list of the set,
// written before the first change, lets the next call over the folder
// complete a set that a killed run left half in place; that call also
// removes what ended runs left there. When a step fails the old files get
// their contents back and no staged file stays. false and *error (naming
// the file) on failure.
bool writeMachineFiles(const std::vector<MachineFile>& files, QString* error = nullptr,
                       const std::vector<QString>& stale = {});

// Completes the sets that ended runs left half in place in folder and
// removes the rest they left there, as writeMachineFiles does first. A
// writer that finds its stale files by the folder's names calls it before
// it looks, so a set completed later brings back no name it missed.
bool finishMachineFileSets(const QString& folder, QString* error = nullptr);

namespace testing {
// The n-th step of writeMachineFiles from now (1 = the first; each file
// counts a write, then each stale file a removal, then each file a rename)
// fails as a full disk would; 0 turns it off.
void failNthMachineFileStep(int n);
// The run stops before its n-th step as a kill would, leaving everything as
// it stands, its names carrying ownerMark (an ended process's, say); 0 turns
// it off.
void abandonAtMachineFileStep(int n, const QString& ownerMark);
}  // namespace testing

}  // namespace vx::production
