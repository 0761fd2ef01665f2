/*
 * Checks the text form of a report selection in both directions: read into offers with their
 * modules, split into raw elements, and built from tick states. Elements are parted by semicolons;
 * an offer without brackets means all its modules, one with an empty list none. Parsed results are
 * flattened to a short text for comparison, and the built string goes back through the parser, so
 * both sides must agree on the format.
 */
#include "reports/run/report_selection.h"

#include <gtest/gtest.h>

using namespace vx::reports;
using Fault = ParsedSelection::Fault;

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    Fault fault;
    const char* badElement;
    // Items as "offer:*" (all modules) or "offer:m,m", joined by " ".
    const char* items;
};

// Keeps the two kinds of empty module list apart: all modules give "12:*", an empty list gives
// "12:".
QString describe(const ParsedSelection& p)
{
    QStringList out;
    for (const SelectionItem& i : p.items) {
        QStringList mods;
        for (int32_t m : i.modules)
            mods.append(QString::number(m));
        out.append(QString::number(i.offerId) + QLatin1Char(':') +
                   (i.allModules ? QStringLiteral("*") : mods.join(QLatin1Char(','))));
    }
    return out.join(QLatin1Char(' '));
}

}  // namespace

TEST(ReportSelection, ParsesAsTheRecalculationRunReadsIt)
{
    const ParseCase cases[] = {
        {"", true, Fault::None, "", ""},
        {"   ", true, Fault::None, "", ""},
        {"12", true, Fault::None, "", "12:*"},
        {"12(5,3)", true, Fault::None, "", "12:5,3"},
        {" 12 ( 5 , 3 ) ; 14 ", true, Fault::None, "", "12:5,3 14:*"},
        {"12;15(3,5);21", true, Fault::None, "", "12:* 15:3,5 21:*"},
        {"12(3,3);12(3)", true, Fault::None, "", "12:3,3 12:3"},  // repeats run twice
        {"12()", true, Fault::None, "", "12:"},                     // an empty list: nothing
        {"15(1,,3)", true, Fault::None, "", "15:1,3"},
        {"12;;14;", true, Fault::None, "", "12:* 14:*"},
        {"12(3)x", true, Fault::None, "", "12:3"},  // the list ends at its first ")"
        {"12(3", false, Fault::NotClosed, "12(3", ""},
        {"12;x(3);14", false, Fault::OfferNotNumber, "x(3)", ""},
        {"12;abc", false, Fault::OfferNotNumber, "abc", ""},
        {"(3)", false, Fault::OfferNotNumber, "(3)", ""},
        {"12(99999999999)", false, Fault::ModuleOutOfRange, "12(99999999999)", ""},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ParsedSelection p = parseReportString(QString::fromUtf8(c.text));
        EXPECT_EQ(p.ok, c.ok);
        EXPECT_EQ(p.fault, c.fault);
        // A fault reports the whole element as written and drops the good ones too: "12;x(3);14"
        // leaves no items, not even offer 12.
        EXPECT_EQ(p.badElement, QString::fromUtf8(c.badElement));
        EXPECT_EQ(describe(p), QString::fromUtf8(c.items));
    }
}

TEST(ReportSelection, SplitKeepsTheTreesReadingOfTheList)
{
    // The tree reads a list up to the element's last character, so text
    // after the ")" stays in it and names no module.
    const QList<SelectionElement> e = splitReportString(QStringLiteral("15(3,5);21(7)x;12"));
    ASSERT_EQ(e.size(), 3);
    EXPECT_EQ(e[0].treeListText, QStringLiteral("3,5"));
    EXPECT_EQ(e[1].listText, QStringLiteral("7"));
    // Cutting only the last character of "21(7)x" removes the x and leaves the bracket, while
    // listText stops at the bracket.
    EXPECT_EQ(e[1].treeListText, QStringLiteral("7)"));
    EXPECT_FALSE(e[2].hasList);
    EXPECT_EQ(e[2].offerText, QStringLiteral("12"));
}

TEST(ReportSelection, BuildsFromTicksAndReadsBack)
{
    using S = OfferTicks::State;
    // An offer with state None is left out, All gives the bare number and Any adds the ticked
    // modules in brackets.
    const QList<OfferTicks> ticks = {
        {QStringLiteral("12"), S::All, {}},
        {QStringLiteral("15"), S::Any, {QStringLiteral("3"), QStringLiteral("5")}},
        {QStringLiteral("18"), S::None, {}},
        {QStringLiteral("21"), S::All, {}},
    };
    const QString text = makeReportString(ticks);
    EXPECT_EQ(text, QStringLiteral("12;15(3,5);21"));
    EXPECT_EQ(describe(parseReportString(text)), QStringLiteral("12:* 15:3,5 21:*"));
    // With nothing ticked the text is empty, which the parser accepts as a selection without
    // items.
    EXPECT_EQ(makeReportString({{QStringLiteral("12"), S::None, {}}}), QString());
}
