/*
 * Turns a tree node into what the value panel shows, and the panel's text back into the node,
 * without touching a widget. The prefix of the node's key picks the case in both directions, so
 * panelFor and the write functions have to agree on the prefixes. A node carries a display text
 * and a stored tag; where these have the form "name = value", the writers keep the part up to the
 * first "=" and replace the rest. The corner functions work on a code of four digits, one per
 * corner, counted counter-clockwise from the upper left.
 */
#include "standards/corrections/value_panel.h"

#include "common/val_num.h"
#include "common/value_text.h"

#include <cmath>

namespace vx::standards::corrections {

namespace {

// Parts the two texts inside one tag. writeMultiLine joins with it and panelFor splits by it, so
// both must use the same character.
const QChar kPanelChr11(11);

// Takes off spaces only. Tabs and line breaks stay, so a text of one line break does not count as
// empty in writeMultiLine.
QString trimPanelBlanks(const QString& s)
{
    qsizetype a = 0;
    qsizetype b = s.size();
    while (a < b && s.at(a) == u' ')
        ++a;
    while (b > a && s.at(b - 1) == u' ')
        --b;
    return s.mid(a, b - a);
}

// The text after the first "=", blanks trimmed; the whole text without "=".
QString valueAfterEquals(const QString& s)
{
    const qsizetype eq = s.indexOf(u'=');
    return trimPanelBlanks(eq < 0 ? s : s.mid(eq + 1));
}

// The text up to and including the first "=" (empty without one).
QString upToEquals(const QString& s)
{
    const qsizetype eq = s.indexOf(u'=');
    return eq < 0 ? QString() : s.left(eq + 1);
}

// Besides the D2 keys this takes D6 keys with B2 right behind the prefix. panelFor has to ask it
// before its plain D6 case, which would match those keys too.
bool isTwoPart(const QString& key)
{
    return key.startsWith(QLatin1String("D2")) || (key.startsWith(QLatin1String("D6")) && key.mid(2, 2) == QLatin1String("B2"));
}

// A number in plain decimal form; the separator of the text it replaces
// when that text had one, else the system's.
QString numberLike(double v, const QString& old)
{
    QString t = vx::common::valueText(QVariant(v)).value_or(QString());
    if (old.contains(u','))
        t.replace(u'.', u',');
    else if (old.contains(u'.'))
        t.replace(u',', u'.');
    return t;
}

// The first match on the tag wins. chosen is the picture the caller derived from the node's value;
// it comes back only for the rabbet and overlap tags, and every other tag replaces it.
QString picturesFor(const QString& key, const QString& tag, const QString& chosen)
{
    if (tag.contains(QLatin1String("Dist_h_gl")) || tag.contains(QLatin1String("Dist_l_gl")))
        return QStringLiteral("Glazing2");
    if (tag.contains(QLatin1String("dist_u")) || tag.contains(QLatin1String("dist_b")) ||
        tag.contains(QLatin1String("dist_l")) || tag.contains(QLatin1String("dist_r"))) {
        // Indexed by the digit after VarE less one: VarE3 gives OverlapL, VarE5 gives empty.
        static const char* const pics[] = {"OverlapU", "OverlapB", "OverlapL", "OverlapR", "empty"};
        const QString k5 = key.left(5);
        for (int i = 1; i <= 5; ++i)
            if (k5 == QStringLiteral("VarE%1").arg(i))
                return QString::fromLatin1(pics[i - 1]);
        return QStringLiteral("Frame_Wing2");
    }
    if (tag.contains(QLatin1String("Assembly_Use_Rabbet")) || tag.contains(QLatin1String("NodesOverlap")))
        return chosen;
    if (tag.contains(QLatin1String("ReinfCorr")))
        return QStringLiteral("ArmCorr");
    return QStringLiteral("empty");
}

// Positions count from 1. A missing digit reads as 0, so the short code "12" stands for 1, 2, 0,
// 0.
int digitAt(const QString& code, int position)
{
    if (position < 1 || position > code.size())
        return 0;
    return static_cast<int>(std::nearbyint(vx::common::ValNum(QString(code.at(position - 1)))));
}

}  // namespace

PanelView panelFor(const TreeNode& node, const QString& comment)
{
    PanelView v;
    // A node with children keeps the defaults: no editor, choice -1 and the picture "empty".
    if (!node.children.empty())
        return v;
    const QString& key = node.key;
    if (key.startsWith(QLatin1String("D2")) || isTwoPart(key)) {
        v.editor = PanelEditor::TwoPart;
        const QStringList parts = node.tag.split(kPanelChr11);
        // value() yields an empty text for a missing part, so a tag without the separator fills
        // the first box only.
        v.text1 = parts.value(0);
        v.text2 = parts.value(1);
        v.caption = key.startsWith(QLatin1String("D2")) ? 156 : 161;
    } else if (key.startsWith(QLatin1String("D3"))) {
        // A values section without entries: nothing to edit here.
    } else if (key.startsWith(QLatin1String("D6"))) {
        v.editor = PanelEditor::Text;
        v.text1 = node.tag;
    } else if (key.startsWith(QLatin1String("D4"))) {
        v.editor = PanelEditor::Corners;
    } else if (key == QLatin1String("A1")) {
        v.editor = PanelEditor::Root;
        v.oneLine = valueAfterEquals(node.text);
        v.maxLength = 20;
        v.text1 = comment;
    } else if (key.startsWith(QLatin1String("VarE6D3"))) {
        v.editor = PanelEditor::Rabbet;
        const bool rabbet = vx::common::ValNum(valueAfterEquals(node.tag)) == 1;
        v.choice = rabbet ? 1 : 0;
        v.picture = rabbet ? QStringLiteral("Rabbet") : QStringLiteral("Pero");
    } else if (key.startsWith(QLatin1String("VarE8D3"))) {
        v.editor = PanelEditor::Overlap;
        v.choice = vx::common::ValNum(valueAfterEquals(node.tag)) == 1 ? 1 : 0;
    } else {
        v.editor = PanelEditor::OneLine;
        if (isDoubledValue(key))
            // The exact half of the stored value, not the rounded one of the label.
            v.oneLine = numberLike(vx::common::ValNum(valueAfterEquals(node.tag)) / 2, QString());
        else
            v.oneLine = valueAfterEquals(node.text);
    }
    v.picture = picturesFor(key, node.tag, v.picture);
    return v;
}

bool writeMultiLine(TreeNode& node, const QString& text1, const QString& text2, QString* comment, bool firstBox)
{
    const QString& key = node.key;
    QString tag;
    if (key.startsWith(QLatin1String("D2")) || isTwoPart(key)) {
        tag = text1 + kPanelChr11 + text2;
    } else if (key.startsWith(QLatin1String("D6"))) {
        tag = text1;
    } else {
        // The root's comment lives outside the node, so its tag and label stay as they are. Only
        // the first box may write it.
        if (firstBox && key == QLatin1String("A1") && comment && *comment != text1) {
            *comment = text1;
            return true;
        }
        return false;
    }
    if (tag == node.tag)
        return false;
    node.tag = tag;
    // The label never carries the text itself, only dots as a sign that there is some. The second
    // box counts for two-part nodes alone.
    const bool shown = !trimPanelBlanks(text1).isEmpty() || (!trimPanelBlanks(text2).isEmpty() && isTwoPart(key));
    node.text = upToEquals(node.text) + (shown ? QStringLiteral("... ") : QString());
    return true;
}

bool isDoubledValue(const QString& key)
{
    return key.startsWith(QLatin1String("VarE9")) || key.startsWith(QLatin1String("VarE10"));
}

bool writeOneLine(TreeNode& node, const QString& text)
{
    // The number is parsed before the node is touched, so a refusal leaves both text and tag as
    // they were.
    std::optional<double> doubled;
    if (isDoubledValue(node.key)) {
        // Either separator; a text that is no number is not taken as 0.
        if (trimPanelBlanks(text).isEmpty())
            doubled = 0;
        else if (auto v = vx::common::parseNumber(text, u'.'))
            doubled = 2 * *v;
        else if (auto w = vx::common::parseNumber(text, u','))
            doubled = 2 * *w;
        else
            return false;
    }
    node.text = upToEquals(node.text) + u' ' + text;
    const QString& k = node.key;
    if (k == QLatin1String("A1")) {
        node.tag = text;  // the standard's name
        return true;
    }
    // Under these keys the tag is the bare value, with no name and "=" before it.
    if (k.startsWith(u'P') || k.startsWith(QLatin1String("D1")) || k.startsWith(QLatin1String("D4")) ||
        k.startsWith(QLatin1String("D7")) || k.startsWith(QLatin1String("D8"))) {
        node.tag = text;
        return true;
    }
    // Any other key takes the new label only; its tag is left alone.
    if (!k.startsWith(QLatin1String("VarE")))
        return true;
    QString v = text;
    const qsizetype eq = node.tag.indexOf(u'=');
    // The tag keeps the separator it had: with "x=20.5" stored and "12,25" typed, the doubled 24.5
    // goes in as "x=24.5".
    if (doubled)
        v = numberLike(*doubled, eq < 0 ? QString() : node.tag.mid(eq + 1));
    node.tag = eq < 0 ? QString(node.tag + u'=' + v) : QString(node.tag.left(eq + 1) + v);
    return true;
}

// The tag gets the index, not the word, so panelFor finds the choice again in any language. The
// blank written after "=" is trimmed on reading.
void writeChoice(TreeNode& node, int item, const QString& word)
{
    node.text = upToEquals(node.text) + u' ' + word;
    node.tag = upToEquals(node.tag) + u' ' + QString::number(item);
}

int cornerAt(const CornerGeometry& g, int x, int y)
{
    // All comparisons are strict. With the default geometry the left strip runs from 11 to 249 and
    // the right one from 866 to 1104, so x 100, y 1000 is corner 2 and x 500 is no corner.
    const bool left = g.L1 < x && x < g.L0;
    const bool right = g.L0 + g.W0 < x && x < g.L1 + g.W1;
    const bool top = g.T1 < y && y < g.T0;
    const bool bottom = g.T0 + g.H0 < y && y < g.T1 + g.H1;
    if (left && top)
        return 1;
    if (left && bottom)
        return 2;
    if (right && bottom)
        return 3;
    if (right && top)
        return 4;
    return 0;
}

// For "0120" and corner 3 the digit goes from 2 to 3, past the end, and comes back as 0: "0100". A
// corner outside 1 to 4 gives an empty text, not the old code, so a caller must drop the 0 of
// cornerAt first.
QString cycleCornerCode(const QString& code, int corner)
{
    const QString c = code.isEmpty() ? QStringLiteral("0000") : code;
    if (corner < 1 || corner > 4)
        return QString();
    int d = digitAt(c, corner) + 1;
    if (d > 2)
        d = 0;
    const QString digit = QString::number(d);
    if (corner == 1)
        return digit + c.mid(1);
    if (corner == 4)
        return c.left(3) + digit;
    return c.left(corner - 1) + digit + c.mid(corner);
}

std::array<CornerLine, 4> drawCornerCode(const QString& code, const CornerGeometry& g, int px, int py,
                                         const std::array<CornerLine, 4>& previous)
{
    const QString c = code.isEmpty() ? QStringLiteral("0000") : code;
    // The far edges lie one border width inside: with the defaults and a border of 15, R0 is 250 +
    // 615 - 15 = 850 and R1 is 10 + 1095 - 15 = 1090.
    const int R0 = g.L0 + g.W0 - px, B0 = g.T0 + g.H0 - py;
    const int R1 = g.L1 + g.W1 - px, B1 = g.T1 + g.H1 - py;
    std::array<CornerLine, 4> lines = previous;
    const QPoint ends[4] = {{g.L0, g.T0}, {g.L0, B0}, {R0, B0}, {R0, g.T0}};
    // Start points by digit 0 (diagonal), 1 (horizontal), 2 (vertical).
    const QPoint starts[4][3] = {
        {{g.L1, g.T1}, {g.L1, g.T0}, {g.L0, g.T1}},
        {{g.L1, B1}, {g.L1, B0}, {g.L0, B1}},
        {{R1, B1}, {R1, B0}, {R0, B1}},
        {{R1, g.T1}, {R1, g.T0}, {R0, g.T1}},
    };
    // The end points are set anew for every line; only a start point can carry over from previous.
    for (int i = 0; i < 4; ++i) {
        lines[size_t(i)].end = ends[i];
        const int d = digitAt(c, i + 1);
        if (d >= 0 && d <= 2)
            lines[size_t(i)].start = starts[i][d];
    }
    return lines;
}

}  // namespace vx::standards::corrections
