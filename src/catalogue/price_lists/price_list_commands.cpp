/*
 * Takes each menu command from file choice to closing message, reaching the user only through the
 * callbacks in the services struct. Imports ask for a path, run under the busy pointer, then show
 * either the refusal or the counts. Exports hand their writer to one shared runner, which turns a
 * standard, office or database exception into a log line and an empty path. The pointer is reset
 * before a message appears, since the guard's scope has ended by then.
 */
#include "catalogue/price_lists/price_list_commands.h"

#include "catalogue/price_lists/price_list_texts.h"
#include "platform/db/db_types.h"
#include "platform/office/office_error.h"

#include <QDir>

namespace vx::catalogue::price_lists {

namespace {

// Resets the pointer in the destructor, so it also comes back when the work throws. It keeps a
// reference to the callback, so the function passed in must outlive the guard.
class Busy {
public:
    explicit Busy(const std::function<void(bool)>& f) : m_f(f)
    {
        if (m_f)
            m_f(true);
    }
    ~Busy()
    {
        if (m_f)
            m_f(false);
    }

private:
    const std::function<void(bool)>& m_f;
};

// The form's text, else the main window's.
QString formText(const PriceListCommandServices& s, const QString& form, int n)
{
    // baseTexts() keeps no ChangeID lines, so for that form the first look-up can answer only from
    // langText, and Main_form fills the gap.
    const QString t = priceListText(s.prices.langText, form, n);
    return t.isEmpty() ? priceListText(s.prices.langText, QStringLiteral("Main_form"), n) : t;
}

void tell(const PriceListCommandServices& s, const QString& m)
{
    if (s.message)
        s.message(m);
}

QString chooseFile(const PriceListCommandServices& s, const QString& form)
{
    // An unset dialog gives the same empty name as a cancelled one, and the import then ends
    // without a message.
    return s.openFileName ? s.openFileName(formText(s, form, 95)) : QString();
}

bool runImport(PriceListCommandServices& s, const QString& form, PriceLayout layout)
{
    const QString path = chooseFile(s, form);
    if (path.isEmpty())
        return false;
    PriceImportResult r;
    {
        Busy busy(s.setBusy);
        r = layout == PriceLayout::ColourColumns ? UpdatePrices(s.prices, path) : UpdatePricesByID(s.prices, path);
    }
    // Failures to read the workbook or write the database arrive as a refusal too, so this branch
    // reports them as well.
    if (!r.done) {
        tell(s, r.refusal);
        return false;
    }
    tell(s, formText(s, form, 96) + u'\n' + importSummary(r, s.prices));
    return true;
}

QString runExport(PriceListCommandServices& s, const char* what, const std::function<QString()>& write)
{
    QString error;
    try {
        QString path;
        {
            Busy busy(s.setBusy);
            path = write();
        }
        // The user is told where the workbook went.
        if (!path.isEmpty())
            tell(s, formText(s, QStringLiteral("Main_form"), 161) + u'\n' + QDir::toNativeSeparators(path));
        return path;
    } catch (const vx::office::OfficeError& e) {
        error = e.text();
    } catch (const vx::db::DbError& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    // With no catalogue open, mnu_expCatPrices_Click logs "Error exportPrices:  - No catalogue
    // database is open".
    if (s.prices.log)
        s.prices.log(QStringLiteral("Error ") + QLatin1String(what) + QStringLiteral(":  - ") + error, 0);
    return QString();
}

}  // namespace

bool mnu_catalog_updatePrice_Click(PriceListCommandServices& s, const QString& form)
{
    return runImport(s, form, PriceLayout::ColourColumns);
}

bool CommandImportPrices_Click(PriceListCommandServices& s)
{
    return runImport(s, QStringLiteral("ChangeID"), PriceLayout::ColourRows);
}

QString mnu_expCatPrices_Click(PriceListCommandServices& s)
{
    return runExport(s, "exportPrices", [&s] {
        if (!s.office || !s.prices.catalog)
            throw std::runtime_error("No catalogue database is open");
        return exportPrices(*s.office, *s.prices.catalog);
    });
}

QString CommandExportPrices_Click(PriceListCommandServices& s)
{
    return runExport(s, "exportPrices", [&s] {
        if (!s.office || !s.prices.catalog)
            throw std::runtime_error("No catalogue database is open");
        return exportPricesByID(*s.office, *s.prices.catalog);
    });
}

QString mnu_catalogue_ExtpotTxtS(PriceListCommandServices& s)
{
    return runExport(s, "ExportCatalogTxt", [&s] {
        if (!s.office || !s.prices.catalog)
            throw std::runtime_error("No catalogue database is open");
        // glazing goes on as a pointer and may be null; only office and catalog are required here.
        return ExportCatalogTxt(*s.office, *s.prices.catalog, s.glazing);
    });
}

bool mnu_catalog_ImportTxt(PriceListCommandServices& s)
{
    const QString path = chooseFile(s, QStringLiteral("Main_form"));
    if (path.isEmpty())
        return false;
    TextsImportResult r;
    {
        Busy busy(s.setBusy);
        r = UpdateDBTexts(s.prices, path);
    }
    if (!r.done) {
        tell(s, r.refusal);
        return false;
    }
    tell(s, formText(s, QStringLiteral("Main_form"), 96) + u'\n' + textsSummary(r, s.prices));
    return true;
}

}  // namespace vx::catalogue::price_lists
