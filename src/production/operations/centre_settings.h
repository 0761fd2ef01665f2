#pragma once
// DovirCentSett.txt: the machining centre's settings, 17 lines in the Util
// folder of the program folder. One reader and one writer; every user of
// the file goes through them.

#include <QString>
#include <QStringList>

#include <optional>

namespace vx::production {

// The lines, numbered from 1 as the window and the exports name them.
enum CentreLine : int {
    MullionLeftDown = 1, MullionRightUp = 2, FramesDirection = 3, HBeamDirection = 4, VBeamDirection = 5,
    ScrewingFrames = 6, ScrewingWings = 7, ScrewingMullions = 8, ScrewMullions = 9, ScrewWings = 10,
    ScrewFrames = 11, Locks = 12, CutPositionSize = 13, LoadWingDrainage = 14, ScrewColorMullions = 15,
    ScrewColorWings = 16, ScrewColorFrames = 17,
};
inline constexpr int kCentreLines = 17;

QString centreSettingsPath(const QString& utilFolder);

struct CentreSettings {
    bool exists = false;
    int linesRead = 0;   // value lines the file holds (at most 17)
    QString error;       // the file is there but could not be read, or is no text
    QStringList lines;   // always 17; a missing line is empty

    QString line(int n) const { return lines.value(n - 1); }
    // Fewer lines than n: a reader that needs line n says so.
    bool shortOf(int n) const { return exists && linesRead < n; }
};

// A missing file is normal: exists false, every line empty.
CentreSettings readCentreSettings(const QString& utilFolder);

// The text the writer stores: 17 lines, each ended by CR LF, then CR LF, in
// the code page the file has always been written in. A character the code
// page lacks: nullopt, *error names it.
std::optional<QByteArray> centreSettingsBytes(const QStringList& lines, QString* error = nullptr);

// Replaces the file through a temporary file beside it, creating the Util
// folder when missing, then empties the lock-accessory cache. A value that
// holds a line end would shift the lines after it: refused. false and
// *error on failure; the old file then stays.
bool writeCentreSettings(const QString& utilFolder, const QStringList& lines, QString* error);

// Line 12 as the Brava marking keeps it between calculations; the writer
// empties it so that the next marking reads the file again.
class LockAccessoryCache {
public:
    QString text;
    void clear() { text.clear(); }
};
LockAccessoryCache& lockAccessoryCache();


}  // namespace vx::production
