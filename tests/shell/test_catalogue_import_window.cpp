// The catalogue import window in the workstation, opened by a catalogue
// window's Import button, its source chosen in the file dialog.

#include "workstation_fixture.h"

#include "catalogue/import/ImportStandard.h"
#include "catalogue/kits/window/Table_Kits.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace vx::shell::test {
namespace {

class CatalogueImportWindow : public WorkstationFixture {
protected:
    // Catalog > Assembly, its Import button; the import window on supplier
    // lists, which hold kits.
    vx::catalogue::ImportStandard* openOnSupplierLists()
    {
        program->window().model().runMenuCommand(QStringLiteral("mnuMaster_Accessor"));
        settle();
        auto* kits = child<vx::catalogue::kits::Table_Kits>("Table_Kits");
        auto* import = kits ? kits->findChild<QPushButton*>(QStringLiteral("Comimpirt2")) : nullptr;
        if (!import)
            return nullptr;
        desktopClick(import);
        auto* w = child<vx::catalogue::ImportStandard>("ImportStandard");
        if (!w)
            return nullptr;
        w->Combo_file_type->setCurrentIndex(1);
        settle();
        return w;
    }
    static QStringList listed(const vx::catalogue::ImportStandard* w)
    {
        QStringList out;
        for (int i = 0; i < w->ListExStand->count(); ++i)
            out << w->ListExStand->item(i)->text();
        return out;
    }
};

// A supplier list with no line is no list: it is refused with its path, no
// catalogue is made beside it, and the source chosen before stays listed.
TEST_F(CatalogueImportWindow, AnEmptySupplierListIsRefusedAndMakesNoCatalogue)
{
    auto* w = openOnSupplierLists();
    ASSERT_NE(w, nullptr);
    QTemporaryDir dir;
    auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    };
    const QString maker = write("Maker.txt", "TT-1273\t400\t611\t500\t1437\t2\tHW-611\tHinge\t3,5\r\n");
    dialogs.queueText(maker);
    desktopClick(w->Open_List2);
    ASSERT_EQ(listed(w), QStringList{QStringLiteral("TT-1273")});

    for (const char* name : {"empty.txt", "blank lines.txt"}) {
        const QString list = write(name, QByteArray(name) == "empty.txt" ? QByteArray() : QByteArray("\r\n \r\n\t\r\n"));
        ASSERT_FALSE(list.isEmpty());
        const qsizetype asked = dialogs.calls.size();
        dialogs.queueText(list);
        desktopClick(w->Open_List2);
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(list).dir().filePath(QFileInfo(list).completeBaseName() + QStringLiteral(".mdb"))))
            << name;
        QStringList told;
        for (qsizetype i = asked; i < dialogs.calls.size(); ++i)
            if (dialogs.calls.at(i).kind == QLatin1String("msgBox"))
                told << dialogs.calls.at(i).prompt;
        EXPECT_EQ(told.join(u'|').toStdString(), QString(QStringLiteral("The supplier list could not be read: ") + list).toStdString()) << name;
        EXPECT_EQ(listed(w).join(u' ').toStdString(), "TT-1273") << name;
    }
}

}  // namespace
}  // namespace vx::shell::test
