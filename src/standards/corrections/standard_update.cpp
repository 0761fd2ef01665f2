/*
 * Rebuilds the object and beam texts of a standard's Corrections from the rows of a Construction
 * and merges them into the stored text. Building comes first: beams are collected by kind and
 * objects in a fixed merge order, each as finished tagged text. Merging then works on a copy of
 * the stored text, replacing an element found by its key and appending one that is absent, with
 * beams last because they go inside B20. Sections that the builder does not produce are carried
 * over from the element being replaced. The result's text is set only after the last merge, so a
 * refusal returns a reason and a key but no half-merged text.
 */
#include "standards/corrections/standard_update.h"
#include "standards/line_ends.h"

#include "common/key_value_text.h"

#include <map>

namespace vx::standards::corrections {

namespace {

using vx::model::Element;

QString tag(const QString& name, const QString& content)
{
    return u'<' + name + u'>' + content + QStringLiteral("</") + name + u'>';
}

// Order is up, left, down, right. An empty side keeps its separator so the positions hold: only A
// on top and C below gives "A;;C;".
QString profiles(const Element& e)
{
    return e.Up_prof + u';' + e.Left_prof + u';' + e.Down_prof + u';' + e.Right_prof;
}

// Runs from the upper left corner down, across and up again, unlike a row by row order. Types 1,
// 2, 3 and 4 in that order give "1234", with no separator.
QString corners(const Element& e)
{
    using vx::model::DownLeft;
    using vx::model::DownRight;
    using vx::model::UpLeft;
    using vx::model::UpRight;
    return QString::number(e.corner[UpLeft].corner_typ) + QString::number(e.corner[DownLeft].corner_typ) +
           QString::number(e.corner[DownRight].corner_typ) + QString::number(e.corner[UpRight].corner_typ);
}

// One leaf of a wing or door object, its lines each ending with CR LF.
QString leafText(const Element& e, const QString& leaf, bool hardware)
{
    // The leaf key is the suffix of each section name, so leaf C0B4 gets D0C0B4. D0 shares the
    // line of the leaf's opening tag.
    QString t = u'<' + leaf + u'>' + tag(QStringLiteral("D0") + leaf, profiles(e)) + kCrLf;
    // D1 repeats a value that also stays inside Variables, which D3 receives whole.
    if (hardware)
        t += tag(QStringLiteral("D1") + leaf, vx::common::VarGet(QStringLiteral("obkov"), e.Variables)) + kCrLf;
    t += tag(QStringLiteral("D2") + leaf, e.accessories) + kCrLf;
    t += QStringLiteral("<D3") + leaf + u'>' + kCrLf;
    // Variables go in unchanged and the closing tag follows directly, with no line end added
    // between them.
    t += e.Variables + QStringLiteral("</D3") + leaf + u'>' + kCrLf;
    // The leaf's closing tag ends the text without a line end; a caller that puts something on the
    // next line adds it.
    t += tag(QStringLiteral("D4") + leaf, corners(e)) + QStringLiteral("</") + leaf + u'>';
    return t;
}

// First means first in the iteration order of c.rows. Null says the kind is absent. The pointer
// refers into c.rows, and the B7 code relies on that when it compares addresses.
const Element* firstOf(const vx::model::Construction& c, int subtyp)
{
    for (const auto& [id, e] : c.rows)
        if (e.subtyp == subtyp)
            return &e;
    return nullptr;
}

// The pair's second wing: same group, the second kind.
const Element* secondOf(const vx::model::Construction& c, const Element& first, int subtyp)
{
    for (const auto& [id, e] : c.rows)
        if (id > first.Id && e.subtyp == subtyp && e.Braders_index == first.Braders_index)
            return &e;
    return nullptr;
}

// The text from "<key>" through the first "</key>" after it; false when the
// opening tag stands without a closing one.
struct Span {
    qsizetype start = -1, end = -1;
};

// An absent key is a success with start -1, so callers must test start as well as the return
// value. The limit to applies only to where the opening tag starts; the end may lie beyond it.
bool find(const QString& t, const QString& key, Span* s, qsizetype from = 0, qsizetype to = -1)
{
    // The closing bracket is part of the search, so looking for B1 does not stop at B10.
    const QString open = u'<' + key + u'>';
    const QString close = QStringLiteral("</") + key + u'>';
    const qsizetype p = t.indexOf(open, from);
    if (p < 0 || (to >= 0 && p >= to)) {
        *s = {};
        return true;
    }
    const qsizetype e = t.indexOf(close, p + open.size());
    if (e < 0)
        return false;
    *s = {p, e + close.size()};
    return true;
}

// Puts into built (an object or beam kind) the D5 to D8 sections and the
// cell in a wing that the stored element old held, before the closing tag
// of their owner (the object itself or a leaf of the same key).
QString keepUnbuilt(QString built, const QString& old, const QString& objectKey)
{
    // Owners are read from the new text: for B2 with two leaves they are B2, C0B2 and C1B2. A leaf
    // that only the old text has is not an owner, so its sections are not carried over.
    auto ownersOf = [&](const QString& text) {
        QStringList owners{objectKey};
        qsizetype p = 0;
        while ((p = text.indexOf(u"<C", p)) >= 0) {
            const qsizetype gt = text.indexOf(u'>', p);
            if (gt < 0)
                break;
            const QString name = text.mid(p + 1, gt - p - 1);
            if (name.endsWith(objectKey) && !owners.contains(name))
                owners << name;
            p = gt;
        }
        return owners;
    };
    const QStringList owners = ownersOf(built);
    for (const QString& owner : owners) {
        QString keep;
        Span ownerSpan;
        if (!find(old, owner, &ownerSpan) || ownerSpan.start < 0)
            continue;
        QStringList kinds = {QStringLiteral("D5"), QStringLiteral("D6"), QStringLiteral("D7"), QStringLiteral("D8")};
        if (owner == QLatin1String("B10"))
            kinds << QString();  // G11B10 below
        for (const QString& k : kinds) {
            // The owner suffix keeps levels apart: D5B2 belongs to the object and D5C0B2 to its
            // leaf, although the object's span encloses both.
            const QString key = k.isEmpty() ? QStringLiteral("G11B10") : k + owner;
            Span s;
            // The end check is needed because find bounds only the opening tag. At most one
            // section of each kind is kept per owner.
            if (find(old, key, &s, ownerSpan.start, ownerSpan.end) && s.start >= 0 && s.end <= ownerSpan.end)
                keep += old.mid(s.start, s.end - s.start) + kCrLf;
        }
        if (keep.isEmpty())
            continue;
        const QString close = QStringLiteral("</") + owner + u'>';
        const qsizetype at = built.indexOf(close);
        if (at < 0)
            continue;
        // Each kept section on its own line before the owner's closing tag.
        const bool lineStart = at == 0 || built.mid(at - 2, 2) == kCrLf;
        // The final line end of keep is cut off, so the owner's closing tag follows the last kept
        // section directly.
        built.insert(at, (lineStart ? QString() : kCrLf) + keep.left(keep.size() - 2));
    }
    return built;
}

}  // namespace

UpdateResult updateFromConstruction(const QString& stored, const vx::model::Construction& c)
{
    UpdateResult r;
    // Beams: the last row of each kind with a profile.
    std::map<int, QString> beams;
    for (const auto& [id, e] : c.rows) {
        if (e.subtyp < 21 || e.subtyp > 26 || e.Up_prof.trimmed().isEmpty())
            continue;
        const QString part = QStringLiteral("F%1B20").arg(e.subtyp);
        // Assignment lets a later row of the same kind replace an earlier one. The map also sorts
        // by kind, so new beams are written in ascending order, F21B20 before F23B20.
        beams[e.subtyp] = u'<' + part + u'>' + kCrLf + tag(QStringLiteral("D0") + part, e.Up_prof) + kCrLf +
                          tag(QStringLiteral("D2") + part, e.accessories) + kCrLf + QStringLiteral("<D3") + part +
                          u'>' + kCrLf + e.Variables + QStringLiteral("</D3") + part + QStringLiteral("></") + part +
                          u'>' + kCrLf;
    }
    std::vector<std::pair<QString, QString>> objects;  // key, built text, in merge order
    if (const Element* f = firstOf(c, vx::model::SubFrame))
        objects.emplace_back(QStringLiteral("B0"),
                             QStringLiteral("<B0>") + kCrLf + tag(QStringLiteral("D0B0"), profiles(*f)) + kCrLf +
                                 tag(QStringLiteral("D2B0"), f->accessories) + kCrLf + QStringLiteral("<D3B0>") +
                                 kCrLf + f->Variables + QStringLiteral("</D3B0>") + kCrLf +
                                 tag(QStringLiteral("D4B0"), corners(*f)) + QStringLiteral("</B0>") + kCrLf);
    auto single = [&](int subtyp, const char* key) {
        if (const Element* e = firstOf(c, subtyp)) {
            const QString k = QString::fromLatin1(key);
            objects.emplace_back(k, u'<' + k + u'>' + kCrLf + leafText(*e, QStringLiteral("C0") + k, true) +
                                        QStringLiteral("</") + k + u'>' + kCrLf);
        }
    };
    // Without a second wing the object gets its C0 leaf alone. The second leaf is built without a
    // D1 section.
    auto pair = [&](int subtyp, int secondSubtyp, const char* key) {
        const Element* e = firstOf(c, subtyp);
        if (!e)
            return;
        const QString k = QString::fromLatin1(key);
        QString t = u'<' + k + u'>' + kCrLf + leafText(*e, QStringLiteral("C0") + k, true);
        if (const Element* second = secondOf(c, *e, secondSubtyp))
            t += kCrLf + leafText(*second, QStringLiteral("C1") + k, false);
        objects.emplace_back(k, t + QStringLiteral("</") + k + u'>' + kCrLf);
    };
    single(vx::model::SubDoorSingle, "B4");
    pair(vx::model::SubDoorDoubleFirst, vx::model::SubDoorDoubleSecond, "B5");
    single(vx::model::SubWingSingle, "B1");
    pair(vx::model::SubWingDoubleFirst, vx::model::SubWingDoubleSecond, "B2");
    if (const Element* first = firstOf(c, vx::model::SubWingMulti)) {
        // The leaves of B7 are gathered by their shared group number, so without a positive one
        // there is nothing to gather by.
        if (first->Braders_index <= 0) {
            r.refusal = UpdateRefusal::WingWithoutGroup;
            r.refusedKey = QStringLiteral("B7");
            return r;
        }
        QString t = QStringLiteral("<B7>") + kCrLf;
        // Braders_n counts from 1 and leaf keys from 0, so number 3 becomes C2B7. Comparing
        // addresses gives D1 to the first row only, which works because e is a reference into the
        // same rows.
        for (const auto& [id, e] : c.rows)
            if (e.subtyp == vx::model::SubWingMulti && e.Braders_index == first->Braders_index)
                t += leafText(e, QStringLiteral("C%1B7").arg(e.Braders_n - 1), &e == first) + kCrLf;
        objects.emplace_back(QStringLiteral("B7"), t + QStringLiteral("</B7>") + kCrLf);
    }
    if (const Element* cell = firstOf(c, vx::model::SubCellPlain))
        objects.emplace_back(QStringLiteral("B10"), QStringLiteral("<B10>") + kCrLf +
                                                        tag(QStringLiteral("D2B10"), cell->accessories) + kCrLf +
                                                        QStringLiteral("<D3B10>") + kCrLf + cell->Variables +
                                                        QStringLiteral("</D3B10></B10>") + kCrLf);

    QString t = stored;
    for (const auto& [key, built] : objects) {
        Span s;
        if (!find(t, key, &s)) {
            r.refusal = UpdateRefusal::OpenTagWithoutClose;
            r.refusedKey = key;
            return r;
        }
        if (s.start < 0) {
            t += kCrLf + built;
            continue;
        }
        // Taken before t is reassembled, since the offsets in s fit only the present text.
        const QString old = t.mid(s.start, s.end - s.start);
        t = t.left(s.start) + kCrLf + keepUnbuilt(built, old, key) + t.mid(s.end);
    }
    if (!beams.empty()) {
        Span b20;
        if (!find(t, QStringLiteral("B20"), &b20)) {
            r.refusal = UpdateRefusal::OpenTagWithoutClose;
            r.refusedKey = QStringLiteral("B20");
            return r;
        }
        // Only the presence of B20 matters here. Its offsets go stale once a beam changes the
        // text, so the loop searches for each beam and for the closing tag anew.
        if (b20.start >= 0) {
            for (const auto& [kind, built] : beams) {
                const QString part = QStringLiteral("F%1B20").arg(kind);
                Span s;
                if (!find(t, part, &s)) {
                    r.refusal = UpdateRefusal::OpenTagWithoutClose;
                    r.refusedKey = part;
                    return r;
                }
                if (s.start >= 0) {
                    const QString old = t.mid(s.start, s.end - s.start);
                    t = t.left(s.start) + keepUnbuilt(built, old, part) + t.mid(s.end);
                } else {
                    // On a line of its own: the beam's last section usually
                    // ends right before "</B20>", and the reader skips the
                    // two characters after a closing tag.
                    t.insert(t.indexOf(QStringLiteral("</B20>")), kCrLf + built);
                }
            }
        } else {
            // A new B20 starts with empty D0, D2 and D3 sections of its own, followed by the
            // beams.
            QString n = kCrLf + QStringLiteral("<B20>") + kCrLf + QStringLiteral("<D0B20></D0B20>") + kCrLf +
                        QStringLiteral("<D2B20></D2B20>") + kCrLf + QStringLiteral("<D3B20>") + kCrLf +
                        QStringLiteral("</D3B20>") + kCrLf;
            for (const auto& [kind, built] : beams)
                n += built;
            t += n + QStringLiteral("</B20>");
        }
    }
    r.text = t;
    return r;
}

}  // namespace vx::standards::corrections
