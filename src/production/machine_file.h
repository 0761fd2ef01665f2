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
// flushed), then renames them into place; when any step fails the files
// already renamed get their old contents back and no temporary file stays.
// false and *error (naming the file) on failure.
bool writeMachineFiles(const std::vector<MachineFile>& files, QString* error = nullptr);

namespace testing {
// The n-th step of writeMachineFiles from now (1 = the first; each file
// counts a write and then a rename) fails as a full disk would; 0 turns it
// off.
void failNthMachineFileStep(int n);
}  // namespace testing

}  // namespace vx::production
