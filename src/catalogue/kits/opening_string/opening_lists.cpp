#include "catalogue/kits/opening_string/opening_lists.h"

#include "common/val_num.h"
#include "platform/vb/vb_number.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vx::catalogue::kits {

namespace {

QString noSpaces(QString s)
{
    s.remove(u' ');
    return s;
}

// The count-to rule shared by both lists.
QString countTo(QString s, int16_t& count, const QString& first, const QString& next)
{
    if (count <= 0)
        count = 1;
    QString r;
    for (int i = 0; i < count; ++i) {
        if (s.isEmpty()) {
            r += r.isEmpty() ? first : next;
        } else {
            const qsizetype semi = s.indexOf(u';');
            if (semi < 0) {
                r += s;
                s.clear();
            } else {
                r += s.left(semi + 1);
                s = s.mid(semi + 1);
            }
        }
    }
    if (r.endsWith(u';'))
        r.chop(1);
    return r;
}

QString changeEntry(const QString& text, int position, const QString& replacement, bool drop)
{
    QStringList entries = listEntries(text);
    if (position < 1 || position > entries.size())
        return text;
    if (drop)
        entries.removeAt(position - 1);
    else
        entries[position - 1] = replacement;
    return entries.join(u';');
}

}  // namespace

QStringList listEntries(const QString& text)
{
    if (!text.contains(u';'))
        return {text};
    QStringList out;
    QString rest = text;
    while (true) {
        const qsizetype semi = rest.indexOf(u';');
        if (semi < 0) {
            out << rest;
            break;
        }
        out << rest.left(semi);
        rest = rest.mid(semi + 1);
        if (rest.isEmpty())
            break;
    }
    return out;
}

int32_t GetPosIndexString(const QString& text, int16_t& position)
{
    const QString s = noSpaces(text);
    if (position == 0)
        position = 1;
    if (!s.contains(u';')) {
        if (position != 1)
            return 1;
        const double v = common::ValNum(s);
        return std::fabs(v) < 2147483647.0 ? vb::CLng(v) : 0;
    }
    const QStringList entries = listEntries(s);
    if (position < 1 || position > entries.size())
        return 0;
    const auto v = breakValue(entries[position - 1]);
    if (!v)
        throw std::runtime_error("Type mismatch: opening code '" + entries[position - 1].toStdString() + "'");
    return *v;
}

QString StringCountModify(const QString& openingString, int16_t& count)
{
    return countTo(noSpaces(openingString), count, QStringLiteral("16"), QStringLiteral(";16"));
}

QString StringCountModifyNames(const QString& names, int16_t& count)
{
    return countTo(names, count, QStringLiteral(" "), QStringLiteral("; "));
}

QString ChangeString(const QString& text, int position, int code)
{
    return changeEntry(noSpaces(text), position, QString::number(code), code == 0);
}

QString ChangeStringName(const QString& text, int position, const QString& name)
{
    return changeEntry(text, position, name, name.isEmpty());
}

QStringList InitList1(const QString& text)
{
    return listEntries(text);
}

// ---- the editor ----

OpeningStringEditor::OpeningStringEditor(CodesOfNames codesOfNames) : m_codes(std::move(codesOfNames)) {}

void OpeningStringEditor::load(const KitKeys& keys)
{
    KitOpeningString = windowOpeningString(keys);
    KitWngsCount = int16_t(std::clamp(keys.WngsCount, 1, 32767));
    KitPrimitiveList = keys.Primitive_List;
    KitWngsCountComposite = int16_t(std::clamp(keys.WngsCountComposite, 1, 32767));
    compositeTab = keys.Composite_Flag != 0 ? 1 : 0;
    highlight = 0;
}

QString OpeningStringEditor::pictogramString() const
{
    if (compositeTab == 0)
        return KitOpeningString;
    return m_codes ? m_codes(KitPrimitiveList) : QStringLiteral("16");
}

int OpeningStringEditor::openingEntryCount() const
{
    return int(listEntries(compositeTab ? KitPrimitiveList : noSpaces(KitOpeningString)).size());
}

void OpeningStringEditor::press(int pos)
{
    SelWingPos = int16_t(std::clamp(pos, 0, 32767));
    highlight = SelWingPos;
}

void OpeningStringEditor::CountWingAdd()
{
    if (compositeTab == 0) {
        if (KitWngsCount < 32767)
            ++KitWngsCount;
        KitOpeningString = StringCountModify(KitOpeningString, KitWngsCount);
    } else {
        if (KitWngsCountComposite < 32767)
            ++KitWngsCountComposite;
        KitPrimitiveList = StringCountModifyNames(KitPrimitiveList, KitWngsCountComposite);
    }
    highlight = 0;
}

void OpeningStringEditor::CountWingChange()
{
    if (SelWingPos < 1 || SelWingPos > openingEntryCount() || wingCount() < 2)
        return;
    if (compositeTab == 0) {
        KitOpeningString = ChangeString(KitOpeningString, SelWingPos, 0);
        --KitWngsCount;
    } else {
        KitPrimitiveList = ChangeStringName(KitPrimitiveList, SelWingPos, QString());
        --KitWngsCountComposite;
    }
    --SelWingPos;
    highlight = 0;
}

void OpeningStringEditor::chooseCode(int code)
{
    KitOpeningString = ChangeString(KitOpeningString, SelWingPos, code);
    highlight = 0;
}

void OpeningStringEditor::chooseName(const QString& name)
{
    KitPrimitiveList = ChangeStringName(KitPrimitiveList, SelWingPos, name);
    highlight = 0;
}

int OpeningStringEditor::selectedCode()
{
    try {
        const int32_t code = GetPosIndexString(KitOpeningString, SelWingPos);
        return code >= 1 && code <= 16 ? int(code) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// ---- the handle picker ----

int handleSideAt(const HandleRect& o, const HandleRect& i, int x, int y)
{
    auto between = [](int a, int v, int b) { return a < v && v < b; };
    if (between(o.left, x, i.left) && between(i.top, y, i.top + i.height))
        return 1;
    if (between(i.left, x, i.left + i.width) && between(i.top + i.height, y, o.top + o.height))
        return 2;
    if (between(i.left + i.width, x, o.left + o.width) && between(i.top, y, i.top + i.height))
        return 3;
    if (between(i.left, x, i.left + i.width) && between(o.top, y, i.top))
        return 4;
    return 0;
}

std::optional<HandleLine> Draw_Handle(const HandleRect& o, int side)
{
    switch (side) {
    case 0:
        return HandleLine{};
    case 1:
        return HandleLine{100, o.height / 2, 280, o.height / 2};
    case 2:
        return HandleLine{o.width / 2, o.height - 100, o.width / 2, o.height - 280};
    case 3:
        return HandleLine{o.width - 280, o.height / 2, o.width - 100, o.height / 2};
    case 4:
        return HandleLine{o.width / 2, o.top + 100, o.width / 2, o.top + 280};
    default:
        return std::nullopt;
    }
}

}  // namespace vx::catalogue::kits
