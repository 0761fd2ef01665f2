/*
 * Holds the values of the administration window and carries out its buttons. Form_Load opens the
 * local databases, reads the stored settings into m_values under the names of their controls, and
 * fills the rights, the languages and the configuration tree. Buttons then change m_values or work
 * directly on a database, and Command_OK_Click checks the values and writes them back to the
 * settings. Form_Load has to run before OK, because a right missing from m_rights is stored as
 * off. Form_Unload closes the local databases and may start the workstation program.
 */
#include "admin/conv_model.h"

#include "admin/admin_commands.h"
#include "admin/conv_batch.h"
#include "admin/languages_workbook.h"
#include "platform/office/result_output.h"
#include "platform/office/workbook.h"
#include "platform/office/workbook_io.h"

#include "common/language_texts.h"
#include "common/program_state.h"
#include "common/settings_backup.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "database/program_folder.h"
#include "database/structure_upgrade.h"
#include "database/upgrade_services.h"
#include "platform/db/database.h"
#include "platform/db/db_types.h"
#include "platform/db/recordset.h"
#include "platform/files/atomic_file.h"
#include "platform/settings/settings_secret.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QLocale>
#include <QStringEncoder>

#include <cmath>
#include <limits>
#include <optional>

namespace vx::admin {

namespace {

// The line end of the registry backup that Config_Backup_Reg builds.
const QString kCrLf = QStringLiteral("\r\n");
// (Conv, n): the question before the import of another installation's settings.
constexpr int kAskImportMainSettings = 257;

// A closed list for loadValue: a stored size that is not one of these exact texts, such as "11",
// is refused and the default "12" is shown.
QStringList dimSizes()
{
    return {QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"),
            QStringLiteral("14"), QStringLiteral("18"), QStringLiteral("24")};
}

// The ports are texts and are compared as texts when loaded, so a stored "1" is found in the list
// but "01" is refused.
QStringList portNumbers()
{
    QStringList out;
    for (int i = 1; i <= 20; ++i)
        out << QString::number(i);
    return out;
}

// The position in this list is the number that is stored, so the order must stay: 0 is Automatic,
// 1 is Warning and 2, the default of both archive settings, is Disable.
QStringList archiveOptions()
{
    return {QStringLiteral("Automatic"), QStringLiteral("Warning"), QStringLiteral("Disable")};
}

// A stored number with either decimal separator, rounded half to even; a
// text that is no number is none (not the 0 that ValNum makes of it).
std::optional<int> roundedNumber(const QString& text)
{
    // The range is tested before the cast below, because converting a double that does not fit an
    // int is undefined in C++. Infinity and NaN are turned away for the same reason.
    const std::optional<double> d = vx::common::parseEitherNumber(text);
    if (!d || !std::isfinite(*d) || std::fabs(*d) > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    // Round half to even gives 2 for "2.5" and 4 for "3.5".
    return int(vx::vb::Round(*d, 0));
}

// A number written with either decimal separator (blanks around it
// allowed); nothing for a text that is no number, so that it is not read as 0.
std::optional<double> decimalNumber(const QString& text)
{
    QString plain = text.trimmed();
    if (plain.contains(u',') && plain.contains(u'.'))
        return std::nullopt;
    plain.replace(u',', u'.');
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// A whole number typed or stored as such (blanks around it allowed).
std::optional<long long> wholeNumber(const QString& text)
{
    // toLongLong takes no decimals, so "12.0" is no whole number here. The limits are those of int
    // although the result is wider: "3000000000" is read and then refused.
    bool ok = false;
    const long long v = text.trimmed().toLongLong(&ok);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return std::nullopt;
    return v;
}

}  // namespace

// One row for each setting that Form_Load reads and Command_OK_Click stores: its key, the control
// whose name is the key in m_values, the tab, the form that chooses the check, the default and the
// list entries. Position settings store the index of the entry, so inserting or reordering entries
// changes the meaning of numbers already stored; new ones belong at the end. A default that begins
// with "@" is a path below the program folder, expanded by defaultOf.
const std::vector<ConvSetting>& convSettings()
{
    static const std::vector<ConvSetting> table = {
        {"Font", "Text6", TabOptions, SettingForm::Text, "Zelmar", {}},
        {"Draw pen width", "Text2", TabOptions, SettingForm::Whole, "1", {}},
        {"Currency", "DBCombo1", TabOptions, SettingForm::Text, vx::common::kDefaultCurrency, {}},
        {"OfficeSelect", "OfficeSel", TabOptions, SettingForm::Position, "1",
         {QStringLiteral("Open Office "), QStringLiteral("MS Office 2000"), QStringLiteral("Libre Office")}},
        {"DimSizeOffer", "ComboDimDigSizeOffer", TabOptions, SettingForm::Text, "12", dimSizes()},
        {"DimSizeSchem", "ComboDimDigSizeScheme", TabOptions, SettingForm::Text, "12", dimSizes()},
        {"FTPCLietType", "FTPCLietType", TabImport, SettingForm::Position, "0",
         {QString(), QStringLiteral("Office"), QStringLiteral("Fabrika")}, false},
        {"FTPURL", "txtFTPURL", TabImport, SettingForm::Text, "", {}, false},
        {"FTPUser", "txtFTPUser", TabImport, SettingForm::Text, "", {}, false},
        {"FTPPass", "txtFTPPass", TabImport, SettingForm::Protected, "", {}, false},
        {"FTPRemotelPath", "txtFTPRemotelPath", TabImport, SettingForm::Text, "", {}, false},
        {"FTPLocalPath", "txtFTPLocalPath", TabImport, SettingForm::Text, "", {}, false},
        {"FTPPrefix", "txtFTPPrefix", TabImport, SettingForm::Text, "", {}, false},
        {"Arhive Store Documents", "Opt_Arh_Store", TabArchive, SettingForm::Option, "2", archiveOptions()},
        {"Minimum count Store Documents", "Min_Store_Docs", TabArchive, SettingForm::Whole, "1", {}},
        {"Maximum count Store Documents", "Max_Store_Docs", TabArchive, SettingForm::Whole, "50", {}},
        {"Arhive Offers", "Opt_Offers_count", TabArchive, SettingForm::Option, "2", archiveOptions()},
        {"Minimum count Offers", "Min_Offer_docs", TabArchive, SettingForm::Whole, "1", {}},
        {"Maximum count Offers", "Max_Offer_docs", TabArchive, SettingForm::Whole, "50", {}},
        {"Archive Path", "Archive_Path", TabArchive, SettingForm::Text, "@Archive", {}},
        {"Optimizations Path", "Optimizations", TabSettings, SettingForm::Text, "@Optimizations", {}},
        {"Optim2pc", "Opt2pc", TabSettings, SettingForm::Check, "0", {}, false},
        {"Optim2pcSkipPr", "Opt2pcSkipPr", TabSettings, SettingForm::Check, "0", {}, false},
        {"OptimMetalByProfiles", "OptimMetalByProfiles", TabSettings, SettingForm::Check, "0", {}},
        {"UseCars", "CheckUseCars", TabSettings, SettingForm::Check, "0", {}},
        {"CarCells", "TextCarCells", TabSettings, SettingForm::Whole, "20", {}},
        {"ExportGlasses", "ExportGlassesC", TabSettings, SettingForm::Position, "0",
         {QString(), QStringLiteral("Opty-way"), QStringLiteral("Plan-IQ"), QStringLiteral("Cutting"),
          QStringLiteral("Cutting 3"), QStringLiteral("Perfect Cut")}},
        {"LabelPrinter", "Combo1LabPrinter", TabSettings, SettingForm::Position, "0",
         {QStringLiteral("Citizen CLP-521"), QStringLiteral("Datecs LP-1000"), QStringLiteral("Datecs LP-50")}},
        {"LabelPrFontName", "LabelPrFontName", TabSettings, SettingForm::Text, "", {}},
        {"LabelPrFontSize", "LabelPrFontSize", TabSettings, SettingForm::Text, "14", {}},
        {"CutMachine", "CutMachines", TabMachines, SettingForm::Position, "0",
         {QString(), QStringLiteral("KABAN AC 1030 - 1040"), QStringLiteral("ELUMATEC E550"), QStringLiteral("DOVIR"),
          QStringLiteral("Unified Standart Format"), QStringLiteral("SCHUCO PDG - CUT"),
          QStringLiteral("KOMBIMATEC DGS500 - 530 "), QStringLiteral("Classic libra C05331"),
          QStringLiteral("V2K2 format"), QStringLiteral("ELUMATEC E555")}},
        {"PortN", "PortN", TabMachines, SettingForm::Text, "1", portNumbers()},
        {"PortString", "PortString", TabMachines, SettingForm::Text, "9600,e,7,2", {}},
        {"Check_Change_Ang", "Check_Change_Ang", TabMachines, SettingForm::Check, "0", {}},
        {"SkipKabanCheck", "CheckSkipKabanCheck", TabMachines, SettingForm::Check, "0", {}},
        {"AssemblyLine", "AssemblyLine", TabMachines, SettingForm::Position, "0",
         {QString(), QStringLiteral("DOVIR NR 241-R"), QStringLiteral("Elumatec E555 -> Urban Spring 4000")}},
        {"CentMachineFolder", "CentMachineFolder", TabMachines, SettingForm::Text, "", {}},
        {"ExportAutoLineDir", "ExportAutoLineDir", TabMachines, SettingForm::Text, "@Export", {}},
        {"AutomaticExport", "AutomaticExport", TabMachines, SettingForm::Check, "0", {}},
    };
    return table;
}

// The switches of the rights tree, each stored under its own key. InitTreeOptions and
// SaveTreeOption both walk this table, so a row added here is loaded and stored without other
// changes; renaming a key makes the value stored under the old one unread.
const std::vector<RightEntry>& rightsEntries()
{
    static const std::vector<RightEntry> table = {
        {"S001", "Add currency", 149, 1, 0},
        {"S002", "Change currency", 150, 1, 0},
        {"S003", "Add DBase", 151, 1, 0},
        {"S004", "Change DBase", 152, 1, 0},
        {"S005", "Add standard", 154, 1, 0},
        {"S006", "Change standard", 155, 1, 0},
        {"S007", "Add scrap group", 156, 1, 0},
        {"S008", "Change scrap group", 157, 1, 0},
        {"S009", "Add formula", 158, 1, 0},
        {"S010", "Change formula", 159, 1, 0},
        {"S202", "Add Nomen", 161, 1, 0},
        {"S203", "Change Nomen", 162, 1, 0},
        {"S204", "Delete Store Documents", 163, 1, 0},
        {"S205", "Change Store Documents", 164, 1, 0},
        {"S206", "Add Store Documents", 251, 1, 0},
        {"S101", "Show Standard Message", 153, 1, 1},
        {"S103", "Show tooltips", 166, 1, 1},
        {"S107", "AutoChangeHardware", 211, 0, 1},
        {"S105", "Paint Glazing", 168, 1, 1},
        {"S106", "Use raw materials", 198, 0, 1},
        {"S109", "HidePrototype", 239, 1, 1},
        {"S110", "HideWingBeamFrame", 240, 1, 1},
        {"S111", "ProfilesCheckColor", 244, 0, 1},
        {"S112", "ShowProfileIDinOffers", 250, 1, 1},
        {"S113", "PrintOfferChangeFormulaDialog", 252, 0, 1},
        {"S114", "Silently change hardware", 229, 1, 1},
        {"S115", "Change hardware name", 256, 0, 1},
    };
    return table;
}

// Fills m_rights anew from the settings. Each key has its own try block, so one failing read
// leaves a single right unchecked and the others still get their stored or default state.
void ConvModel::InitTreeOptions()
{
    m_rights.clear();
    for (const RightEntry& r : rightsEntries()) {
        const QString key = QString::fromLatin1(r.key);
        try {
            m_rights.insert(key, vx::common::StoredSwitchOn(status(key, r.def)));
        } catch (...) {
            m_rights.insert(key, false);  // the settings store failed: shown unchecked
        }
    }
}

// Stores each right as "1" or "0". Exceptions are passed on to Command_OK_Click, which reports
// them. A key not found in m_rights counts as off, so calling this before InitTreeOptions would
// switch every right off.
void ConvModel::SaveTreeOption()
{
    for (const RightEntry& r : rightsEntries()) {
        const QString key = QString::fromLatin1(r.key);
        m_ctx.settings.SaveStatusSetting(key, m_rights.value(key) ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

ConvModel::ConvModel(AdminContext ctx) : m_ctx(ctx), m_tree(ctx)
{
    // The tree runs its conversions through this model, which can then offer the new path. The
    // lambda keeps this, so the model must stay at its address for as long as m_tree can call it;
    // a copied or moved model would leave the callback pointing at the old one.
    m_tree.convertOlder = [this](int index, int, const QString& path) { return Convert6To7_Click(index, path).converted; };
}

// Runs the conversion of an older database, with the paths of the chosen configuration as targets,
// then offers to enter the new file in that configuration. The index may lie outside the list: the
// conversion then runs without targets and no path is offered.
ConvertOlderResult ConvModel::Convert6To7_Click(int config, const QString& source)
{
    const auto& configs = m_tree.configurations();
    QStringList targets;
    if (config >= 0 && config < configs.size())
        for (const QString& p : configs.at(config).paths)
            targets << p;
    ConvertOlder command(m_ctx, converter, copyDatabaseInto, targets);
    const ConvertOlderResult r = command.run(source);
    // After Append no new path is offered to the configuration. The index is tested again here
    // because setPath below needs a configuration that exists.
    if (!r.converted || r.destination == ConvertDestination::Append || config < 0 || config >= configs.size())
        return r;
    // The position in this list is the number the tree uses for a database: catalog 0, offers 1,
    // glasses 2, store 3, the same order as in databasePaths. Another kind gives -1, and the
    // question is left out.
    const int kind = QStringList{QStringLiteral("catalog"), QStringLiteral("offers"), QStringLiteral("glasses"),
                                 QStringLiteral("store")}
                         .indexOf(r.kind);
    const QString form = QString::fromLatin1(kConvertOlderTexts);
    if (kind >= 0
        && m_ctx.dialogs.msgBox(vx::common::LangText(m_ctx.state, form, 18) + QDir::toNativeSeparators(r.resultPath)
                                    + vx::common::LangText(m_ctx.state, form, 23),
                                vx::ui::vbYesNo + vx::ui::vbQuestion, adminTitle())
               == vx::ui::vbYes)
        m_tree.setPath(config, kind, r.resultPath);
    return r;
}

QString ConvModel::text(int number) const
{
    return vx::common::LangText(m_ctx.state, QStringLiteral("Conv"), number);
}

// Gives the path with native separators, the form in which paths are shown and stored. Code that
// opens such a path later turns the separators back with fromNativeSeparators.
QString ConvModel::programPath(const QString& rel) const
{
    return QDir::toNativeSeparators(QDir(m_ctx.state.ProgramFolder).filePath(rel));
}

QVariant ConvModel::status(const QString& key, const QVariant& def)
{
    return m_ctx.settings.GetStatusSetting(key, def);
}

// Works out a default that the table cannot hold as plain text.
QString ConvModel::defaultOf(const ConvSetting& s) const
{
    const QString def = QString::fromUtf8(s.def);
    // mid(1) drops the mark, so "@Archive" becomes the folder Archive below the program folder.
    if (def.startsWith(u'@'))
        return programPath(def.mid(1));
    // The family of the system font is known only at run time, so the table holds an empty default
    // for this key and the real one is looked up here.
    if (QLatin1String(s.key) == QLatin1String("LabelPrFontName"))
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return def;
}

// Reads one setting, checks it by its form and puts the text for its control into m_values. It may
// throw, for instance while a protected value is being opened; Form_Load catches that for each
// setting, so the rest still load.
void ConvModel::loadValue(const ConvSetting& s)
{
    const QString key = QString::fromLatin1(s.key);
    const QString control = QString::fromLatin1(s.control);
    const QString def = defaultOf(s);
    QString stored = status(key, def).toString();
    // A value the control cannot show takes its default; the user hears of it.
    auto refuse = [&] {
        m_ctx.dialogs.msgBox(QStringLiteral("The stored value \"%1\" of the setting \"%2\" cannot be shown; "
                                            "its default \"%3\" is used.")
                                 .arg(stored, key, def),
                             vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
        // The lambda holds stored by reference, so the code after a refusal goes on with the
        // default. The setting itself is not written here; the refused text stays in the store
        // until OK replaces it.
        stored = def;
    };
    switch (s.form) {
    case SettingForm::Position: {
        // Index -1 passes as a list with nothing chosen. With the six entries of ExportGlasses, -1
        // to 5 are taken, while "6" is refused and the default "0" is shown.
        const auto n = roundedNumber(stored);
        if (!n || *n < -1 || *n >= s.items.size())
            refuse();
        // The number is read a second time because refuse may have replaced stored. Writing the
        // rounded number also turns a stored "2,0" into "2", which toInt can read later.
        m_values.insert(control, QString::number(roundedNumber(stored).value_or(0)));
        return;
    }
    case SettingForm::Option: {
        // The three options are numbered 0 to 2 as in archiveOptions; unlike a list position, -1
        // is refused here because one option has to be chosen.
        const auto n = roundedNumber(stored);
        if (!n || *n < 0 || *n > 2)
            refuse();
        m_values.insert(control, QString::number(roundedNumber(stored).value_or(2)));
        return;
    }
    case SettingForm::Check: {
        // A check box refuses nothing: a number that does not round to 0 is checked, so "-1" gives
        // "1", while "0.4" and a text that is no number give "0".
        const auto n = roundedNumber(stored);
        m_values.insert(control, n && *n != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
    case SettingForm::Whole:
        if (!wholeNumber(stored))
            refuse();
        // The text is kept as stored apart from the blanks around it; OK later writes it in plain
        // number form.
        m_values.insert(control, stored.trimmed());
        return;
    case SettingForm::Protected:
        // The window works with the opened text. The key file belongs to the settings store in
        // use, and Command_OK_Click must seal with the same one or the value could not be read at
        // the next load.
        m_values.insert(control, vx::settings::SettingsSecret(vx::settings::SettingsSecret::keyFileFor(m_ctx.settings.store()))
                                     .unprotect(stored));
        return;
    case SettingForm::Text:
        // A text setting with list entries accepts only one of them; one without entries, such as
        // a path, accepts whatever is stored.
        if (!s.items.isEmpty() && !s.items.contains(stored))
            refuse();
        m_values.insert(control, stored);
        return;
    }
}

// Loads the whole window and returns the tab to open it on. The order matters: the databases come
// before the texts and currencies read from them, the import of an earlier installation before the
// settings it may change, and the cutting machine before its serial line.
int ConvModel::Form_Load()
{
    vx::common::ProgramState& st = m_ctx.state;
    // Runs one step and swallows whatever it throws, so that a failing step leaves its own part
    // empty or at its default and the window still opens.
    auto tolerant = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
        }
    };

    // Opening tab: the first argument 1, or a start that asks for the
    // databases to be configured, opens the database configurations.
    int tab = TabOptions;
    const QString cmd = commandText(m_ctx.commandLine);
    // The first word is empty for an empty command line, and the test below skips it. Val reads
    // the number at the start of the word and Round makes it whole, so "1" and "1.4" both open the
    // database tab.
    const QString first = m_ctx.commandLine.split(u' ', Qt::SkipEmptyParts).value(0);
    if ((!first.isEmpty() && vx::vb::Round(vx::vb::Val(first), 0) == 1.0) || cmd.contains(QLatin1String(" 10 ")))
        tab = TabDBases;

    // A local database the start could neither repair nor open is said, so
    // that blank texts or an empty currency list have their reason; the
    // load goes on with what it has.
    auto openLocal = [&](std::unique_ptr<vx::db::Database>& db, const QString& path) {
        // A database that is already open is kept, so the objects that use it stay valid.
        if (db)
            return;
        try {
            db = vx::db::Database::open(path);
        } catch (const std::exception& e) {
            // The description names the file.
            m_ctx.dialogs.msgBox(QStringLiteral("Error Command_load ") + QString::fromUtf8(e.what()), vx::ui::vbOKOnly,
                                 adminTitle());
        }
    };
    openLocal(st.WorkDb, st.WorkDbPath);
    openLocal(st.LangDb, st.LangDbPath);
    openLocal(st.ConfigDb, st.ConfigDbPath);
    tolerant([&] {
        // Texts already loaded are kept; without the language database the pointer stays empty.
        if (st.LangDb && !st.LangTexts)
            st.LangTexts = std::make_shared<vx::common::LanguageTexts>(*st.LangDb);
    });

    // An earlier installation's rows (never the password row).
    tolerant([&] {
        vx::database::UpgradeServices services;
        services.dialogs = &m_ctx.dialogs;
        services.title = adminTitle();
        services.now = [&st] { return st.now(); };
        // This has to run before the loop over convSettings below, otherwise the window would show
        // the values from before the import, and OK would store them over the imported ones.
        vx::database::ImportSettingsFromLastUsedMain(m_ctx.settings, st.WorkDbPath, services);
    });

    // Cleared outside the guarded step, so a missing configuration database or a failed query
    // cannot leave currencies of an earlier load in the list.
    m_currencies.clear();
    tolerant([&] {
        if (!st.ConfigDb)
            return;
        auto rs = st.ConfigDb->openRecordset(QStringLiteral("SELECT ID FROM Money_group ORDER BY ID"),
                                             vx::db::RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            m_currencies << rs->value(0).toString();
    });

    for (const ConvSetting& s : convSettings()) {
        // The default of this setting depends on the chosen machine, so it is read after the loop,
        // once CutMachines is known.
        if (QLatin1String(s.key) == QLatin1String("PortString"))
            continue;
        tolerant([&] { loadValue(s); });
    }
    // The serial line settings belong to the machines that use them.
    const int machine = value(QStringLiteral("CutMachines")).toInt();
    // These are the positions in the CutMachine list: 1 is KABAN, 3 is DOVIR and 8 is the V2K2
    // format. machineView names the same three for the port frame, and the two must be kept in
    // step.
    if (machine == 1 || machine == 8 || machine == 3) {
        tolerant([&] {
            // The four parts are speed, parity, data bits and stop bits: DOVIR works without
            // parity and with 8 data bits, the other two with even parity, 7 data bits and 2 stop
            // bits.
            const QString def = machine == 3 ? QStringLiteral("9600,n,8,1") : QStringLiteral("9600,e,7,2");
            m_values.insert(QStringLiteral("PortString"), status(QStringLiteral("PortString"), def).toString());
        });
    } else {
        // Not shown, the stored text stays for OK to store again, so that the
        // machine chosen again finds its serial line. Read without storing
        // the design text where there is none.
        m_values.insert(QStringLiteral("PortString"), QStringLiteral("9600,e,7,2"));
        tolerant([&] {
            m_values.insert(QStringLiteral("PortString"),
                            m_ctx.settings.store().getSetting(QString::fromLatin1(vx::settings::kAppName),
                                                              QStringLiteral("Status"), QStringLiteral("PortString"),
                                                              QStringLiteral("9600,e,7,2")));
        });
    }
    tolerant([&] { st.FontName = value(QStringLiteral("Text6")); });
    // LibreOffice (2) writes the OpenOffice formats, as in the workstation.
    tolerant([&] {
        const int office = value(QStringLiteral("OfficeSel")).toInt();
        // The list offers Open Office as 0, MS Office as 1 and Libre Office as 2. The state gets 0
        // for both 0 and 2, while OfficeSel keeps the real choice so that OK stores it unchanged.
        st.CurOfficeKind = int16_t(office == 2 ? 0 : office);
    });
    // The viewer has no row in convSettings, so it is read here. Command11_Click stores it as soon
    // as it is chosen, and OK does not write it.
    tolerant([&] { m_values.insert(QStringLiteral("Text16"), status(QStringLiteral("DXF_Viewer"), QString()).toString()); });

    tolerant([&] {
        // The catalogue and the offers have no default place and stay empty until configured,
        // which the messages below report. The glazing and store databases fall back to files in
        // the Mdb folder of the program.
        st.CatalogDbPath = status(QString::fromLatin1(vx::database::kCatalogDbKey), QString()).toString();
        st.OffersDbPath = status(QString::fromLatin1(vx::database::kOffersDbKey), QString()).toString();
        st.GlazingDbPath = status(QString::fromLatin1(vx::database::kGlazingDbKey), programPath(QStringLiteral("Mdb/Glasses.mdb"))).toString();
        st.StoreDbPath = status(QString::fromLatin1(vx::database::kStoreDbKey), programPath(QStringLiteral("Mdb/Stock.mdb"))).toString();
    });
    // One message covers both missing paths, so the user does not get two in a row. Only empty
    // paths count here; databaseProblem finds a path that leads to no usable file.
    if (st.CatalogDbPath.isEmpty() && st.OffersDbPath.isEmpty())
        m_ctx.dialogs.msgBox(text(139), vx::ui::vbOKOnly, adminTitle());
    else if (st.CatalogDbPath.isEmpty())
        m_ctx.dialogs.msgBox(text(140), vx::ui::vbOKOnly, adminTitle());
    else if (st.OffersDbPath.isEmpty())
        m_ctx.dialogs.msgBox(text(141), vx::ui::vbOKOnly, adminTitle());

    tolerant([&] {
        if (status(QStringLiteral("LastAdminDBInstalPath"), QString()).toString().isEmpty())
            status(QStringLiteral("LastDBInstalPath"), QString());
    });
    tolerant([&] {
        const QString folder = QDir::toNativeSeparators(st.ProgramFolder);
        // The same folder goes under two keys. CommLoadDef_Click writes both back after it has
        // emptied the section, so a change here belongs there too.
        m_ctx.settings.SaveStatusSetting(QStringLiteral("MdbPath"), folder);
        m_ctx.settings.SaveStatusSetting(QStringLiteral("App path2017"), folder);
    });
    {
        // One level is made; a folder that cannot be made is said, and OK
        // then takes the default one.
        const QString archive = QDir::fromNativeSeparators(value(QStringLiteral("Archive_Path")));
        if (!archive.isEmpty() && !QFileInfo::exists(archive) && !QDir().mkdir(archive))
            m_ctx.dialogs.msgBox(QStringLiteral("Error Command_load The archive folder %1 cannot be created.")
                                     .arg(QDir::toNativeSeparators(archive)),
                                 vx::ui::vbOKOnly, adminTitle());
    }
    tolerant([&] {
        m_ctx.settings.SaveStatusSetting(QStringLiteral("LastUsedAdmin"), m_ctx.programName);
        m_ctx.settings.SaveStatusSetting(QStringLiteral("MSGLastUsedVexlan"), text(219));
    });

    // The language columns: every field from the fourth on.
    m_languages = {QStringLiteral("Bg"), QStringLiteral("En"), QStringLiteral("Rus"), QStringLiteral("Sr")};
    tolerant([&] {
        if (!st.LangDb)
            return;
        if (st.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toLongLong() == 0)
            return;
        const vx::db::TableDef def = st.LangDb->tableDef(QStringLiteral("Languages"));
        QStringList names;
        for (qsizetype i = 3; i < def.fields.size(); ++i)
            names << def.fields.at(i).name;
        m_languages = names;
    });
    tolerant([&] {
        const QString stored = status(QStringLiteral("Lang"), 1).toString();
        const auto n = roundedNumber(stored);
        // A text that is no number becomes -1 and takes the same way as an index beyond the
        // columns. With four languages a stored "4" is refused, as the indexes run from 0 to 3,
        // and language 1 is used; a table with a single language falls back to 0.
        int index = n.value_or(-1);
        if (index < 0 || index >= m_languages.size()) {
            const int fallback = m_languages.size() > 1 ? 1 : 0;
            m_ctx.dialogs.msgBox(QStringLiteral("The stored language \"%1\" has no column in the language table; "
                                                "language %2 is used.")
                                     .arg(stored)
                                     .arg(fallback),
                                 vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
            index = fallback;
        }
        st.LangIndex = int16_t(index);
    });
    InitTreeOptions();
    // No database is selected yet; the kinds are numbered from 0.
    SelectedDbKind = -1;
    // A failed tree is reported on its own, and the tab is still returned, so the other settings
    // can be used.
    try {
        m_tree.load();
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error InitTreeCatloges - ") + QString::fromLocal8Bit(e.what()),
                             vx::ui::vbOKOnly, adminTitle());
    }
    return tab;
}

// The order is fixed: catalogue, offers, glazing, store. databaseProblem and CommLoadDef_Click use
// the same index for kSharedDatabases, so the two lists must change together.
QStringList ConvModel::databasePaths() const
{
    const auto& st = m_ctx.state;
    return {st.CatalogDbPath, st.OffersDbPath, st.GlazingDbPath, st.StoreDbPath};
}

// Says why a database cannot be used, or returns an empty text when it can. The checks go from
// cheap to costly: path given, file there, then the marker inside the file.
QString ConvModel::databaseProblem(int kind) const
{
    // value() gives an empty text for a kind outside 0 to 3, so such a kind ends as "not
    // configured" before kSharedDatabases is indexed below.
    const QString path = databasePaths().value(kind).trimmed();
    if (path.isEmpty())
        return QStringLiteral("not configured");
    const QString file = QDir::fromNativeSeparators(path);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("missing");
    const QString found = vx::database::databaseMarkerKind(file);
    // An empty marker means that the file was not recognised at all; another marker means a
    // database of this system entered in the wrong place.
    if (found != QLatin1String(vx::database::kSharedDatabases[kind].kind))
        return found.isEmpty() ? QStringLiteral("no database of this system") : QStringLiteral("a database of another kind");
    return QString();
}

// Checks the typed values before OK stores anything and stops at the first bad one. The name of
// its control stays in m_refused, which is emptied at each new check. Nothing is written here, as
// the message promises.
bool ConvModel::checkValues()
{
    m_refused.clear();
    auto refuse = [&](const QString& what, const QString& v, const QString& need, const char* control) {
        m_refused = QString::fromLatin1(control);
        m_ctx.dialogs.msgBox(QStringLiteral("%1: \"%2\" is not %3. Nothing was saved.").arg(what, v, need),
                             vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
        return false;
    };
    // This loop must come first. The car cells and the four document counts are Whole settings of
    // the table, so once it has passed, the values taken from wholeNumber without a test further
    // down do exist.
    for (const ConvSetting& s : convSettings())
        if (s.form == SettingForm::Whole && !wholeNumber(value(QString::fromLatin1(s.control))))
            return refuse(QString::fromLatin1(s.key), value(QString::fromLatin1(s.control)), QStringLiteral("a whole number"),
                          s.control);
    // The production carts are numbered by dividing by it: the workstation
    // would put 20 in place of a count it cannot hold.
    if (const long long cells = *wholeNumber(value(QStringLiteral("TextCarCells"))); cells < 1 || cells > 32767)
        return refuse(QStringLiteral("CarCells"), value(QStringLiteral("TextCarCells")),
                      QStringLiteral("a whole number from 1 to 32767"), "TextCarCells");
    // Each pair must satisfy 1 <= minimum <= maximum, which also keeps the maximum at 1 or more. A
    // minimum of 60 with a maximum of 50 is refused and the message names the 50; equal counts
    // pass.
    for (const auto& [minKey, maxKey] : {std::pair{"Min_Store_Docs", "Max_Store_Docs"}, std::pair{"Min_Offer_docs", "Max_Offer_docs"}}) {
        const long long lo = *wholeNumber(value(QString::fromLatin1(minKey)));
        const long long hi = *wholeNumber(value(QString::fromLatin1(maxKey)));
        if (lo < 1)
            return refuse(QStringLiteral("Minimum count"), value(QString::fromLatin1(minKey)), QStringLiteral("1 or more"),
                          minKey);
        if (lo > hi)
            return refuse(QStringLiteral("Minimum count"), value(QString::fromLatin1(minKey)),
                          QStringLiteral("at most the maximum count %1").arg(hi), minKey);
    }
    return true;
}

// The stamp has 14 digits down to the second, so backups sort by name in the order they were made.
// A second OK within the same second gets the same name.
QString ConvModel::backupFileName(const QString& utilFolder, const QDateTime& when)
{
    return QDir(utilFolder).filePath(QStringLiteral("daviz11_") + when.toString(QStringLiteral("yyyyMMddHHmmss"))
                                     + QStringLiteral(".reg"));
}

namespace {

// The registry editor's own form for its version 5.00 files.
QByteArray regFileBytes(const QString& text)
{
    // UTF-16 after a byte-order mark: every character is read back. (A file
    // without the mark, as older backups are, it reads in the 8-bit code page.)
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return utf16.encode(text);
}

}  // namespace

// Builds the text of a registry file that puts the Config section back: the version line, an empty
// line, the key in brackets and one entry for each setting. The parts depend on this order, since
// entries belong to the bracketed key above them. The Status section, where the window's settings
// are kept, is not part of it.
QString ConvModel::Config_Backup_Reg(const QList<QPair<QString, QString>>& config)
{
    QString reg = QStringLiteral("Windows Registry Editor Version 5.00") + kCrLf + kCrLf
                  + QStringLiteral("[HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\Vexlan2k\\Config]")
                  + kCrLf;
    for (const auto& [key, value] : config)
        reg += vx::common::settingsRegEntry(key, value);
    // The empty line that closes the block of entries. Without settings the file still holds the
    // header and the key.
    reg += kCrLf;
    return reg;
}

// Stores the window and returns true only when every step worked, the backup file included. The
// order is check, seal, rights, configurations, settings, archive folder, paths, backup. There is
// no rollback: if a later step fails, what earlier steps stored stays stored, the user is told,
// and the window can try again.
bool ConvModel::Command_OK_Click()
{
    if (!checkValues())
        return false;
    vx::common::ProgramState& st = m_ctx.state;
    vx::common::UserSettings& settings = m_ctx.settings;
    // Sealed before anything is stored: a key that cannot be read fails OK
    // with nothing of the window half written.
    QHash<QString, QString> sealed;
    try {
        const vx::settings::SettingsSecret secret(vx::settings::SettingsSecret::keyFileFor(settings.store()));
        // Only the protected settings are sealed here, each under its key, to be looked up in the
        // loop that stores.
        for (const ConvSetting& s : convSettings())
            if (s.form == SettingForm::Protected)
                sealed.insert(QString::fromLatin1(s.key), secret.protect(value(QString::fromLatin1(s.control))));
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QString::fromLocal8Bit(e.what()), vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    try {
        // The rights have their own try block so that the message names this step. They are
        // written before the configurations, and stay written if m_tree.save() then fails.
        SaveTreeOption();
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error SaveTreeOption - ") + QString::fromLocal8Bit(e.what()),
                             vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    // The configurations next: the path settings follow the default one. A
    // failed write has been said; the window keeps its edits.
    if (!m_tree.save())
        return false;
    try {
        for (const ConvSetting& s : convSettings()) {
            const QString key = QString::fromLatin1(s.key);
            const QString v = value(QString::fromLatin1(s.control));
            switch (s.form) {
            case SettingForm::Whole:
                // checkValues has accepted each Whole value, so the number exists. Writing it back
                // from the number drops blanks and leading zeros: " 050 " is stored as "50".
                settings.SaveStatusSetting(key, QString::number(*wholeNumber(v)));
                break;
            case SettingForm::Protected:
                // Stores the text sealed above, not the one in the window; the default branch
                // below would store it readable.
                settings.SaveStatusSetting(key, sealed.value(key));
                break;
            default:
                settings.SaveStatusSetting(key, v);
                break;
            }
        }
        // The language is taken from the program state rather than from m_values, as it has no row
        // in convSettings.
        settings.SaveStatusSetting(QStringLiteral("Lang"), int(st.LangIndex));
        const int office = value(QStringLiteral("OfficeSel")).toInt();
        st.CurOfficeKind = int16_t(office == 2 ? 0 : office);
        st.FontName = value(QStringLiteral("Text6"));

        // The archive folder: an existing one as typed, else the default, made.
        const QString typed = value(QStringLiteral("Archive_Path"));
        // The loop above has already stored the typed path; an empty or missing folder is now
        // replaced by the default one.
        if (typed.isEmpty() || !QFileInfo::exists(QDir::fromNativeSeparators(typed))) {
            const QString def = programPath(QStringLiteral("Archive"));
            // mkpath also makes missing parent folders. If it fails, the exception ends OK with a
            // message before the default path is stored.
            if (!QFileInfo(def).isDir() && !QDir().mkpath(QDir::fromNativeSeparators(def)))
                throw std::runtime_error(QStringLiteral("The folder %1 cannot be created").arg(def).toStdString());
            settings.SaveStatusSetting(QStringLiteral("Archive Path"), def);
            // The window is brought in line with the store, otherwise it would go on showing the
            // folder that was replaced.
            m_values.insert(QStringLiteral("Archive_Path"), def);
        }

        // Has to follow m_tree.save(), which may have changed the database paths in the settings.
        Command_OK_paths();

        const QString file = backupFileName(st.utilFolder(), st.now());
        QString error;
        // Without a Config section the table is empty and the backup holds only its header.
        const auto config = settings.GetConfigSettings().value_or(vx::common::SettingsTable());
        if (!vx::files::writeFileAtomically(file, regFileBytes(Config_Backup_Reg(config)), &error))
            throw std::runtime_error(error.toStdString());
        return true;
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QString::fromLocal8Bit(e.what()), vx::ui::vbOKOnly, adminTitle());
    }
    return false;
}

// Brings the four paths of the program state up to the settings just stored. Keys and defaults are
// the same as in Form_Load and have to stay so, or OK would change a path that nobody edited.
void ConvModel::Command_OK_paths()
{
    vx::common::ProgramState& st = m_ctx.state;
    st.CatalogDbPath = status(QString::fromLatin1(vx::database::kCatalogDbKey), QString()).toString();
    st.OffersDbPath = status(QString::fromLatin1(vx::database::kOffersDbKey), QString()).toString();
    st.GlazingDbPath = status(QString::fromLatin1(vx::database::kGlazingDbKey), programPath(QStringLiteral("Mdb/Glasses.mdb"))).toString();
    st.StoreDbPath = status(QString::fromLatin1(vx::database::kStoreDbKey), programPath(QStringLiteral("Mdb/Stock.mdb"))).toString();
}

// Empties the Status section and writes back the few values that are to stay. It returns true only
// when the reset was done and the end of the program has been requested.
bool ConvModel::CommLoadDef_Click()
{
    if (m_ctx.dialogs.msgBox(QStringLiteral("Load the default settings?\r\nEvery setting of this user returns to its "
                                            "default, the rights and options included; the program folder, the "
                                            "currency and the four database paths stay. The program ends afterwards."),
                             vx::ui::vbYesNo + vx::ui::vbQuestion, adminTitle())
        != vx::ui::vbYes)
        return false;
    vx::common::ProgramState& st = m_ctx.state;
    try {
        const QString folder = QDir::toNativeSeparators(st.ProgramFolder);
        // The paths come from the program state, so they are at hand after the section is deleted.
        const QStringList paths = databasePaths();
        // Deleting must come before the saves below, since they write into the same section.
        m_ctx.settings.store().deleteSetting(QString::fromLatin1(vx::settings::kAppName), QStringLiteral("Status"));
        m_ctx.settings.SaveStatusSetting(QStringLiteral("App path2017"), folder);
        m_ctx.settings.SaveStatusSetting(QStringLiteral("MdbPath"), folder);
        m_ctx.settings.SaveStatusSetting(QStringLiteral("Currency"), value(QStringLiteral("DBCombo1")));
        // The index pairs each key with its path by the common order of kSharedDatabases and
        // databasePaths.
        for (int k = 0; k < 4; ++k)
            m_ctx.settings.SaveStatusSetting(QString::fromLatin1(vx::database::kSharedDatabases[k].key), paths.value(k));
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error CommLoadDef_Click - ") + QString::fromLocal8Bit(e.what()),
                             vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    // m_values still holds the settings from before the reset. If the window stayed, a later OK
    // would write them all back.
    endWithoutClose();
    return true;
}

// Imports the settings of another installation from the database the user picks. Cancelling the
// dialog, answering No and a failed import all return false; only a finished import shows "OK".
bool ConvModel::CommLoadSeting_Click()
{
    const QString path = m_ctx.dialogs.openFileName(text(72), QString(), QStringLiteral("Databases (*.mdb);;All files (*)"));
    if (path.isEmpty())
        return false;
    // The rows of this installation are overwritten: the user confirms it.
    if (m_ctx.dialogs.msgBox(text(kAskImportMainSettings), vx::ui::vbYesNo + vx::ui::vbQuestion, adminTitle()) !=
        vx::ui::vbYes)
        return false;
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    services.title = adminTitle();
    // A failure has been shown by the import; "OK" would contradict it.
    if (!vx::database::LoadSettingsFromMain(m_ctx.state.WorkDbPath, path, services))
        return false;
    m_ctx.dialogs.msgBox(QStringLiteral("OK"), vx::ui::vbOKOnly, adminTitle());
    return true;
}

// Runs one of the four emptying commands on the store database, chosen by the name of its button.
// An unknown name returns false without a question.
bool ConvModel::storeCommand(const QString& name)
{
    struct StoreCommand {
        const char* name;
        int question;
        const char* first;
        const char* second;
    };
    // Each row gives the button, the number of the question and the two statements. Del_Nomen
    // removes the items, while Null_Nomen keeps them and sets col_all to 0; both empty razb_col.
    // The other two empty a header table and its list table.
    static const StoreCommand commands[] = {
        {"Del_Nomen", 75, "DELETE FROM nomen", "DELETE FROM razb_col"},
        {"Null_Nomen", 78, "UPDATE nomen SET col_all = 0", "DELETE FROM razb_col"},
        {"Null_In_Doc", 77, "DELETE FROM doc_in_h", "DELETE FROM doc_in_list"},
        {"Null_Out_Doc", 79, "DELETE FROM doc_out_h", "DELETE FROM doc_out_list"},
    };
    const StoreCommand* c = nullptr;
    for (const StoreCommand& x : commands)
        if (name == QLatin1String(x.name))
            c = &x;
    if (!c)
        return false;
    // No is the default: Enter alone empties nothing.
    if (m_ctx.dialogs.msgBox(text(c->question), vx::ui::vbYesNo + vx::ui::vbCritical + vx::ui::vbDefaultButton2, adminTitle())
        != vx::ui::vbYes)
        return false;
    const QString path = QDir::fromNativeSeparators(m_ctx.state.StoreDbPath.trimmed());
    try {
        // The marker is checked before the file is opened for writing, because the path comes from
        // the settings and the statements must not run on a database of another kind.
        if (vx::database::databaseMarkerKind(path) != QLatin1String("store"))
            throw vx::db::DbError(vx::db::DbError::Kind::NotADatabase,
                                  QStringLiteral("%1 is no store database").arg(QDir::toNativeSeparators(path)));
        auto db = vx::db::Database::open(path);
        // Both statements or neither: headers never lose their lines alone.
        auto tx = db->transaction();
        db->execute(QString::fromLatin1(c->first));
        db->execute(QString::fromLatin1(c->second));
        // Only this line makes the deletions last. An exception in either statement skips it, and
        // the message "Nothing was changed" rests on that.
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        QString why = QString::fromLocal8Bit(e.what());
        // A DbError carries its message as a QString, which spares the conversion from the 8-bit
        // text of what().
        if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
            why = db->message();
        m_ctx.dialogs.msgBox(QStringLiteral("Error %1_Click - %2. Nothing was changed.").arg(name, why), vx::ui::vbOKOnly,
                             adminTitle());
    }
    return false;
}

// Writes the language table to a workbook in the Reports folder and returns what
// leaveWorkbookForUser reports. An empty text means that the table has no rows, which is not
// announced, or that the export failed, which is.
QString ConvModel::LangExport_Click()
{
    vx::common::ProgramState& st = m_ctx.state;
    try {
        if (!st.LangDb)
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("the language database is not open"));
        if (st.LangDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Languages")).toLongLong() == 0)
            return QString();
        const vx::office::Workbook book = languagesWorkbook(*st.LangDb);
        vx::office::ResultPlace place;
        place.reportsFolder = QDir(st.ProgramFolder).filePath(QStringLiteral("Reports"));
        place.opener = opener;
        // The desktop is asked to open the workbook only when an opener has been set; without one
        // the file is just left in the folder.
        place.openWithDesktop = opener != nullptr;
        // LibreOffice (2) and OpenOffice (0) get their own format.
        const int office = value(QStringLiteral("OfficeSel")).toInt();
        // The choice in the window counts here, even before OK has stored it. Position 1, MS
        // Office, gives .xlsx.
        const QString ext = office == 0 || office == 2 ? QStringLiteral(".ods") : QStringLiteral(".xlsx");
        return vx::office::leaveWorkbookForUser(book, place, QStringLiteral("Languages"), ext);
    } catch (const std::exception& e) {
        QString why = QString::fromLocal8Bit(e.what());
        if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
            why = db->message();
        m_ctx.dialogs.msgBox(QStringLiteral("Error LangExport_Click - ") + why, vx::ui::vbOKOnly, adminTitle());
    }
    return QString();
}

// Reads a workbook back into the language table. It is loaded and checked in full before the table
// is touched, so a faulty one is turned down with nothing changed. After the import the texts and
// languages in memory are renewed.
bool ConvModel::LangImport_Click()
{
    vx::common::ProgramState& st = m_ctx.state;
    // The dialog starts where the languages export leaves its workbook.
    const QString path = m_ctx.dialogs.openFileName(QStringLiteral("Languages Import"),
                                                    QDir(st.ProgramFolder).filePath(QStringLiteral("Reports")),
                                                    QStringLiteral("Workbooks (*.xlsx *.ods *.csv *.xls);;All files (*)"));
    if (path.isEmpty())
        return false;
    try {
        if (!st.LangDb)
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("the language database is not open"));
        const vx::office::Workbook book = vx::office::loadWorkbook(path);
        const QString fault = checkLanguagesWorkbook(book);
        if (!fault.isEmpty()) {
            m_ctx.dialogs.msgBox(fault + QStringLiteral(" Nothing was changed."), vx::ui::vbOKOnly, adminTitle());
            return false;
        }
        importLanguagesWorkbook(*st.LangDb, book);
    } catch (const std::exception& e) {
        QString why = QString::fromLocal8Bit(e.what());
        if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
            why = db->message();
        m_ctx.dialogs.msgBox(QStringLiteral("Error LangImport_Click - ") + why, vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    // Stands outside the try block because the import is already done: a problem with the new
    // table must not be reported as a failed import.
    followLanguageTable();
    return true;
}

// Renews what was taken from the language table after an import. The callers have made sure that
// the language database is open.
void ConvModel::followLanguageTable()
{
    vx::common::ProgramState& st = m_ctx.state;
    // The texts and the language list follow the new table.
    try {
        // The new texts are built in full before they replace the old ones, so if reading fails,
        // the old texts and the old language list both stay.
        st.LangTexts = std::make_shared<vx::common::LanguageTexts>(*st.LangDb);
        m_languages = languageColumns(*st.LangDb);
    } catch (...) {
    }
    // The stored language is read again, since the new table may have fewer columns. With three
    // columns the indexes run from 0 to 2, so a stored "3" falls back to language 0. The setting
    // keeps its value until OK stores the index from the state.
    const QString text = status(QStringLiteral("Lang"), 1).toString();
    const int stored = roundedNumber(text).value_or(-1);
    if (stored < 0 || stored >= m_languages.size()) {
        m_ctx.dialogs.msgBox(QStringLiteral("The stored language %1 has no column in the new table; language 0 is used.")
                                 .arg(text),
                             vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
        st.LangIndex = 0;
    } else {
        st.LangIndex = int16_t(stored);
    }
}

// Turns the outcome of the password change into a message and returns true only for a change that
// was made. The three wrong outcomes keep their own texts so that the user knows which entry to
// correct.
bool ConvModel::Command1_Click(const QString& oldEntry, const QString& newEntry, const QString& newAgain)
{
    QString error;
    // get() passes a null pointer when the work database could not be opened.
    switch (changeAdminPassword(m_ctx.state.WorkDb.get(), m_password, oldEntry, newEntry, newAgain, &error)) {
    case PasswordChange::Changed:
        return true;
    case PasswordChange::NewDiffer:
        m_ctx.dialogs.msgBox(text(93), vx::ui::vbOKOnly, adminTitle());
        break;
    case PasswordChange::OldWrong:
        m_ctx.dialogs.msgBox(text(92), vx::ui::vbOKOnly, adminTitle());
        break;
    case PasswordChange::Failed:
        m_ctx.dialogs.msgBox(error, vx::ui::vbOKOnly, adminTitle());
        break;
    }
    return false;
}

// Releases the databases and decides whether the workstation program starts. The result says
// whether it was started, so false covers both no need and a failed start.
bool ConvModel::Form_Unload()
{
    // A second call ends here; without this the program could be started twice.
    if (m_closed)
        return false;
    m_closed = true;
    vx::common::ProgramState& st = m_ctx.state;
    auto tolerant = [](auto&& fn) {
        try {
            fn();
        } catch (...) {
        }
    };
    tolerant([&] {
        // The recordset and the texts go first, then the databases they were read from, so that
        // nothing is left that refers to a closed database.
        st.OptionsRs.reset();
        st.LangTexts.reset();
        st.WorkDb.reset();
        st.LangDb.reset();
        st.ConfigDb.reset();
    });
    tolerant([&] {
        // The paths are read once more from the settings, this time without the blanks around
        // them, so edits in the window that were never stored do not count.
        st.CatalogDbPath = status(QString::fromLatin1(vx::database::kCatalogDbKey), QString()).toString().trimmed();
        st.OffersDbPath = status(QString::fromLatin1(vx::database::kOffersDbKey), QString()).toString().trimmed();
        st.GlazingDbPath = status(QString::fromLatin1(vx::database::kGlazingDbKey), programPath(QStringLiteral("Mdb/Glasses.mdb"))).toString().trimmed();
        st.StoreDbPath = status(QString::fromLatin1(vx::database::kStoreDbKey), programPath(QStringLiteral("Mdb/Stock.mdb"))).toString().trimmed();
    });
    int started = 0;
    // A value that cannot be read leaves 0, which counts as not started.
    tolerant([&] { started = int(vx::common::ValNum(status(QStringLiteral("Program started"), 0))); });
    bool restart = started == 1;
    // The same mark on the command line makes Form_Load open on the database tab.
    if (!restart && commandText(m_ctx.commandLine).contains(QLatin1String(" 10 "))) {
        // The workstation refused to start for its databases: it comes back
        // once they can be used, else the user hears what is left to do.
        QStringList missing;
        tolerant([&] { missing = vx::database::unconfiguredDatabases(m_ctx.settings.store()); });
        if (missing.isEmpty()) {
            restart = true;
        } else {
            m_ctx.dialogs.msgBox(QStringLiteral("The databases still need configuring: %1.\r\n"
                                                "Vexlan2017 starts once each of them names a database of its kind.")
                                     .arg(missing.join(QStringLiteral(", "))),
                                 vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
        }
    }
    if (!restart)
        return false;
    QString error;
    bool ok = false;
    // An exception while starting leaves ok false, so closing the window is never broken off by
    // it.
    tolerant([&] { ok = m_ctx.system.startProgram(m_ctx.system.workstationProgramPath(), {QStringLiteral("1")}, &error); });
    return ok;
}

namespace {

// For a DbError its own message is taken, otherwise the text of what() read as UTF-8.
QString failureText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const vx::db::DbError*>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}

}  // namespace

// Writes the structure of a database to a workbook and returns what leaveWorkbookForUser reports.
// Reading and saving have separate try blocks, so a database that fails halfway still yields a
// workbook with the part that was read, after the message.
QString ConvModel::ExportDBStructura_Click(const QString& path)
{
    vx::office::Workbook book;
    vx::office::Sheet& sheet = book.appendSheet(QStringLiteral("Structure"));
    try {
        // Opened read-only, as the export only looks at the structure.
        auto db = vx::db::Database::open(QDir::fromNativeSeparators(path), vx::db::Database::OpenMode::ReadOnly);
        writeDatabaseStructure(*db, sheet);
    } catch (const std::exception& e) {
        // The lines written so far are still left for the user.
        m_ctx.dialogs.msgBox(failureText(e), vx::ui::vbOKOnly, adminTitle());
    }
    try {
        vx::office::ResultPlace place;
        place.reportsFolder = QDir(m_ctx.state.ProgramFolder).filePath(QStringLiteral("Reports"));
        place.opener = opener;
        place.openWithDesktop = opener != nullptr;
        const int office = value(QStringLiteral("OfficeSel")).toInt();
        const QString ext = office == 0 || office == 2 ? QStringLiteral(".ods") : QStringLiteral(".xlsx");
        return vx::office::leaveWorkbookForUser(book, place, QStringLiteral("Structure"), ext);
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error ExportDBStructura_Click - ") + failureText(e), vx::ui::vbOKOnly, adminTitle());
    }
    return QString();
}

// Asks for a database and exports its structure. A cancelled dialog and a name that is no existing
// file end without a message.
QString ConvModel::Command8_Click()
{
    const QString path = m_ctx.dialogs.openFileName(text(143), QStringLiteral("*.mdb"),
                                                    QStringLiteral("Databases (*.mdb);;All files (*)"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    return ExportDBStructura_Click(path);
}

// Reads the language columns of an older database that the user picks, for ImportOldLangCo_Click
// to copy from. It returns true whenever the file could be read, even if its table had no rows.
bool ConvModel::Command6_Click()
{
    const QString path = m_ctx.dialogs.openFileName(text(143), QStringLiteral("*.mdb"),
                                                    QStringLiteral("Databases (*.mdb);;All files (*)"));
    if (path.isEmpty())
        return false;
    // The language database in use is turned down, since it would be source and target of the copy
    // at once.
    if (path == m_ctx.state.LangDbPath) {
        m_ctx.dialogs.msgBox(text(145), vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    try {
        const QStringList names = oldLanguageColumns(QDir::fromNativeSeparators(path));
        // A table without rows leaves the list as it was.
        if (!names.isEmpty()) {
            // Names and path change together, because ImportOldLangCo_Click looks for these
            // columns in exactly this file.
            m_oldLanguages = names;
            m_oldLanguagesPath = path;
        }
        return true;
    } catch (const std::exception&) {
        m_ctx.dialogs.msgBox(text(144), vx::ui::vbOKOnly, adminTitle());
    }
    return false;
}

// Copies one language from an older database into the open one. A failure is reported here, so the
// caller only has to count successes.
bool ConvModel::ImportLangOldMAIN(const QString& sourcePath, const QString& language)
{
    vx::common::ProgramState& st = m_ctx.state;
    try {
        if (!st.LangDb)
            throw vx::db::DbError(vx::db::DbError::Kind::Io, QStringLiteral("the language database is not open"));
        copyOldLanguage(*st.LangDb, QDir::fromNativeSeparators(sourcePath), language);
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error - ImportLangOldMAIN - ") + failureText(e) + QStringLiteral(" Nothing was changed."),
                             vx::ui::vbOKOnly, adminTitle());
        return false;
    }
    // Runs after each language copied, so texts and list are up to date even if a later language
    // fails.
    followLanguageTable();
    return true;
}

int ConvModel::ImportOldLangCo_Click(const QStringList& selected)
{
    int copied = 0;
    // The loop follows the list read by Command6_Click, not the selection: selected names that are
    // not in the list are ignored, a name selected twice is copied once, and a language that fails
    // does not stop those after it.
    for (const QString& language : std::as_const(m_oldLanguages))
        if (selected.contains(language) && ImportLangOldMAIN(m_oldLanguagesPath, language))
            ++copied;
    return copied;
}

// Fills the store database from the catalogue after a question. Both files and their kinds of
// access are settled before fillStoreFromCatalogue runs, and an exception from it ends in the
// message below instead of the closing one.
bool ConvModel::Fill_From_Vexlan_Click()
{
    if (m_ctx.dialogs.msgBox(text(80), vx::ui::vbYesNo, QStringLiteral("Ostrel 2017")) != vx::ui::vbYes)
        return false;
    vx::common::ProgramState& st = m_ctx.state;
    try {
        const QString storePath = QDir::fromNativeSeparators(st.StoreDbPath.trimmed());
        // The store is the database written to, so its marker is checked first; the catalogue is
        // only read.
        if (vx::database::databaseMarkerKind(storePath) != QLatin1String("store"))
            throw vx::db::DbError(vx::db::DbError::Kind::NotADatabase,
                                  QStringLiteral("%1 is no store database").arg(QDir::toNativeSeparators(storePath)));
        auto catalogue = vx::db::Database::open(QDir::fromNativeSeparators(st.CatalogDbPath.trimmed()),
                                                vx::db::Database::OpenMode::ReadOnly);
        auto store = vx::db::Database::open(storePath);
        // A bar size that is no number is refused, naming the setting: it
        // would give the items a length of 0.
        auto size = [this](const QString& key, const QString& def) {
            const QString text = status(key, def).toString();
            // Either separator is accepted: "6000,5" is read as 6000.5, while "6 m" is refused.
            const std::optional<double> v = decimalNumber(text);
            if (!v)
                throw std::invalid_argument(QStringLiteral("The setting \"%1\" holds \"%2\", which is no number.")
                                                .arg(key, text)
                                                .toStdString());
            return *v;
        };
        StoreFillSizes sizes;
        // The sizes are handed over as functions, so a setting is read only when its size is asked
        // for, and a bad one throws from inside the fill. Each function holds its own copy of
        // size, which in turn holds this, so they must not be kept beyond the model.
        sizes.minSize = [size] { return size(QStringLiteral("Optima min stick"), QStringLiteral("300")); };
        sizes.maxSize = [size] { return size(QStringLiteral("Optima len stick"), QStringLiteral("6000")); };
        fillStoreFromCatalogue(*catalogue, *store, sizes);
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error Fill_From_Vexlan_Click - ") + failureText(e) + QStringLiteral(" Nothing was changed."),
                             vx::ui::vbOKOnly, QStringLiteral("Ostrel 2017"));
        return false;
    }
    m_ctx.dialogs.msgBox(text(181), vx::ui::vbOKOnly, QStringLiteral("Ostrel 2017"));
    return true;
}

// Clears the offer ids in one offers database. A path that is empty or leads to no file returns
// false without a message.
bool ConvModel::ClrOiD(const QString& path)
{
    const QString file = QDir::fromNativeSeparators(path.trimmed());
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    services.title = adminTitle();
    vx::common::ProgramState* st = &m_ctx.state;
    services.now = [st] { return st->now(); };
    // An older offers database is refused there and left as it is.
    if (vx::database::TestDatabases(file, false, false, services) != QLatin1String("offers"))
        return false;
    try {
        auto db = vx::db::Database::open(file);
        clearOfferIds(*db);
        return true;
    } catch (const std::exception& e) {
        m_ctx.dialogs.msgBox(QStringLiteral("Error - ClrOiD - ") + failureText(e) + QStringLiteral(" Nothing was changed."),
                             vx::ui::vbOKOnly, adminTitle());
    }
    return false;
}

bool ConvModel::MastAdmClr_Click(const QString& nodeText)
{
    // The text of a tree node has the form name=path. A node without "=" carries no path and is
    // passed over.
    const qsizetype eq = nodeText.indexOf(u'=');
    if (nodeText.isEmpty() || eq < 0)
        return false;
    // Takes what lies between the first and the second "=": "Offers=C:\Data\Offers.mdb" gives
    // C:\Data\Offers.mdb, and "a=b=c" gives b.
    const QString path = nodeText.mid(eq + 1).section(u'=', 0, 0).trimmed();
    if (path.isEmpty())
        return false;
    return ClrOiD(path);
}

// Replaces this instance by a newly started administration program. The new one is started first,
// and this one ends only when that worked.
bool ConvModel::Command16_Click()
{
    const QString program = m_ctx.system.adminProgramPath();
    QString error;
    bool started = false;
    try {
        started = m_ctx.system.startProgram(program, {QStringLiteral("10"), QStringLiteral("2")}, &error);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!started) {
        // This instance stays: ending it would leave the user with nothing.
        if (error.isEmpty())
            error = QStringLiteral("%1 could not be started.").arg(QDir::toNativeSeparators(program));
        m_ctx.dialogs.msgBox(error + QStringLiteral("\r\nThe administration program stays open. Make sure %1 is in the "
                                                    "folder of the programs, then try again.")
                                         .arg(QDir::toNativeSeparators(program)),
                             vx::ui::vbOKOnly + vx::ui::vbExclamation, adminTitle());
        return false;
    }
    endWithoutClose();
    return true;
}

// Runs the folder check of convDir with the dialogs, title and clock of this window and returns
// the number of files checked.
int ConvModel::Command18_Click(const QString& folder)
{
    vx::database::UpgradeServices services;
    services.dialogs = &m_ctx.dialogs;
    services.title = adminTitle();
    vx::common::ProgramState* st = &m_ctx.state;
    services.now = [st] { return st->now(); };
    return convDir(folder, services);
}

// Bundles what the version test needs from this model. The result holds pointers to the dialogs
// and the program state, so it must not outlive them.
VersionTestServices ConvModel::versionTestServices() const
{
    VersionTestServices s;
    s.dialogs = &m_ctx.dialogs;
    s.programFolder = m_ctx.state.ProgramFolder;
    const vx::common::ProgramState* st = &m_ctx.state;
    // These texts belong to another form than the "Conv" texts that text() looks up.
    s.text = [st](int number) { return vx::common::LangText(*st, QStringLiteral("Convert_VarFunction"), number); };
    s.now = [st] { return st->now(); };
    s.programVersion = QStringLiteral(VX_PROGRAM_VERSION);
    return s;
}

namespace {

// path itself when it is a folder, else its nearest parent folder that
// exists; fallback for an empty or relative path.
QString nearestFolder(const QString& path, const QString& fallback)
{
    const QString p = QDir::cleanPath(QDir::fromNativeSeparators(path.trimmed()));
    // A relative path would be looked up from the current directory, which has nothing to do with
    // the setting, so the fallback is used.
    if (p.isEmpty() || QDir::isRelativePath(p))
        return fallback;
    QFileInfo f(p);
    // Climbs one level at a time: if only C:/Data exists, C:/Data/Old/New ends at C:/Data.
    while (!f.isDir()) {
        const QString parent = f.path();
        // A root is its own parent. If even the root is no folder, as with a drive that is not
        // there, the climb would never end without this test.
        if (parent == f.filePath())
            return fallback;
        f = QFileInfo(parent);
    }
    return f.absoluteFilePath();
}

}  // namespace

QString ConvModel::folderField(const QString& button)
{
    // Pairs each folder button with the control it fills. folderButton turns down a name not
    // listed here, so a new button needs a row.
    static const QHash<QString, QString> fields = {
        {QStringLiteral("CentMachineFolderCommand"), QStringLiteral("CentMachineFolder")},
        {QStringLiteral("Command10"), QStringLiteral("Optimizations")},
        {QStringLiteral("Command11Ar"), QStringLiteral("Archive_Path")},
        {QStringLiteral("Command17"), QStringLiteral("ExportAutoLineDir")},
        {QStringLiteral("Command19"), QStringLiteral("txtFTPLocalPath")},
    };
    return fields.value(button);
}

bool ConvModel::folderButton(const QString& button)
{
    const QString field = folderField(button);
    if (field.isEmpty())
        return false;
    // The dialog opens on the folder the field names (the one the setting
    // writes to), or the nearest folder of it that exists.
    const QString chosen = m_ctx.dialogs.browseFolder(QStringLiteral("Select a Folder"),
                                                      nearestFolder(value(field), m_ctx.state.ProgramFolder));
    if (chosen.isEmpty())
        return false;
    // Only the value in the window changes; the setting is stored by OK.
    m_values.insert(field, QDir::toNativeSeparators(chosen));
    return true;
}

// Chooses the viewer program. Unlike the folder buttons it stores the choice at once, since OK
// does not cover this setting.
bool ConvModel::Command11_Click()
{
    const QString chosen = m_ctx.dialogs.openFileName(QString(), QString(), QString());
    if (chosen.isEmpty())
        return false;
    m_values.insert(QStringLiteral("Text16"), QDir::toNativeSeparators(chosen));
    m_ctx.settings.SaveStatusSetting(QStringLiteral("DXF_Viewer"), m_values.value(QStringLiteral("Text16")));
    return true;
}

// Chooses the program font. The program state takes it at once, while the setting waits for OK.
bool ConvModel::Command4_Click()
{
    QString family = value(QStringLiteral("Text6"));
    double size = 0;
    // chooseFont may not be set, so it is tested before the call. It changes family in place; the
    // size it returns is not used here.
    if (!chooseFont || !chooseFont(family, size) || family.isEmpty())
        return false;
    m_values.insert(QStringLiteral("Text6"), family);
    m_ctx.state.FontName = family;
    return true;
}

bool ConvModel::Command14_Click()
{
    // Read with either decimal separator; a size edited into no number: the
    // label font cannot be changed.
    const std::optional<double> stored = decimalNumber(value(QStringLiteral("LabelPrFontSize")));
    if (!stored || !chooseFont)
        return false;
    double size = *stored;
    QString family = value(QStringLiteral("LabelPrFontName"));
    // Both variables go in with the present font and come back with the chosen one; a cancelled
    // choice leaves the values as they were.
    if (!chooseFont(family, size))
        return false;
    // A choice without a family keeps the old name and takes only the size.
    if (!family.isEmpty())
        m_values.insert(QStringLiteral("LabelPrFontName"), family);
    // The size is written in the user's own number format, so 10.5 may become "10,5". That is why
    // it is read above with either separator.
    m_values.insert(QStringLiteral("LabelPrFontSize"), QLocale().toString(size));
    return true;
}

QString ConvModel::labelFontCaption() const
{
    return value(QStringLiteral("LabelPrFontName")) + u' ' + value(QStringLiteral("LabelPrFontSize"));
}

// Says which parts of the machine tab belong to a machine: 1, 3 and 8 have the port frame, and of
// these only 1 and 8 have the extra checks.
ConvModel::MachineView ConvModel::machineView(int index)
{
    MachineView view;
    view.portFrame = index == 1 || index == 3 || index == 8;
    view.machineChecks = index == 1 || index == 8;
    return view;
}

ConvModel::MachineView ConvModel::CutMachines_Click(int index)
{
    const MachineView view = machineView(index);
    m_values.insert(QStringLiteral("CutMachines"), QString::number(index));
    // For a machine without a serial line PortString stays as it is, so that OK stores it again
    // and the text is not lost.
    if (!view.portFrame)
        return view;
    // The machine's own line settings replace a typed one.
    m_values.insert(QStringLiteral("PortString"), index == 3 ? QStringLiteral("9600,n,8,1") : QStringLiteral("9600,e,7,2"));
    return view;
}

// Lists the Status section and then the Config section, one setting to a line, with the values as
// they are stored and not as edited in the window.
QString ConvModel::settingsListing() const
{
    QString out;
    for (const char* section : {"Status", "Config"})
        for (const auto& [key, value] :
             m_ctx.settings.store().getAllSettings(QStringLiteral("Vexlan2k"), QString::fromLatin1(section)))
            out += key + QStringLiteral("=\t\t\t") + value + QStringLiteral("\r\n");
    return out;
}

// Tests a folder by doing what archiving needs: a small file of the program is copied into it and
// deleted again.
bool ConvModel::TestArchivePath(const QString& folder)
{
    const QString from = QDir(m_ctx.state.ProgramFolder).filePath(QStringLiteral("Util/Stock.tmp"));
    const QString test = QDir(QDir::fromNativeSeparators(folder)).filePath(QStringLiteral("test.tmp"));
    // A file left from an earlier test has to go first, because QFile::copy does not overwrite and
    // would fail in a good folder.
    QFile::remove(test);
    // The steps stop at the first that fails. A missing Stock.tmp in the Util folder therefore
    // gives the same message as a folder that cannot be written to.
    const bool ok = QFileInfo(from).isFile() && QFile::copy(from, test) && QFile::remove(test);
    if (!ok) {
        // If the copy worked but the deletion failed, this tries once more to leave nothing
        // behind.
        QFile::remove(test);
        m_ctx.dialogs.msgBox(QStringLiteral("Wrong Archive Path. "), vx::ui::vbOKOnly, adminTitle());
    }
    return ok;
}

// Sets the archive folder by way of a file picked inside it, since the dialog used here chooses
// files.
bool ConvModel::Arch_Rath_Com_Click()
{
    const QString chosen = m_ctx.dialogs.openFileName(QString(), programPath(QStringLiteral("Archive")) + QDir::separator(), QString());
    if (chosen.isEmpty())
        return false;
    const QString native = QDir::toNativeSeparators(chosen);
    // Cuts the file name off at the last separator: "D:\Store\a.zip" gives "D:\Store". A name
    // without a separator gives an empty folder, which OK replaces by the default one.
    const qsizetype cut = native.lastIndexOf(QDir::separator());
    m_values.insert(QStringLiteral("Archive_Path"), cut >= 0 ? native.left(cut) : QString());
    // The folder stays even when the test fails (it has said so).
    TestArchivePath(m_values.value(QStringLiteral("Archive_Path")));
    return true;
}

}  // namespace vx::admin
