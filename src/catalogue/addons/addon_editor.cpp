#include "catalogue/addons/addon_editor.h"

#include "common/helpers.h"
#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "platform/vb/vb_number.h"
#include "formula/formula.h"

#include <QRegularExpression>
#include <cmath>

namespace vx::catalogue {

using vx::common::ValNum;
using vx::common::VarGet;

namespace {

// Addon_editor texts.
enum AddonText { kFormulaRefused = 1, kPriceRefused = 2, kTaxRefused = 3, kNameNotSupplied = 4, kNumberPriceRefused = 5 };
// Catalogue_editor texts.
enum EditorText { kNotANumber = 3 };

const QString kVariables = QStringLiteral("Variables");

AddonConfig makeConfig(AddonTable table)
{
    AddonConfig c;
    c.table = table;
    c.labour = QStringLiteral("TextLabour");
    c.mont = QStringLiteral("TextMont");
    c.profit = QStringLiteral("TextProfit");
    c.profitFormula = QStringLiteral("TextProfitFormula");
    c.tax = QStringLiteral("TextTax");
    c.panelTable = addonTableName(table);
    switch (table) {
    case AddonTable::Blinds:
        c.window = QStringLiteral("Table_Blind_form");
        c.labour = QStringLiteral("TextBlindsLabour");
        c.mont = QStringLiteral("TextBlindsMont");
        c.profit = QStringLiteral("TextBlindsProfit");
        c.profitFormula = QStringLiteral("TextBlindsProfitFormula");
        c.tax = QStringLiteral("TextBlindsTax");
        c.formulaTip = QStringLiteral("BlindM2, BlindN, BL, BLB");
        c.quantities = {QStringLiteral("BL"), QStringLiteral("BLB"), QStringLiteral("BLINDM2"), QStringLiteral("BLINDN"),
                        QStringLiteral("S"), QStringLiteral("P"), QStringLiteral("L"), QStringLiteral("H")};
        c.fillItems = 3;
        c.newColour = 200 + 256 * 200 + 65536 * 200;
        c.importMode = 9;
        break;
    case AddonTable::Mosquito:
        c.window = QStringLiteral("Table_Mosquito_form");
        // The net's pricer gives its profit formula the net's own names, as
        // the other boxes; the MOSQOP totals are the module's, 0 there.
        c.formulaTip = QStringLiteral("MOS, MOSB, MOSN, MOSM2");
        c.quantities = {QStringLiteral("MOS"), QStringLiteral("MOSB"), QStringLiteral("MOSM2"), QStringLiteral("MOSN"),
                        QStringLiteral("S"), QStringLiteral("P")};
        c.fillShown = false;
        c.newColour = 111 + 256 * 111 + 65536 * 111;
        c.importMode = 8;
        break;
    case AddonTable::Sill:
        c.window = QStringLiteral("Table_Sill_form");
        c.formulaTip = QStringLiteral("SILL,SILLB, SILLN, SILLLT");
        c.quantities = {QStringLiteral("SILL"), QStringLiteral("SILLB"), QStringLiteral("SILLLT"), QStringLiteral("SILLN"),
                        QStringLiteral("L"), QStringLiteral("H")};
        c.priceIsFormula = false;
        c.smallAreaShown = false;
        c.fillShown = false;
        c.fillStored = false;
        c.fillItems = 0;
        c.importMode = 7;
        break;
    case AddonTable::GlPacked:
        c.window = QStringLiteral("Table_Gl_packed_form");
        c.db = EditorDb::Glazing;
        c.formulaTip = QStringLiteral("G, GB, GN, M2G, GNiR, M2GiR");
        c.quantities = {QStringLiteral("G"), QStringLiteral("GB"), QStringLiteral("M2G"), QStringLiteral("GN"),
                        QStringLiteral("M2GIR"), QStringLiteral("GNIR"), QStringLiteral("S"), QStringLiteral("P")};
        c.priceSourceSwitchesPrice = false;
        c.newColour = kDefaultFillColor;
        break;
    }
    c.profitFormulaTip = c.formulaTip;
    return c;
}

EditorField keyBox(const char* box, FieldKind kind = FieldKind::Text, const char* newText = "")
{
    EditorField f = field("", box, kind, 0, newText);
    f.column.clear();
    return f;
}

QStringList crcBoxes(AddonTable table)
{
    if (table == AddonTable::Sill)
        return {QStringLiteral("TextPriceLabor"), QStringLiteral("TextPriceMontage"), QStringLiteral("TextPriceProfit"),
                QStringLiteral("TextPriceVat")};
    if (table == AddonTable::GlPacked)
        return {};
    return {QStringLiteral("TextCrcU"), QStringLiteral("TextCrcB"), QStringLiteral("TextCrcL"), QStringLiteral("TextCrcR")};
}

QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// A number read from text as the display shows it.
QString numberShown(const QVariant& v) { return vx::vb::Str(ValNum(v)); }

// The small-glass area a row without one is shown and stored with.
QString smallAreaText() { return vx::vb::Str(0.5); }

}  // namespace

const AddonConfig& addonConfig(AddonTable table)
{
    static const AddonConfig configs[] = {makeConfig(AddonTable::Blinds), makeConfig(AddonTable::Mosquito),
                                          makeConfig(AddonTable::Sill), makeConfig(AddonTable::GlPacked)};
    return configs[int(table)];
}

EditorDescriptor addonDescriptor(AddonTable table)
{
    const AddonConfig& cfg = addonConfig(table);
    const bool sill = table == AddonTable::Sill;
    const bool glass = table == AddonTable::GlPacked;
    EditorDescriptor d;
    d.window = cfg.window;
    d.table = addonTableName(table);
    d.db = cfg.db;
    d.grid = true;
    d.trimId = true;

    EditorField comment = field("comment", "Text(1)", FieldKind::Text, 50);
    comment.multiLine = true;
    EditorField money = lookup(sill ? "" : "money", "DBCombo1", "money_group", EditorDb::Config);
    if (sill)
        money.column.clear();
    EditorField price = field(sill ? "" : "Price", "Text(3)", FieldKind::Text, 0, "0");
    price.numberText = true;  // a price of a square metre, or its formula
    if (sill)
        price.column.clear();
    EditorField accessories = field("accessories", "Attrib_Text");
    accessories.multiLine = true;
    if (glass)
        accessories.keepOnNew = true;

    d.fields = {field("Id", "Text(0)", FieldKind::Text, 15), field(glass ? "description" : "Name", "Text17", FieldKind::Text, 50),
                comment, price, money};
    if (!sill) {
        EditorField scrap = glass ? field("Brak_group", "ScrapTxt", FieldKind::Text, 0, "0") : keyBox("ScrapTxt", FieldKind::Text, "0");
        d.fields << scrap;
    }
    d.fields << accessories;
    d.fields << (glass ? field("GWidth", "GWidth", FieldKind::Text, 0, "0") : keyBox("GWidth", FieldKind::Text, "0"));
    if (sill) {
        d.fields << field("Sillwidth", "TextSillwidth", FieldKind::Number, 0, "0") << keyBox("ExtenderShowAs", FieldKind::Text, "0");
    } else {
        d.fields << keyBox("ImageComboFill", FieldKind::Text, "1") << keyBox("ColorBox");
    }
    EditorField use = keyBox("Use_price", FieldKind::Text, "0");
    EditorField sprav = keyBox("Sprav_price", FieldKind::Flag, "0");
    EditorField small = keyBox("CheckSmalGlFlag", FieldKind::Flag, "0");
    EditorField area = keyBox("TextSmalGlass", FieldKind::Text);
    area.newText = smallAreaText();
    area.keepOnNew = true;  // New leaves the area as it was
    if (glass) {
        sprav.keepOnNew = true;
        small.keepOnNew = true;
    }
    d.fields << use << sprav << small << area;
    for (const QString& b : crcBoxes(table)) {
        EditorField f = keyBox("", FieldKind::Text, "0");
        f.box = b;
        d.fields << f;
    }
    if (glass) {
        EditorField k1 = keyBox("KoefGlass");
        EditorField k2 = keyBox("KoefGlasHolder");
        k1.keepOnNew = k2.keepOnNew = true;
        d.fields << k1 << k2;
    }
    d.fields << keyBox("CheckOwnFormula", FieldKind::Flag, "0");
    for (const QString& b : {cfg.labour, cfg.mont, cfg.profit, cfg.profitFormula, cfg.tax}) {
        EditorField f = keyBox("");
        f.box = b;
        d.fields << f;
    }
    EditorField option = keyBox("Option9", FieldKind::Flag, "0");
    option.keepOnNew = true;
    d.fields << option;

    d.newRight = EditorRight::AddDBase;
    d.newText = 16;
    d.saveRight = EditorRight::ChangeDBase;
    d.saveText = 17;
    d.importCode = cfg.importMode;
    d.importText = 25;
    d.literals.formLoad = QStringLiteral("Error Form_Load - ");
    d.literals.pick = QStringLiteral("Error DBList1_MouseDown - ");
    d.literals.newClick = QStringLiteral("Error Command_new_Click - ");
    d.literals.save = QStringLiteral("Error Command_save_Click - ");
    d.literals.unload = QStringLiteral("Error Form_Unload - ");
    d.literals.import = QStringLiteral("Error Comimpirt2_Click - ");
    return d;
}

AddonEditor::AddonEditor(AddonTable table, EditorServices services)
    : m_cfg(addonConfig(table)), m_c(std::make_unique<EditorController>(addonDescriptor(table), std::move(services)))
{
    install();
    // The boxes' first values, kept while no row is shown (an empty table)
    // and by New, which leaves these boxes as they are.
    setBox(QStringLiteral("TextSmalGlass"), smallAreaText());
    setBox(QStringLiteral("KoefGlass"), QStringLiteral("0"));
    setBox(QStringLiteral("KoefGlasHolder"), QStringLiteral("0"));
}

AddonEditor::~AddonEditor() = default;

std::unique_ptr<AddonEditor> makeAddonEditor(AddonTable table, EditorServices services)
{
    return std::make_unique<AddonEditor>(table, std::move(services));
}

void AddonEditor::install()
{
    m_c->extraColumns = {kVariables};
    m_c->shown = [this](EditorController&, const QVariantMap& row) { shown(row); };
    m_c->newDefaults = [this](EditorController&) { newDefaults(); };
    m_c->check = [this](EditorController&) { return check(); };
    m_c->compose = [this](EditorController&, const QVariantMap& stored, QVariantMap& values) { compose(stored, values); };
    m_c->saved = [this](EditorController& c, bool isNew) {
        // A new row is listed by the options panel at once.
        if (isNew && c.services().requeryPanel)
            c.services().requeryPanel(m_cfg.panelTable);
    };
    // Rows removed when the window closes leave the panel's list and choice.
    m_c->purged = [this](EditorController& c) {
        if (c.services().requeryPanel)
            c.services().requeryPanel(m_cfg.panelTable);
    };
    m_c->listDoubleClick = [this](EditorController& c) {
        if (c.services().chooseInPanel)
            c.services().chooseInPanel(m_cfg.panelTable, c.boxes.at(0));
    };
}

QList<int> AddonEditor::fillChoices() const
{
    QList<int> n;
    for (int i = 1; i <= m_cfg.fillItems; ++i)
        n << i;
    return n;
}

void AddonEditor::shown(const QVariantMap& row)
{
    // Every box that is not a column is set here from the record, so no
    // value of the record shown before stays behind.
    const QString vars = row.value(kVariables).toString();
    auto get = [&vars](const char* key) { return VarGet(QString::fromLatin1(key), vars); };
    const AddonTable t = m_cfg.table;
    const Own_Price_Keys k = readOwnPriceKeys(t, vars);
    switch (t) {
    case AddonTable::Blinds: setBox(QStringLiteral("ScrapTxt"), numberShown(get("Brak_group"))); break;
    case AddonTable::Mosquito: setBox(QStringLiteral("ScrapTxt"), numberTextShown(get("Brak_group"))); break;
    case AddonTable::GlPacked: {
        // The scrap column shows as stored, a number in the system's
        // notation: empty when Null.
        const QVariant scrap = row.value(QStringLiteral("Brak_group"));
        const bool number = scrap.typeId() == QMetaType::Double || scrap.typeId() == QMetaType::Float;
        setBox(QStringLiteral("ScrapTxt"), scrap.isNull() ? QString() : number ? vx::vb::Str(scrap.toDouble()) : scrap.toString());
        setBox(QStringLiteral("GWidth"), numberShown(row.value(QStringLiteral("GWidth"))));
        break;
    }
    case AddonTable::Sill:
        setBox(QStringLiteral("Text(3)"), numberShown(get("Price")));
        setBox(QStringLiteral("DBCombo1"), k.money);
        setBox(QStringLiteral("TextSillwidth"), numberShown(row.value(QStringLiteral("Sillwidth"))));
        // A position the list lacks shows the first entry.
        setBox(QStringLiteral("ExtenderShowAs"),
               QString::number(k.ExtenderShowAs == 1 || k.ExtenderShowAs == -1 ? k.ExtenderShowAs : 0));
        break;
    }
    if (t != AddonTable::GlPacked)
        setBox(QStringLiteral("GWidth"), QStringLiteral("0"));
    if (t != AddonTable::Sill) {
        // A fill the chooser lacks is shown as its number and kept.
        setBox(QStringLiteral("ImageComboFill"), QString::number(k.Fill_type));
        setBox(QStringLiteral("ColorBox"), QString::number(k.Fill_color));
    }
    const int use = k.Use_price_flag == 0 || k.Use_price_flag == -1 ? k.Use_price_flag : 1;
    setBox(QStringLiteral("Use_price"), QString::number(use));
    setBox(QStringLiteral("Sprav_price"), flag(k.Sprav_price_flag == 0));
    const QStringList crc = crcBoxes(t);
    for (int i = 0; i < crc.size(); ++i)
        setBox(crc.at(i), vx::vb::Str(k.CrC[size_t(i)]));
    setBox(QStringLiteral("CheckSmalGlFlag"), flag(k.SmalGlFlag != 0));
    // Numbers in the system's notation; a key left as shown is not written again.
    setBox(QStringLiteral("TextSmalGlass"), k.TextSmalGlass.trimmed().isEmpty() ? smallAreaText() : numberTextShown(k.TextSmalGlass));
    if (t == AddonTable::GlPacked) {
        setBox(QStringLiteral("KoefGlass"), numberTextShown(k.KoefGlass));
        setBox(QStringLiteral("KoefGlasHolder"), numberTextShown(k.KoefGlasHolder));
    }
    setBox(QStringLiteral("CheckOwnFormula"), flag(k.OwnFormula != 0));
    setBox(m_cfg.labour, k.Labour);
    setBox(m_cfg.mont, k.Mont);
    setBox(m_cfg.profit, numberTextShown(k.Profit));
    setBox(m_cfg.profitFormula, k.ProfitFormula);
    setBox(m_cfg.tax, numberTextShown(k.Tax));
    // The option shows the profit kind the record holds; showing it empties no box.
    setBox(QStringLiteral("Option9"), flag(!k.ProfitFormula.trimmed().isEmpty()));
    m_smallAreaEnabled = use == 1 && k.SmalGlFlag != 0;
    m_profitEnabled = m_profitFormulaEnabled = k.OwnFormula != 0;
    m_shownKeys = keysFromBoxes();
}

void AddonEditor::newDefaults()
{
    // New proposes "€" when the currency list has it, else the program's currency.
    const int money = m_c->descriptor().fieldIndex(QStringLiteral("DBCombo1"));
    const QString euro = QString::fromUtf8("€");
    m_c->boxes[money] = m_c->lookups.value(money).contains(euro) ? euro : m_c->services().state->CurrencyText;
    if (m_cfg.table != AddonTable::Sill)
        setBox(QStringLiteral("ColorBox"), QString::number(m_cfg.newColour));
    Use_price_Click(0);
    CheckOwnFormula_Click(false);
}

void AddonEditor::Use_price_Click(int position)
{
    setBox(QStringLiteral("Use_price"), QString::number(position));
    // As the former window: the area box follows the list, not its check box.
    m_smallAreaEnabled = position == 1;
}

void AddonEditor::CheckSmalGlFlag_Click(bool checked)
{
    setBox(QStringLiteral("CheckSmalGlFlag"), flag(checked));
    m_smallAreaEnabled = checked;
}

void AddonEditor::CheckOwnFormula_Click(bool checked)
{
    // Switching keeps every text: unticked, Save stores them with OwnFormula 0.
    setBox(QStringLiteral("CheckOwnFormula"), flag(checked));
    m_profitEnabled = m_profitFormulaEnabled = checked;
}

void AddonEditor::Option9_Click()
{
    setBox(QStringLiteral("Option9"), QStringLiteral("1"));
    m_profitFormulaEnabled = true;
    m_profitEnabled = false;
    setBox(m_cfg.profit, QString());
}

void AddonEditor::Option10_Click()
{
    setBox(QStringLiteral("Option9"), QStringLiteral("0"));
    m_profitFormulaEnabled = false;
    m_profitEnabled = true;
    setBox(m_cfg.profitFormula, QString());
}

void AddonEditor::chooseFill(int fillType) { setBox(QStringLiteral("ImageComboFill"), QString::number(fillType)); }

void AddonEditor::ColorBox_Click()
{
    if (!chooseColour)
        return;
    const int64_t start = m_lastColour.value_or(ValNum(box(QStringLiteral("ColorBox"))));
    const std::optional<int64_t> chosen = chooseColour(start);
    if (!chosen)
        return;  // cancelled: the button keeps its colour
    m_lastColour = *chosen;
    setBox(QStringLiteral("ColorBox"), QString::number(*chosen));
}

bool AddonEditor::enabled(const QString& name) const
{
    const bool panel = formulaExpanded();
    const bool source = box(QStringLiteral("Use_price")) == u"1";
    if (name == u"CheckSmalGlFlag")
        return source;
    if (name == u"TextSmalGlass")
        return m_smallAreaEnabled;
    if (name == u"Text(3)")
        return !m_cfg.priceSourceSwitchesPrice || source;
    if (name == m_cfg.profit)
        return panel && m_profitEnabled;
    if (name == m_cfg.profitFormula)
        return panel && m_profitFormulaEnabled;
    if (name == m_cfg.labour || name == m_cfg.mont || name == m_cfg.tax || name == u"Option9" || name == u"Option10"
        || name == u"Frame5")
        return panel;
    return true;
}

bool AddonEditor::checkNumber(const QString& name)
{
    const QString text = box(name);
    if (!m_c->edited(name) || text.trimmed().isEmpty() || isNumberText(text))
        return true;
    return m_c->refuse(m_c->editorText(kNotANumber) + name, name);
}

bool AddonEditor::checkFormula(const QString& name)
{
    const QString text = box(name);
    if (!m_c->edited(name) || text.trimmed().isEmpty())
        return true;
    // The add-ons' quantities at 1, so that a division by one of them reads.
    vx::pricing::Formula_Vars probe;
    for (double* v : {&probe.BL, &probe.BLB, &probe.BLINDM2, &probe.BLINDN, &probe.S, &probe.P, &probe.L, &probe.H,
                      &probe.G, &probe.GB, &probe.M2G, &probe.GN, &probe.M2GIR, &probe.GNIR, &probe.MOS, &probe.MOSB,
                      &probe.MOSM2, &probe.MOSN, &probe.SILL, &probe.SILLB, &probe.SILLLT, &probe.SILLN})
        *v = 1;
    vx::pricing::FormulaMessages messages;
    vx::pricing::evaluateFormula(text, probe, vx::vb::decimalSeparator(), &messages);
    if (!messages.isEmpty())
        return m_c->refuse(m_c->services().text(QString::fromLatin1(kAddonTexts), kFormulaRefused) + name, name);
    // A name the evaluator knows but the add-on's pricer does not supply reads 0 there.
    static const QRegularExpression word(QStringLiteral("(?<![0-9.,A-Za-z_])[A-Za-z_][A-Za-z0-9_]*"));
    QStringList foreign;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured(0).toUpper();
        if (!m_cfg.quantities.contains(w) && !foreign.contains(w))
            foreign << w;
    }
    if (!foreign.isEmpty())
        m_c->services().logMessage(m_c->services().text(QString::fromLatin1(kAddonTexts), kNameNotSupplied) + name + u' '
                                   + foreign.join(QStringLiteral(", ")));
    return true;
}

