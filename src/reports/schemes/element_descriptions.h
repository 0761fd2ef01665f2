#pragma once
// The element descriptions of a module's scheme: the frames, beams and cells
// texts of the module table, the hardware blocks and the sill, net and blind
// lists, made by passes over the construction in the order of its "Typ"
// index (kind, then ascending id).

#include "reports/schemes/element_texts.h"

#include <QList>
#include <QString>
#include <functional>

namespace vx::model {
class Construction;
struct Element;
}

namespace vx::reports {

// One frame or wing with hardware: its id and its hardware text.
struct HardwareBlock {
    int32_t elementId = 0;
    HardwareText hardware;
};

struct ElementDescriptions {
    bool hasFrames = false;  // a row of Typ 0: the frames text goes to the table
    bool hasCells = false;   // a row of Typ 10
    QString framesText;
    QList<HardwareBlock> hardware;
    QString sillList, mosquitoList;
    QString beamsText;
    QString cellsText;
    QString blindList;
    QString accessoriesText;
};

// Scheme: with the material texts; Brief: the element lines alone, kits
// without their bars and materials, add-ons by their main lines.
enum class DescriptionKind { Scheme, Brief };

using PrintRepText = std::function<QString(int number)>;

// What a document writes while the passes run: each hardware block as the
// frames pass finds it, each pass's text as that pass ends. A pass that
// fails then leaves the earlier passes' results in the document.
struct DescriptionSink {
    std::function<void(const HardwareBlock&)> hardwareFound;
    std::function<void(const ElementDescriptions&)> framesDone, beamsDone;
};

// Throws when the construction names a parent that is not there (a beam's
// climb to its frame): the document ends at that error.
ElementDescriptions describeElements(const model::Construction& c, int32_t offerId, int32_t modulId,
                                     const ElementTexts& texts, const PrintRepText& text, DescriptionKind kind,
                                     const DescriptionSink& sink = {});

// Pieces the objects description shares with the scheme.
namespace describe {
// The rows in "Typ" index order.
QList<const model::Element*> typOrder(const model::Construction& c);
// A size or position rounded to one decimal, half to even, in general form.
QString size(double mm);
// "No: " line parts: the kind name of a frame or wing (empty beyond 7).
QString kindName(const PrintRepText& text, int16_t subtyp);
// The handle line (empty unless Handle_Flag is 1).
QString handleLine(const PrintRepText& text, const QString& variables);
// The relation text of a frame (346, 348, 347, 349 for 4 to 7).
QString relationText(const PrintRepText& text, int16_t relation);
// The Typ 0 row above the beam, climbing Master_Id; null at the root.
// Throws when a parent named is not in the construction.
const model::Element* frameOf(const model::Construction& c, const model::Element& beam);
// Does the blind's selection text name this cell first ("(12)..." for 12)?
bool blindListedAt(const QString& exNodes, int32_t cellId);
}  // namespace describe

}  // namespace vx::reports
