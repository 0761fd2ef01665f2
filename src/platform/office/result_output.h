#pragma once
// Leaving a finished workbook or document for the user: saved in the
// reports folder under a name that keeps every earlier result, then opened
// with the desktop's default application unless that is turned off.

#include <QString>

namespace vx::sys {
class DesktopOpener;
}

namespace vx::office {

class Workbook;
class Document;

struct ResultPlace {
    QString reportsFolder;                  // created when missing
    bool openWithDesktop = true;            // false: save only
    vx::sys::DesktopOpener* opener = nullptr;  // nullptr: save only
};

// A file name made from a caption or other program data: characters no file
// system takes become "_", the name stays in its folder (no path parts), and
// an empty result becomes fallback.
QString safeFileBaseName(const QString& name, const QString& fallback = QStringLiteral("Report"));

// folder/base.ext, or "base (2).ext", "base (3).ext", ... when taken.
QString freeFilePath(const QString& folder, const QString& baseName, const QString& extension);

// Save under a free name (extension .xlsx/.ods or .docx/.odt chosen by the
// caller) and open it; returns the path written. Throws OfficeError; an
// opener that fails is reported the same way, after the file is saved.
QString leaveWorkbookForUser(const Workbook& book, const ResultPlace& place, const QString& baseName,
                             const QString& extension);
QString leaveDocumentForUser(const Document& doc, const ResultPlace& place, const QString& baseName,
                             const QString& extension);

}  // namespace vx::office
