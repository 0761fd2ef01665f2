// The windows of the administration program and of the converter on a
// laptop's screen: each fits the screen's work area or scrolls, and every
// button and box can be seen and reached by the keys, on every tab.

#include "window_reach.h"

#include "admin/Conv.h"
#include "admin/admin_fixture.h"
#include "converter/Form1.h"
#include "converter/convert_progress.h"
#include "platform/ui/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>

namespace {

using vx::admin::test::AdminFixture;

class LaptopAdmin : public AdminFixture {
protected:
    void SetUp() override
    {
        AdminFixture::SetUp();
        // As the programs do once they have their application.
        vx::ui::fitEveryWindow();
    }
    static std::string faultsOf(QWidget* window, const std::string& name)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        vx::test::settle();
        return vx::test::outOfReach(window, QGuiApplication::primaryScreen()->availableGeometry(), name);
    }
};

TEST_F(LaptopAdmin, EveryWindowShowsItsButtonsAndBoxesOnEveryTab)
{
    std::string all;
    {
        vx::admin::LogFrmModel model(context());
        vx::admin::LogFrm form(model);
        form.show();
        all += faultsOf(&form, "LogFrm");
    }
    {
        vx::admin::ConvModel model(context());
        vx::admin::Conv window(model);
        window.Form_Load();
        window.applyAccess(vx::admin::Access::Full);
        window.show();
        QTabWidget* tabs = window.tabs();
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i))
                continue;
            tabs->setCurrentIndex(i);
            vx::test::settle();
            all += faultsOf(&window, "Conv tab " + tabs->tabText(i).toStdString());
        }
        window.close();
    }
    {
        vx::converter::ConvertProgress progress;
        vx::converter::Form1 window(progress);
        progress.show(folder.filePath(QStringLiteral("Mdb/Stock.mdb")));
        progress.setRange(0, 1437, 1273);
        progress.setRecord(QStringLiteral("Frame: VF7001"));
        all += faultsOf(&window, "Form1");
        progress.hide();
    }
    EXPECT_EQ(all, "");
}

}  // namespace