bool AddonEditor::check()
{
    // What the user typed is checked; a stored value left as shown is not.
    const QString id = m_c->boxes.at(0);
    const bool idOk = m_cfg.table == AddonTable::GlPacked ? vx::common::TestNoQuote(id) : vx::common::testid(id);
    if (m_c->edited(0) && !idOk)
        return m_c->refuse(m_c->text(15), QStringLiteral("Text(0)"));

    const QString price = box(QStringLiteral("Text(3)"));
    if (m_c->edited(QStringLiteral("Text(3)")) && !price.trimmed().isEmpty() && !isNumberText(price)) {
        bool ok = m_cfg.priceIsFormula && isAreaPriceFormula(price);
        if (ok) {
            vx::pricing::Formula_Vars vars;
            vars.S = 1;
            vars.P = 4;
            vx::pricing::FormulaMessages messages;
            vx::pricing::evaluateFormula(price, vars, vx::vb::decimalSeparator(), &messages);
            ok = messages.isEmpty();
        }
        // A sill's price is a number per metre: no formula is offered there.
        const int refused = m_cfg.priceIsFormula ? kPriceRefused : kNumberPriceRefused;
        if (!ok)
            return m_c->refuse(m_c->services().text(QString::fromLatin1(kAddonTexts), refused) + u"Text(3)",
                               QStringLiteral("Text(3)"));
    }
    QStringList numbers = {QStringLiteral("ScrapTxt"), QStringLiteral("GWidth"), QStringLiteral("TextSillwidth"),
                           QStringLiteral("TextSmalGlass"), QStringLiteral("KoefGlass"), QStringLiteral("KoefGlasHolder"),
                           m_cfg.profit, m_cfg.tax};
    numbers << crcBoxes(m_cfg.table);
    for (const QString& b : std::as_const(numbers))
        if (m_c->descriptor().fieldIndex(b) >= 0 && !checkNumber(b))
            return false;
    const QString tax = box(m_cfg.tax);
    if (m_c->edited(m_cfg.tax) && !tax.trimmed().isEmpty() && ValNum(tax) <= -100)
        return m_c->refuse(m_c->services().text(QString::fromLatin1(kAddonTexts), kTaxRefused) + m_cfg.tax, m_cfg.tax);
    for (const QString& b : {m_cfg.labour, m_cfg.mont, m_cfg.profitFormula})
        if (!checkFormula(b))
            return false;
    return m_c->checkListed(QStringLiteral("DBCombo1"));
}

