#include "common/program_state.h"

#include "common/helpers.h"
#include "common/language_texts.h"
#include "common/user_settings.h"
#include "common/val_num.h"
#include "common/value_text.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/files/legacy_text_file.h"
#include "platform/vb/vb_number.h"

#include <QDir>
#include <QRandomGenerator>
#include <cmath>

namespace vx::common {

ProgramState::ProgramState() = default;

ProgramState::~ProgramState()
{
    // Cursors go before the databases they were opened on.
    OptionsRs.reset();
    ErrorLogRs.reset();
    WorkRs.reset();
    WorkRs2.reset();
    WorkRs3.reset();
    WorkRs4.reset();
    NomenRs.reset();
    SubstitutionRs.reset();
}

void ProgramState::setProgramFolder(const QString& folder)
{
    ProgramFolder = folder;
    const QDir dir(folder);
    WorkDbPath = dir.filePath(QStringLiteral("Zova2017.mdb"));
    LangDbPath = dir.filePath(QStringLiteral("Lang2017.mdb"));
    ConfigDbPath = dir.filePath(QStringLiteral("Config.mdb"));
}

QString ProgramState::utilFolder() const
{
    return QDir(ProgramFolder).filePath(QStringLiteral("Util"));
}

namespace {

// "Whole number": the value converted to an integer; a value that is not one
// keeps the default.
int16_t wholeNumber(const QVariant& v, int16_t def)
{
    std::optional<double> d;
    if (v.typeId() == QMetaType::QString)
        d = parseEitherNumber(v.toString());
    else if (!isNull(v))
        d = v.toDouble();
    if (!d)
        return def;
    try {
        return vx::vb::CInt(*d);
    } catch (const vx::vb::OverflowError&) {
        return def;
    }
}

// "Through ValNum": either decimal separator, rounded to an integer.
int16_t numberOf(const QVariant& v, int16_t def)
{
    try {
        return vx::vb::CInt(ValNum(v));
    } catch (const vx::vb::OverflowError&) {
        return def;
    }
}

}  // namespace

bool StoredSwitchOn(const QVariant& stored)
{
    try {
        const double v = ValNum(stored);
        if (!std::isfinite(v) || v == 0.0)
            return false;
        // Beyond a 16-bit whole number no program wrote it: it grants nothing.
        (void)vx::vb::CInt(v);
        return true;
    } catch (...) {
        // A value that cannot be read grants nothing.
        return false;
    }
}

QStringList ProgramState::readOptions(UserSettings& settings)
{
    // Every value read here that is a text but no number is named in the
    // result: it keeps its rule's value (a right grants nothing), and the
    // start-up logs it rather than going on without a word.
    QStringList unread;
    struct Reader {
        UserSettings& settings;
        QStringList& unread;
        QVariant GetStatusSetting(const QString& key, const QVariant& def) const
        {
            const QVariant v = settings.GetStatusSetting(key, def);
            if (isText(v) && !parseEitherNumber(v.toString()))
                unread << QStringLiteral("\"%1\" holds \"%2\", which is no number").arg(key, v.toString());
            return v;
        }
        QVariant text(const QString& key, const QVariant& def) const { return settings.GetStatusSetting(key, def); }
    } s{settings, unread};
    auto right = [&](const char* key) -> int16_t {
        return StoredSwitchOn(s.GetStatusSetting(QString::fromLatin1(key), 1)) ? 1 : 0;
    };
    Rights.AddCurrency = right("Add currency");
    Rights.ChangeCurrency = right("Change currency");
    Rights.AddStandard = right("Add standard");
    Rights.ChangeStandard = right("Change standard");
    Rights.AddDBase = right("Add DBase");
    Rights.ChangeDBase = right("Change DBase");
    Rights.AddScrapGroup = right("Add scrap group");
    Rights.ChangeScrapGroup = right("Change scrap group");
    Rights.AddFormula = right("Add formula");
    Rights.ChangeFormula = right("Change formula");
    Rights.AddNomen = right("Add Nomen");
    Rights.ChangeNomen = right("Change Nomen");
    Rights.DeleteStoreDocuments = right("Delete Store Documents");
    Rights.ChangeStoreDocuments = right("Change Store Documents");

    CurOfficeKind = wholeNumber(s.GetStatusSetting(QStringLiteral("OfficeSelect"), 1), 1);
    if (CurOfficeKind == 2)
        CurOfficeKind = 0;
    PaintAssembly = 1;
    Dims.DrawDimensions = wholeNumber(s.GetStatusSetting(QStringLiteral("Draw_Dimensions"), 1), 1);
    Dims.OfferDimensions = wholeNumber(s.GetStatusSetting(QStringLiteral("Offer_Dimensions"), 1), 1);
    Dims.SchemeDimensions = wholeNumber(s.GetStatusSetting(QStringLiteral("Scheme_Dimensions"), 1), 1);
    ChangeIdChoice = numberOf(s.GetStatusSetting(QStringLiteral("Change ID Combo"), 0), 0);
    {
        // Read as a Boolean: the words True and False count as well.
        const QVariant v = s.text(QStringLiteral("Show tooltips"), 1);
        const QString word = isText(v) ? trimBlanks(v.toString()) : QString();
        if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            ShowTooltips = true;
        else if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            ShowTooltips = false;
        else
            ShowTooltips = wholeNumber(s.GetStatusSetting(QStringLiteral("Show tooltips"), 1), 1) != 0;
    }
    ShowStdMessage = wholeNumber(s.GetStatusSetting(QStringLiteral("Show Standard Message"), 1), 1);
    StdAllComment = s.text(QStringLiteral("Standard All comment"), QString()).toString();
    LangIndex = wholeNumber(s.GetStatusSetting(QStringLiteral("Lang"), 0), 0);
    FontName = s.text(QStringLiteral("Font"), QStringLiteral("Zelmar")).toString();
    DrawPenWidth = numberOf(s.GetStatusSetting(QStringLiteral("Draw pen width"), 1), 1);
    if (DrawPenWidth < 1 || DrawPenWidth > 3)
        DrawPenWidth = 1;
    CurrencyText = s.text(QStringLiteral("Currency"), QString::fromLatin1(kDefaultCurrency)).toString();
    UseRawMaterials = vx::vb::Str(ValNum(s.GetStatusSetting(QStringLiteral("Use raw materials"), 0)));
    PaintGlazing = numberOf(s.GetStatusSetting(QStringLiteral("Paint Glazing"), 1), 1);
    AutoChangeHardwareFlag = numberOf(s.GetStatusSetting(QStringLiteral("AutoChangeHardware"), 0), 0);
    CarCells = numberOf(s.GetStatusSetting(QStringLiteral("CarCells"), 20), 20);
    if (CarCells < 1)
        CarCells = 20;  // the cart numbering divides by it: below 1 is refused
    AutomaticExportMode = numberOf(s.GetStatusSetting(QStringLiteral("AutomaticExport"), 0), 0);
    OptimMetalByProfiles = wholeNumber(s.GetStatusSetting(QStringLiteral("OptimMetalByProfiles"), 0), 0);
    {
        const QVariant v = s.GetStatusSetting(QStringLiteral("ShowMakeDates"), 0);
        const std::optional<double> d = v.typeId() == QMetaType::QString
            ? parseEitherNumber(v.toString()) : std::optional<double>(v.toDouble());
        try {
            ShowMakeDates = d ? vx::vb::CLng(*d) : 0;
        } catch (const vx::vb::OverflowError&) {
            ShowMakeDates = 0;
        }
    }
    {
        // Machine, saw and exchange files are written in this 8-bit code page;
        // a shop whose names need another (windows-1252 for "Müller") sets it.
        const QString page = s.text(QStringLiteral("LegacyCodePage"),
                                                QString::fromLatin1(vx::files::kDefaultLegacyCodePage)).toString().trimmed();
        LegacyCodePage = page.isEmpty() ? QString::fromLatin1(vx::files::kDefaultLegacyCodePage) : page;
    }
    ViewMode = 0;
    return unread;
}

QString makeCurAction(const QString& commandName)
{
    const double r = QRandomGenerator::global()->generateDouble();  // [0, 1)
    return commandName + QStringLiteral(" - ") + QString::number(std::lround(r * 999999));
}

}  // namespace vx::common
