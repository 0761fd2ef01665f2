#pragma once
// Text files for machines and outside programs that read the older 8-bit
// code pages: saw and cutter jobs, production-line lists. Each line ends
// with CR LF, the text is encoded in the program's code page, and the file
// is written whole through a temporary file and a rename, so a reader never
// sees half a file and a failed write leaves the old file as it was.

#include <QString>
#include <QStringList>

#include <optional>

class QByteArray;

namespace vx::files {

// The code page when no setting names another.
inline constexpr char kDefaultLegacyCodePage[] = "windows-1251";

// The bytes of text in codePage ("windows-1251" and the code pages the Qt
// build knows). A character the code page lacks refuses the whole text:
// nullopt, and *error names the character, its code and the value it
// stands in (context, or the text itself when context is empty).
std::optional<QByteArray> encodeLegacyText(const QString& text, const QString& codePage, QString* error = nullptr,
                                           const QString& context = {});

// Each character of text as its code in codePage, a character the code
// page lacks as "?", as the older run time's character code gave it: for
// machine values packed from a text's codes rather than files of text. An
// unknown code page keeps ASCII alone.
QByteArray legacyCharCodes(const QString& text, const QString& codePage);

// The text of bytes in codePage: windows-1251 (the default) by our own
// table, whatever the Qt build knows; an unknown code page reads as Latin-1.
QString decodeLegacyText(const QByteArray& bytes, const QString& codePage = QLatin1String(kDefaultLegacyCodePage));

// Writes lines, each followed by CR LF, to path in codePage. A line holding
// a CR or LF of its own, a character the code page lacks, a missing folder,
// a file name longer than the file system takes, or any failed byte of the
// write: false, *error names the cause, and the file at path is untouched.
bool writeLegacyTextFile(const QString& path, const QStringList& lines, const QString& codePage,
                         QString* error = nullptr);

}  // namespace vx::files
