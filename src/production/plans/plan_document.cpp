#include "production/plans/plan_document.h"

#include "common/helpers.h"
#include "common/office/office_output.h"
#include "common/report_texts.h"
#include "platform/office/document.h"
#include "production/plans/plan_rows.h"

#include <map>

namespace vx::production {

namespace {

const QChar LF(10);

// Word's margins of the plan, in points, for both kinds.
constexpr double kPointMm = 25.4 / 72;

struct Texts {
    QString T40, T41, T43, T45, T46, T58;
    QStringList positions;  // digits 0 to 9
};

Texts textsOf(PlanHost& host)
{
    const QString w = QLatin1String(kOptimaWindow);
    Texts t{host.LangText(w, 40), host.LangText(w, 41), host.LangText(w, 43),
            host.LangText(w, 45), host.LangText(w, 46), host.LangText(w, 58), {}};
    for (int n = 82; n <= 89; ++n)
        t.positions << host.LangText(QStringLiteral("Main_form"), n);
    t.positions << host.LangText(QStringLiteral("Main_form"), 149) << host.LangText(QStringLiteral("Main_form"), 148);
    return t;
}

// The profile lines of the summary or the remnant list.
QString lengthLines(const std::vector<PlanBar>& bars, bool rests, int factor, const QString& unit,
                    const std::function<QString(const QString&)>& name)
{
    struct Key {
        QString code;
        int64_t length;
    };
    auto less = [rests](const Key& a, const Key& b) {
        if (a.code != b.code)
            return planCodeLess(a.code, b.code);
        return rests ? a.length > b.length : a.length < b.length;
    };
    std::map<Key, int64_t, decltype(less)> counts(less);
    for (const PlanBar& b : bars) {
        const int64_t length = rests ? b.a0 : b.a3;
        if (rests && length <= 300)
            continue;
        counts[Key{b.s0, length}] += factor;
    }
    QString s, previous;
    bool first = true;
    for (const auto& [key, count] : counts) {
        if (first || key.code != previous)
            s += LF + key.code + name(key.code) + QStringLiteral(": ");
        s += QString::number(count) + QLatin1Char('x') + QString::number(key.length) + unit + QStringLiteral(";  ");
        previous = key.code;
        first = false;
    }
    return s;
}

}  // namespace

QString planPieceLines(const QString& m0, const QStringList& positionWords)
{
    if (common::trimBlanks(m0).isEmpty())
        return {};
    // One pass, so a word that holds a digit is not replaced again. The
    // blanks between the pieces go; a position's own (in parentheses, or a
    // position word) stay.
    QString s;
    int depth = 0;
    for (qsizetype i = 0; i < m0.size(); ++i) {
        const QChar ch = m0[i];
        if (ch == QLatin1Char('('))
            ++depth;
        else if (ch == QLatin1Char(')') && depth > 0)
            --depth;
        if (ch.isDigit() && ch.unicode() < 128 && i + 1 < m0.size() && m0[i + 1] == QLatin1Char(')'))
            s += positionWords.value(ch.unicode() - '0');
        else if (ch != QLatin1Char(' ') || depth > 0)
            s += ch;
    }
    s.replace(QStringLiteral("mm/"), QStringLiteral(" mm "));
    s.replace(QLatin1Char(';'), QStringLiteral(";") + LF);
    return s;
}

std::optional<office::Document> planDocument(const PlanContext& ctx, int mode)
{
    const bool paired = mode == 2;
    const std::vector<PlanBar> bars = readPlanBars(*ctx.work, paired, true);
    if (bars.empty())
        return std::nullopt;
    const Texts t = textsOf(*ctx.host);
    const QString prefix = paired ? QStringLiteral("2x ") : QString();
    const ProfileNames names(ctx.catalog);
    auto name = [&names](const QString& code) {
        const QString comment = names.comment(common::Extract_ID(code));
        return common::trimBlanks(comment).isEmpty() ? QString()
                                                     : QStringLiteral(" (") + common::Get_Short_Text(comment) + QLatin1Char(')');
    };
    const int factor = paired ? 2 : 1;

    office::Document doc;
    doc.margins.leftMm = 60 * kPointMm;
    doc.margins.topMm = 60 * kPointMm;
    doc.margins.rightMm = 20 * kPointMm;
    doc.insertText(t.T40 + prefix + LF + lengthLines(bars, false, factor, t.T43, name) + LF + LF);

    // The cells first, so the table has as many rows as the bars need.
    struct Cell {
        int row, column;
        QString text;
    };
    std::vector<Cell> cells;
    int c = 0, r = 0;
    QString previousTag, previousProfile;
    for (const PlanBar& b : bars) {
        const QString tag = b.s14.toString();
        if (!tag.isEmpty() && tag != previousTag) {
            previousTag = tag;
            if (c == 1) {
                c = 0;
                ++r;
            }
            cells.push_back({r, 0, planGroupId(tag)});
            ++r;
        }
        if (c == 1 && b.s0 != previousProfile) {
            c = 0;
            ++r;
        }
        const QString n = name(b.s0);
        cells.push_back({r, c,
                         t.T41 + QLatin1Char(' ') + b.s0 + n + QStringLiteral(" = ") + prefix + QString::number(b.a3)
                             + QLatin1Char(' ') + t.T43 + QLatin1Char(' ') + LF + planPieceLines(b.m0, t.positions)
                             + t.T58 + QLatin1Char(' ') + b.s0 + n + QStringLiteral(" = ") + prefix
                             + QString::number(b.a0) + QLatin1Char(' ') + t.T46});
        previousProfile = b.s0;
        if (c == 0) {
            c = 1;
        } else {
            c = 0;
            ++r;
        }
    }
    const int rows = c == 0 ? r : r + 1;
    const std::shared_ptr<office::DocTable> table = doc.appendTable(rows, 2);
    for (const Cell& cell : cells)
        table->appendToCell(cell.row, cell.column, cell.text);

    doc.insertText(LF + t.T45 + lengthLines(bars, true, factor, t.T43, name));
    return doc;
}

PlanDocumentResult Print_OfertaOOficeTab(const PlanContext& ctx, common::OfficeContext& office, int mode)
{
    PlanDocumentResult result;
    try {
        std::optional<office::Document> doc = planDocument(ctx, mode);
        if (!doc)
            return result;
        common::OfficeDocument handle;
        handle.document = std::make_shared<office::Document>(std::move(*doc));
        result.path = common::LeaveDocumentOpen(office, handle, QStringLiteral("CuttingPlan"));
        result.status = PlanStatus::Written;
    } catch (const std::exception& e) {
        ctx.host->LogMessage(QStringLiteral("The cutting plan document was not written: ") + QString::fromUtf8(e.what()), 0);
        result.status = PlanStatus::Failed;
    }
    return result;
}

}  // namespace vx::production