Own_Price_Keys AddonEditor::keysFromBoxes() const
{
    Own_Price_Keys k;
    k.Brak_group = ValNum(box(QStringLiteral("ScrapTxt")));
    k.Price = ValNum(box(QStringLiteral("Text(3)")));
    k.money = box(QStringLiteral("DBCombo1"));
    if (m_cfg.table != AddonTable::Sill) {
        k.Fill_type = wholeNumber(box(QStringLiteral("ImageComboFill")));
        const double colour = vx::vb::Round(ValNum(box(QStringLiteral("ColorBox"))), 0);
        k.Fill_color = std::isfinite(colour) && std::fabs(colour) < 9.0e15 ? int64_t(colour) : kDefaultFillColor;
    }
    k.Use_price_flag = wholeNumber(box(QStringLiteral("Use_price")));
    k.ExtenderShowAs = wholeNumber(box(QStringLiteral("ExtenderShowAs")));
    k.Sprav_price_flag = ticked(QStringLiteral("Sprav_price")) ? 0 : 1;
    k.SmalGlFlag = ticked(QStringLiteral("CheckSmalGlFlag")) ? 1 : 0;
    k.TextSmalGlass = box(QStringLiteral("TextSmalGlass"));
    const QStringList crc = crcBoxes(m_cfg.table);
    for (int i = 0; i < crc.size(); ++i)
        k.CrC[size_t(i)] = ValNum(box(crc.at(i)));
    k.KoefGlass = box(QStringLiteral("KoefGlass"));
    k.KoefGlasHolder = box(QStringLiteral("KoefGlasHolder"));
    k.OwnFormula = ticked(QStringLiteral("CheckOwnFormula")) ? 1 : 0;
    k.Labour = box(m_cfg.labour);
    k.Mont = box(m_cfg.mont);
    k.Profit = box(m_cfg.profit);
    k.ProfitFormula = box(m_cfg.profitFormula);
    k.Tax = box(m_cfg.tax);
    return k;
}

