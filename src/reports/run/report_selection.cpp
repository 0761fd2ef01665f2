/*
 * Turns ticked offers into the selection text and the text back into elements. splitReportString
 * only cuts the text up and judges nothing; parseReportString builds on it, converts the parts to
 * numbers and stops at the first element it cannot accept.
 */
#include "reports/run/report_selection.h"

#include "common/val_num.h"
#include "platform/vb/vb_number.h"

namespace vx::reports {

namespace {

QString withoutBlanks(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Blanks go from inside the numbers too: "1 2;3" is read as offers 12 and 3.
    for (const QChar c : text)
        if (!c.isSpace())
            out.append(c);
    return out;
}

// A whole number written as such: digits with an optional sign.
bool wholeNumber(const QString& text, int32_t& value)
{
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = int32_t(v);
    return true;
}

}  // namespace

QList<SelectionElement> splitReportString(const QString& text)
{
    QList<SelectionElement> out;
    const QString all = withoutBlanks(text);
    for (const QString& part : all.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        SelectionElement e;
        e.text = part;
        const qsizetype open = part.indexOf(QLatin1Char('('));
        if (open < 0) {
            e.offerText = part;
        } else {
            e.hasList = true;
            e.offerText = part.left(open);
            // For "15(3,5)" open is 2 and close is 6, so three characters from position 3 give
            // "3,5". Text after the ")" stays out of listText and is not reported.
            const qsizetype close = part.indexOf(QLatin1Char(')'), open + 1);
            e.closed = close >= 0;
            e.listText = e.closed ? part.mid(open + 1, close - open - 1) : part.mid(open + 1);
            e.treeListText = part.mid(open + 1, part.size() - open - 2);
        }
        out.append(e);
    }
    return out;
}

QList<QString> splitModuleList(const QString& list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QString makeReportString(const QList<OfferTicks>& offers)
{
    QStringList parts;
    for (const OfferTicks& o : offers) {
        switch (o.state) {
        case OfferTicks::State::All: parts.append(o.offerText); break;
        case OfferTicks::State::Any:
            parts.append(o.offerText + QLatin1Char('(') + o.modules.join(QLatin1Char(',')) + QLatin1Char(')'));
            break;
        case OfferTicks::State::None: break;
        }
    }
    return parts.join(QLatin1Char(';'));
}

ParsedSelection parseReportString(const QString& text)
{
    ParsedSelection out;
    for (const SelectionElement& e : splitReportString(text)) {
        SelectionItem item;
        // An element such as "(3)" fails here too, as its offer text is empty.
        if (!wholeNumber(e.offerText, item.offerId)) {
            // Replacing the whole result also drops the offers already read, so a refused
            // selection never carries a partial list.
            out = {false, e.text, ParsedSelection::Fault::OfferNotNumber, {}};
            return out;
        }
        if (e.hasList) {
            if (!e.closed) {
                out = {false, e.text, ParsedSelection::Fault::NotClosed, {}};
                return out;
            }
            // Set even if the list turns out empty: "15()" means offer 15 with no modules, while
            // "15" means all of them.
            item.allModules = false;
            for (const QString& m : splitModuleList(e.listText)) {
                try {
                    item.modules.append(vb::CLng(common::ValNum(m)));
                } catch (const std::exception&) {
                    out = {false, e.text, ParsedSelection::Fault::ModuleOutOfRange, {}};
                    return out;
                }
            }
        }
        out.items.append(item);
    }
    return out;
}

}  // namespace vx::reports
