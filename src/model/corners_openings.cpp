/*
 * Edits corners, openings and handles. Change_Corner alters the joint type in a frame's or wing's
 * row, while the three outline methods pass the module's shape on to free functions of the same
 * name. The two opening methods keep their values as named entries in the row's Variables text and
 * leave plain frames untouched.
 */
#include "common/key_value_text.h"
#include "common/val_num.h"
#include "model/construction_editor.h"
#include "model/editor_support.h"
#include "platform/vb/vb_number.h"

#include <limits>

namespace vx::model {

using detail::badArgument;
using detail::guarded;

void ConstructionEditor::Change_Corner(int32_t id, int cornerNumber)
{
    guarded(QStringLiteral(" Error Change_Corner: "), QStringLiteral(" - "), [&] {
        Element& e = m_s.c.at(id);
        if (!e.isFrameOrWing())
            badArgument();
        // A number outside 9 to 12 is quietly ignored, whereas a row of the wrong type fails the
        // command.
        if (cornerNumber < 9 || cornerNumber > 12)
            return;
        int16_t& typ = e.corner[cornerNumber - kCornerNumberUpLeft].corner_typ;
        if (typ == std::numeric_limits<int16_t>::max())
            detail::overflow();
        // Only exactly 2 wraps to 0; any other stored value counts up by one, which is why the
        // maximum is ruled out first.
        typ = typ == 2 ? int16_t(0) : int16_t(typ + 1);
    });
}

void ConstructionEditor::Cut_Corner_Add(double x, double y, int cornerNumber)
{
    // The model:: prefix is needed: inside the class the bare name finds this method, not the free
    // function. Numbers outside 9 to 12 are passed on as 0.
    model::Cut_Corner_Add(m_s.shape, x, y, int16_t(cornerNumber >= 9 && cornerNumber <= 12 ? cornerNumber : 0), m_log);
}

void ConstructionEditor::Arc_Corner_Add(double x, double y, int cornerNumber)
{
    model::Arc_Corner_Add(m_s.shape, x, y, int16_t(cornerNumber >= 9 && cornerNumber <= 12 ? cornerNumber : 0), m_log);
}

void ConstructionEditor::Corner_Remove(int cornerNumber)
{
    model::Corner_Remove(m_s.shape, int16_t(cornerNumber >= 9 && cornerNumber <= 12 ? cornerNumber : 0));
}

void ConstructionEditor::Opening_Type_Add(int32_t id, int code)
{
    guarded(QStringLiteral(" Error Opening_Add: "), QStringLiteral(" - "), [&] {
        Element& e = m_s.c.at(id);
        // The range test keeps the stored code within 16 bits.
        if (!e.isFrameOrWing() || code < std::numeric_limits<int16_t>::min() ||
            code > std::numeric_limits<int16_t>::max())
            badArgument();
        if (e.subtyp == SubFrame)
            return;
        e.Variables = common::VarSet(QStringLiteral("Opening"), QString::number(code), e.Variables);
    });
}

void ConstructionEditor::Opening_Add(int32_t id, int side)
{
    guarded(QStringLiteral(" Error Opening_Add: "), QStringLiteral(" - "), [&] {
        Element& e = m_s.c.at(id);
        if (!e.isFrameOrWing())
            badArgument();
        if (e.subtyp == SubFrame)
            return;
        // Changes collect in a local text and reach the row at the end, so a handle value that
        // fails to convert leaves the row as it was.
        QString vars = e.Variables;
        vars = common::VarSet(QStringLiteral("Handle_Poss"), QStringLiteral("0"), vars);
        vars = common::VarSet(QStringLiteral("Handle_Edit"), QStringLiteral("0"), vars);
        // Any other side still resets the two handle entries above but keeps the handle's side and
        // flag.
        if (side >= 0 && side <= 3) {
            static constexpr int handleSide[4] = {4, 3, 2, 1};  // top, right, bottom, left
            const int t = handleSide[side];
            auto number = [&vars](const char* key) {
                return vb::CInt(common::ValNum(QVariant(common::VarGet(QString::fromLatin1(key), vars))));
            };
            // The old side and flag are both read before either is overwritten, because the new
            // flag depends on the pair.
            const int16_t s = number("Handle_Side");
            const int16_t g = number("Handle_Flag");
            // Choosing the same side again toggles the flag. With Handle_Side 3 and Handle_Flag 1,
            // side 1 maps to 3 and sets the flag to 0, and a repeat sets it back to 1. Side 0 maps
            // to 4, a different side, so the flag becomes 1.
            vars = common::VarSet(QStringLiteral("Handle_Flag"),
                                  g == 1 && s == t ? QStringLiteral("0") : QStringLiteral("1"), vars);
            vars = common::VarSet(QStringLiteral("Handle_Side"), QString::number(t), vars);
        }
        e.Variables = vars;
    });
}

}  // namespace vx::model