void AddonEditor::compose(const QVariantMap& stored, QVariantMap& values)
{
    // A box the user left as shown keeps its column as stored (the
    // controller wrote it so): only what was edited is written anew.
    auto edited = [this](const char* box) { return m_c->edited(QString::fromLatin1(box)); };
    const QString comment = box(QStringLiteral("Text(1)"));
    if (edited("Text(1)"))
        values.insert(QStringLiteral("comment"), comment.isEmpty() ? QStringLiteral(" ") : comment);
    if (m_cfg.table != AddonTable::Sill && edited("Text(3)"))
        values.insert(QStringLiteral("Price"), Area_Price_Text(box(QStringLiteral("Text(3)"))));
    if (m_cfg.table == AddonTable::GlPacked) {
        if (edited("ScrapTxt"))
            values.insert(QStringLiteral("Brak_group"), ValNum(box(QStringLiteral("ScrapTxt"))));
        if (edited("GWidth"))
            values.insert(QStringLiteral("GWidth"), ValNum(box(QStringLiteral("GWidth"))));
    }
    // A new row gets the whole key set; a stored one the keys whose boxes changed.
    const Own_Price_Keys keys = keysFromBoxes();
    if (m_c->NewRecord) {
        values.insert(kVariables, writeOwnPriceKeys(m_cfg.table, keys, stored.value(kVariables).toString()));
        return;
    }
    const QString now = writeOwnPriceKeys(m_cfg.table, keys, QString());
    const QString shown = writeOwnPriceKeys(m_cfg.table, m_shownKeys, QString());
    QString vars = stored.value(kVariables).toString();
    bool changed = false;
    for (const QString& key : ownPriceKeyNames(m_cfg.table)) {
        const QString value = VarGet(key, now);
        if (value == VarGet(key, shown))
            continue;
        vars = vx::common::VarSet(key, value, vars);
        changed = true;
    }
    if (!changed)
        return;
    // A settings write gives the row the whole set: a key it lacks (or holds
    // blank) gets what its box shows, so that the small-area box's 0.5 the
    // user saw beside the tick is the area the row is priced with.
    for (const QString& key : ownPriceKeyNames(m_cfg.table)) {
        const QString value = VarGet(key, now);
        if (!value.isEmpty() && VarGet(key, vars).isEmpty())
            vars = vx::common::VarSet(key, value, vars);
    }
    values.insert(kVariables, vars);
}

}  // namespace vx::catalogue
