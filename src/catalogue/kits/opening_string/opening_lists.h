#pragma once
// The two wing lists of a kit and their editing: OpeningString, one opening
// code (1 to 16) per wing joined by ";", and Primitive_List, one one-wing
// kit name per wing of a composite kit (" " while not chosen). The list
// functions are pure; OpeningStringEditor is the state both kit windows edit
// through the wing strip and its menu.

#include "catalogue/kits/kit_tables.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace vx::catalogue::kits {

// The entries of a list: no ";" is one entry (maybe empty); a final ";"
// ends the list without an empty entry, ";;" holds an empty one.
QStringList listEntries(const QString& text);

// The code at a position (spaces removed); position 0 becomes 1. A text
// without ";" gives its number at 1 and 1 elsewhere; a position without
// entry gives 0. Throws when the entry is not a number.
int32_t GetPosIndexString(const QString& text, int16_t& position);
// The opening string cut or lengthened with "16" to count entries (count
// below 1 becomes 1); spaces removed.
QString StringCountModify(const QString& openingString, int16_t& count);
// The same over a name list, kept as it is, lengthened with " ".
QString StringCountModifyNames(const QString& names, int16_t& count);
// The entry at position replaced by code, dropped for code 0; a position
// without entry leaves the text (spaces removed).
QString ChangeString(const QString& text, int position, int code);
// The same over a name list; the empty name drops the entry.
QString ChangeStringName(const QString& text, int position, const QString& name);
// The lines the composite tab's list shows.
QStringList InitList1(const QString& text);

class OpeningStringEditor {
public:
    // GetOpenStrFromNames over the catalogue: the codes of a name list.
    using CodesOfNames = std::function<QString(const QString& names)>;
    explicit OpeningStringEditor(CodesOfNames codesOfNames = {});

    QString KitOpeningString = QStringLiteral("16");
    int16_t KitWngsCount = 1;
    QString KitPrimitiveList;
    int16_t KitWngsCountComposite = 1;
    int16_t SelWingPos = 0;
    int compositeTab = 0;  // 0 "Ranges", 1 "Composite"
    int highlight = 0;     // the framed slot of the strip, 0 none

    // Takes a loaded kit's lists, counts and tab (SelWingPos is kept).
    void load(const KitKeys& keys);
    // The strip's codes: the opening string, or the codes of the names.
    QString pictogramString() const;
    int wingCount() const { return compositeTab ? KitWngsCountComposite : KitWngsCount; }
    int openingEntryCount() const;
    QStringList listLines() const { return InitList1(KitPrimitiveList); }

    // A press on slot pos (from 1).
    void press(int pos);
    void CountWingAdd();
    // Drops the selected wing; a selection past the last entry does nothing,
    // so the count and the entries stay equal.
    void CountWingChange();
    // The chooser picked a code (Ranges) or a kit name (Composite).
    void chooseCode(int code);
    void chooseName(const QString& name);
    // The code the chooser shows chosen on "Ranges" (0: none).
    int selectedCode();

private:
    CodesOfNames m_codes;
};

// The handle picker: sides 0 none, 1 left, 2 bottom, 3 right, 4 top.
struct HandleRect {
    int left, top, width, height;
};
struct HandleLine {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const HandleLine&) const = default;
};
// The side of the band between frame and sash that holds (x, y), strict on
// every border; 0 for none.
int handleSideAt(const HandleRect& frame, const HandleRect& sash, int x, int y);
// The handle stroke for a side (nullopt: the line stays as it is).
std::optional<HandleLine> Draw_Handle(const HandleRect& frame, int side);

}  // namespace vx::catalogue::kits
