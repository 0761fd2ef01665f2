/*
 * Writes a cut plan as XML: a head with one entry per distinct profile and its number of bars,
 * then a body with each bar and its cuts. v2k2Text goes through the bars once, filling the body
 * text and the profile list side by side, and puts the head in front afterwards, when the counts
 * are final. A piece that cannot be read drops the whole text. Print_V2K2_format hands the
 * function to runJobWriter.
 */
#include "production/cutting_manager/writers/job_writers.h"

#include "common/helpers.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"

namespace vx::production {

namespace {

// The ampersand must be replaced first, or the ones brought in by the other two would be escaped
// again and "<" would end as "&amp;lt;". Quotes stay as they are, which is enough for element
// content but not for attribute values.
QString xmlText(QString s)
{
    s.replace(u'&', QLatin1String("&amp;"));
    s.replace(u'<', QLatin1String("&lt;"));
    s.replace(u'>', QLatin1String("&gt;"));
    return s;
}

// field holds the raw text of the bar, since it is compared with later bars; colour is already
// escaped and must not go through xmlText again.
struct V2k2Profile {
    QString field;
    QString colour;
    qint64 bars = 0;
};

}  // namespace

std::optional<QString> v2k2Text(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error)
{
    // Only a plan without bars gives an empty text; a bar without pieces still gets its BAR
    // element and is counted in the head.
    if (plan.bars.isEmpty())
        return QString();
    // Every profile of the head, in the order of first appearance (the bar
    // count of the plan's head may be short).
    QList<V2k2Profile> profiles;
    QString body;
    for (const PlanBarLine& bar : plan.bars) {
        const QString profile = bar.field(1);
        const QString colour = xmlText(vx::common::Extract_Color(vx::common::planEntryCode(profile)));
        // The whole field is compared, not the code taken from it, so two bars with the same code
        // but different text after it get separate entries.
        auto it = std::find_if(profiles.begin(), profiles.end(), [&](const V2k2Profile& p) { return p.field == profile; });
        if (it == profiles.end())
            profiles.append({profile, colour, 1});
        else
            ++it->bars;
        body += QLatin1String("<BAR><BRAN>X1</BRAN><SYST>Y1</SYST><CODE>") + xmlText(profile) +
                QLatin1String("</CODE><DICL>") + colour + QLatin1String("</DICL><DOCL>") + colour +
                QLatin1String("</DOCL><LEN>") + plainNumber(vx::common::ValNum(bar.field(2))) +
                QLatin1String("</LEN><LENR>") + QString::number(qint64(vx::vb::Round(vx::common::ValNum(bar.field(3))))) +
                QLatin1String("</LENR><H>60</H><MLT>1</MLT>\r\n");
        for (int i = 0; i < bar.pieceTexts.size(); ++i) {
            const auto cut = cutPiece(plan, bar, i, options, error);
            if (!cut)
                return std::nullopt;
            const vx::common::Cut_Piece& p = *cut;
            // The second length is the first less 80, computed in 64 bits: 1000 gives 920, and 50
            // gives -30.
            body += QStringLiteral("<CUT><ANGL>%1</ANGL><ANGR>%2</ANGR><OL>%3</OL><IL>%4</IL><LBL>%5</LBL></CUT>\r\n")
                        .arg(p.A1)
                        .arg(p.A2)
                        .arg(p.PrLen)
                        .arg(qint64(p.PrLen) - 80)
                        .arg(xmlText(p.Lable + frameKindMark(p.FrameType)));
        }
        body += QLatin1String("</BAR>\r\n");
    }
    QString text = QStringLiteral("<JOB><VER><MJ>1</MJ><MN>0</MN></VER><HEAD>\r\n");
    // %2 occurs twice, so the one colour fills both DICL and DOCL.
    for (const V2k2Profile& p : profiles)
        text += QStringLiteral("<PDAT><CODE>%1</CODE><DICL>%2</DICL><DOCL>%2</DOCL><BQTY>%3</BQTY></PDAT>\r\n")
                    .arg(xmlText(p.field), p.colour)
                    .arg(p.bars);
    return text + QLatin1String("</HEAD><BODY>\r\n") + body + QLatin1String("\r\n</BODY></JOB>");
}

JobStatus Print_V2K2_format(CuttingManagerHost& host, const QString& FileLoaded,
                            const vx::common::PieceTextOptions& options)
{
    return runJobWriter(host, JobSave{QStringLiteral("Print Offer"), FileLoaded, QStringLiteral("xml"), false, {}}, 6,
                        [&](const PlanBars& plan, QString* error) { return v2k2Text(plan, options, error); });
}

}  // namespace vx::production
