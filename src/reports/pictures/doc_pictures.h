#pragma once
// Pictures in document table cells: the module or glass picture drawn on the
// picture form, or the opening-type strip of a kit. Each picture is embedded
// in the document as PNG; nothing passes through the clipboard or a shared
// folder.

#include <QImage>
#include <QString>
#include <cstdint>

namespace vx::common {
class FotoF;
class MessageLog;
}
namespace vx::office {
struct DocTable;
}

namespace vx::reports {

// Where InsertPicInDoc takes its picture from.
inline constexpr int16_t kStripSource = 1;        // the strip DrawOpenString painted
inline constexpr int16_t kPictureFormSource = 0;  // FotoF (any value but 1)

class DocPictures {
public:
    // foto: the picture form the callers draw modules and glasses on.
    // log: where "Error InsertPicInDoc" and "Error DrawOpenString" go (may be null).
    DocPictures(common::FotoF& foto, common::MessageLog* log);

    // Paints the strip of an opening string ("1;3", "0" drawn as 16) into
    // strip(); mark is the 1-based slot outlined red, 0 none. An item that is
    // not a picture logs the error; the slots painted so far stay.
    void DrawOpenString(const QString& openingString, int16_t mark = 0);
    const QImage& strip() const { return m_strip; }
    // The strip's size in twips (its height stays 380).
    int stripWidthTwips() const { return m_stripWidthTwips; }
    int stripHeightTwips() const { return 380; }

    // Puts the source's picture at the start of cell (row, col), in a
    // paragraph of style "Table Contents", sized as the documents want
    // (hundredths of a millimetre: the strip 2.6 x its twips; the picture
    // form with fit min(1.8 x its larger side in twips, maxSize) else
    // maxSize, its shorter side in proportion). Counts PicCounter up first;
    // namePart names the embedded picture. Errors are logged, never thrown.
    void InsertPicInDoc(office::DocTable& table, int16_t row, int16_t col, int16_t maxSize,
                        int16_t source, const QString& namePart, bool fit);

    // The running number of pictures; program-wide, never reset.
    static int32_t PicCounter();

private:
    common::FotoF& m_foto;
    common::MessageLog* m_log;
    QImage m_strip;
    int m_stripWidthTwips = 0;
};

}  // namespace vx::reports
