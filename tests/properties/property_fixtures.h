#pragma once
// A property window's surroundings over a real work database: the editing
// session with its command runner, the context the windows read, a
// language table that names every text by form and number, and the menu
// service the windows pop their menus through.

#include "model/editing_fixtures.h"
#include "properties/property_context.h"
#include "standards/menus/Menu_form.h"

#include <memory>

namespace vx::test {

struct PropertySession {
    EditingSession s;
    properties::PropertyContext ctx;
    QString CurAction;  // the program's action text
    std::unique_ptr<standards::menus::Menu_form> menus;

    explicit PropertySession(const model::Construction& c)
        : s(int32_t(c.at(1).Real_x_down > 0 ? c.at(1).Real_x_down : 1000),
            int32_t(c.at(1).Real_y_down > 0 ? c.at(1).Real_y_down : 1000))
    {
        s.c() = c;
        model::saveWorkingTable(*s.db, s.c());
        ctx.construction = &s.c();
        ctx.runner = s.runner.get();
        ctx.SelectedIds = &s.ctx.SelectedIds;
        ctx.CurOfferId = 41;
        ctx.CurModulId = 3;
        ctx.CurAction = &CurAction;
        ctx.langText = [](const QString& form, int id, const QString& suffix) -> QString {
            const QString text = QStringLiteral("%1%2").arg(form.left(3)).arg(id);
            return suffix.isEmpty() || text.contains(suffix) ? text : text + u' ' + suffix;
        };
        for (int k = 0; k < 8; ++k)
            ctx.OutlineTexts.append(QStringLiteral("edge%1").arg(k));
        menus = std::make_unique<standards::menus::Menu_form>(ctx.langText, nullptr);
        ctx.menus = menus.get();
    }
    int undoPos() const { return s.session->snapshots().UndoPos; }
};

}  // namespace vx::test
