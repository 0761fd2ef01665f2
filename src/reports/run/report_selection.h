#pragma once
// The selection text of the report runs ("12;15(3,5);21"): offers and modules
// in tree order. One builder and one splitter serve every window and run that
// reads it; each reader then applies its own rules to the elements.

#include <QList>
#include <QString>
#include <cstdint>

namespace vx::reports {

// One element as written: the offer's text, and with parentheses the module
// list's text. Nothing is converted or checked here.
struct SelectionElement {
    QString text;          // the whole element
    QString offerText;     // before the first "(" (all of it without one)
    bool hasList = false;  // a "(" stands in the element
    bool closed = false;   // a ")" follows that "("
    // With a list: from the first "(" to the first ")" (closed), or to the
    // end (not closed), exclusive.
    QString listText;
    // The tree's reading of the list: after the first "(" up to the
    // element's last character excluded.
    QString treeListText;
};

// Splits at ";" after removing every blank; empty elements (";;", a final
// ";") are dropped.
QList<SelectionElement> splitReportString(const QString& text);

// The "," parts of a module list, empty parts dropped.
QList<QString> splitModuleList(const QString& list);

// One offer of a tree, as the builder takes it: every module ticked, some
// (their texts in tree order), or none.
struct OfferTicks {
    QString offerText;
    enum class State { None, Any, All } state = State::None;
    QList<QString> modules;  // only with Any
};

// "12;15(3,5);21": All gives the offer alone, Any the offer and its list,
// None nothing; no final ";", empty when nothing is ticked.
QString makeReportString(const QList<OfferTicks>& offers);

// A selection read for a recalculation run: every offer a whole number,
// every list closed. Module entries are read as numbers (ValNum), the way a
// typed list always was; empty entries are dropped.
struct SelectionItem {
    int32_t offerId = 0;
    bool allModules = true;   // no list: every module of the offer, in module order
    QList<int32_t> modules;   // with a list: in the order written, repeats kept
};
struct ParsedSelection {
    bool ok = true;
    QString badElement;  // the element refused (when !ok)
    enum class Fault { None, NotClosed, OfferNotNumber, ModuleOutOfRange } fault = Fault::None;
    QList<SelectionItem> items;
};
ParsedSelection parseReportString(const QString& text);

}  // namespace vx::reports
