/*
 * Drives the dialog that opens a saved module, stores the open one under other numbers, makes one
 * the prototype, or deletes a module or a whole offer. Loading the form cleans the offers database
 * and fills the tree, and a click on a node writes its numbers into Text2 and Text3. OK works from
 * those two fields and not from the selected node, so typed and clicked numbers go the same way.
 * OpenOfferMode picks the operation, and its Outcome then decides which closing steps run. The
 * lock rule, the message boxes and the busy state are shared by the operations, and the callbacks
 * in m_s may be unset.
 */
#include "offers/module_dialog.h"

#include "common/key_value_text.h"
#include "common/program_state.h"
#include "common/val_num.h"
#include "model/additional_costs.h"
#include "model/module_storage.h"
#include "offers/offer_copy.h"
#include "offers/offer_record.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "platform/vb/vb_number.h"
#include "formula/formula.h"
#include "formula/price_totals.h"

#include <cmath>

namespace vx::offers {

namespace {

// Gives empty text for NULL, which the LEFT JOIN of the tree query yields for a module whose offer
// has no record.
QString dialogText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

OpenOfferModel::OpenOfferModel(ModuleDialogServices services) : m_s(std::move(services)) {}

QString OpenOfferModel::T(int n) const
{
    return m_s.langText ? m_s.langText(QString::fromLatin1(kWindowName), n) : QString();
}

void OpenOfferModel::logError(const char* label, const std::exception& e) const
{
    if (m_s.log)
        m_s.log(QStringLiteral("Error ") + QString::fromLatin1(kWindowName) + QString::fromLatin1(label)
                    + QStringLiteral(" - ") + QString::fromUtf8(e.what()),
                0);
}

void OpenOfferModel::setStatus(const QString& key, const QVariant& v) const
{
    if (m_s.saveStatusSetting)
        m_s.saveStatusSetting(key, v);
}

// The action name stays in the program state until OK_Command_Click clears it at its end; a later
// call just replaces the earlier name.
QString OpenOfferModel::setCurAction(const char* name)
{
    const QString a = common::makeCurAction(QString::fromLatin1(name));
    if (m_s.state)
        m_s.state->CurAction = a;
    return a;
}

QString OpenOfferModel::offerNumberOfNodeText(const QString& t)
{
    // The text before the first "-" less the blank in front of it.
    const qsizetype dash = t.indexOf(u'-');
    if (dash < 0)
        return t;
    // For "12 - ABC / 3.4.2020" the dash is at index 3, so the first 2 characters, "12", are kept.
    // The max covers a dash at index 0, which gives empty text and not a negative length.
    return t.left(std::max<qsizetype>(0, dash - 1));
}

OpenOfferModel::Number OpenOfferModel::number(const QString& t)
{
    Number n;
    const QString s = t.trimmed();
    // Kept apart from valid because doDelete treats an empty module field and a wrong entry
    // differently.
    n.typed = !s.isEmpty();
    const double v = common::ValNum(s);
    // 0 fails the lower bound and 2.5 fails the floor test. The upper bound is the largest
    // int32_t, so the cast on the next line cannot overflow. An invalid entry leaves value at 0, a
    // number that no valid entry can have.
    n.valid = v >= 1 && v <= 2147483647.0 && v == std::floor(v);
    n.value = n.valid ? int32_t(v) : 0;
    return n;
}

// Both records must exist: a module row without its offer's record appears in the tree but does
// not count as saved here. A closed database counts as not saved.
bool OpenOfferModel::moduleSaved(int32_t offerId, int32_t modulId) const
{
    db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr;
    if (!offers)
        return false;
    const int offerRows =
        offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offerId}).toInt();
    const int moduleRows = offers->scalar(
        QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"), {offerId, modulId})
                               .toInt();
    return offerRows > 0 && moduleRows > 0;
}

void OpenOfferModel::SetFormLanguage()
{
    Option1 = T(21);
    Option2 = T(20);
    // With tips switched off the texts are set to empty, so a repeated call also removes tips set
    // before.
    const bool tips = m_s.state && m_s.state->ShowTooltips;
    tipComment = tips ? T(1) : QString();
    tipTree = tips ? T(2) : QString();
    tipOffer = tips ? T(3) : QString();
    tipModule = tips ? T(4) : QString();
    // The preview switch shows only a picture: its tip is its name.
    tipPreview = T(5);
}

void OpenOfferModel::Form_Load()
{
    try {
        SetFormLanguage();
        // Rows under number 0 belong to no offer and would show as one. A
        // module's element rows go with its record, and the offer 0's
        // additional costs with it; an offer's own costs carry module
        // number 0 and stay.
        if (db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr) {
            // The deletes take effect together at the commit, before the tree is read further
            // down.
            auto t = offers->transaction();
            offers->execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Modul_id = 0"));
            offers->execute(QStringLiteral("DELETE FROM Modul_propertis WHERE Offerta_id = 0"));
            offers->execute(QStringLiteral("DELETE FROM Offerta_propertis WHERE Offerta_id = 0"));
            offers->execute(QStringLiteral("DELETE FROM Main WHERE Modul_id = 0 OR Offerta_id = 0"));
            // The table may be absent. Without this test the failing DELETE would throw past the
            // commit and take the deletes above with it.
            if (offers->tableExists(QStringLiteral("AddCostsList")))
                offers->execute(QStringLiteral("DELETE FROM AddCostsList WHERE offerid = 0"));
            t.commit();
        }
        const bool checked = common::ValNum(m_s.getStatusSetting
                                                ? m_s.getStatusSetting(QStringLiteral("Preview_Check"), 1)
                                                : QVariant(1)) != 0;
        // Preview_Check starts as true, so on a first load only a stored value that reads as 0
        // gets here. The call also writes the setting back.
        if (checked != Preview_Check)
            Preview_Check_Click(checked);
        // Starting geometry until a node is clicked, when resetPreview replaces the height and the
        // scroll range. With the default frame of 1545 by 3390 the picture is 10170 high,
        // scrollMax is 6780 and the small step is 155.
        pictureHeight = 3 * frameHeight;
        pictureWidth = frameWidth;
        scrollMin = 0;
        scrollMax = int(pictureHeight - frameHeight);
        scrollSmall = int(std::lround(pictureWidth / 10));
        scrollLarge = int(pictureWidth);
        previewCount = 0;
        switch (OpenOfferMode) {
        case Open: caption = T(6); okCaption = T(7); break;
        case SaveAs: caption = T(8); okCaption = T(9); break;
        case Prototype: caption = T(10); okCaption = T(11); break;
        case Delete: caption = T(12); okCaption = T(13); break;
        default: break;
        }
        // Save as starts with the open module's own numbers, so OK without an edit stores the
        // module over itself; doSaveAs handles that as the case "same".
        if (OpenOfferMode == SaveAs && m_s.state) {
            Text2 = QString::number(m_s.state->CurOfferId);
            Text3 = QString::number(m_s.state->CurModulId);
            setStatus(QStringLiteral("Last module"), m_s.state->CurModulId);
            setStatus(QStringLiteral("Last offer"), m_s.state->CurOfferId);
        }
    } catch (const std::exception& e) {
        logError("  Form_Load: ", e);
    }
    // Stands outside the try block so that the tree is filled even when an earlier step failed. It
    // catches its own errors.
    Load_Tree_From_DB(0);
}

void OpenOfferModel::Load_Tree_From_DB(int order)
{
    // Cleared before anything can fail, so an error leaves an empty or partly filled tree and no
    // nodes from the previous load.
    tree.clear();
    try {
        db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr;
        if (!offers)
            throw std::runtime_error("the offers database is not open");
        // The query starts from the modules, so an offer without modules gets no node, while a
        // module without an offer record still gets one. For offer 12 that node's text is "12 -  /
        // ..", from which the number can still be read.
        const QString sql =
            QStringLiteral("SELECT Modul_propertis.Offerta_id, Modul_propertis.Modul_id, Offerta_propertis.Client_name, "
                           "Offerta_propertis.Offerta_cr_day, Offerta_propertis.Offerta_cr_month, "
                           "Offerta_propertis.Offerta_cr_year FROM Modul_propertis LEFT JOIN Offerta_propertis "
                           "ON Modul_propertis.Offerta_id = Offerta_propertis.Offerta_id ORDER BY ")
            + (order == 1 ? QStringLiteral("Offerta_propertis.Client_name, Modul_propertis.Offerta_id, Modul_propertis.Modul_id")
                          : QStringLiteral("Modul_propertis.Offerta_id, Modul_propertis.Modul_id"));
        auto rs = offers->openRecordset(sql, db::RecordsetType::Snapshot);
        int32_t last = 0;
        bool any = false;
        for (; !rs->eof(); rs->moveNext()) {
            const int32_t offer = rs->value(0).toInt();
            // Grouping relies on the ORDER BY: both orders keep the rows of one offer together,
            // and a change of number opens a new node. The flag "any" is needed because "last"
            // starts at 0, which could equal the first row's number; without a node, tree.last()
            // below would have nothing to return.
            if (!any || offer != last) {
                any = true;
                last = offer;
                OfferNode node;
                node.offerId = offer;
                node.key = QStringLiteral("F1") + QString::number(offer);
                node.tag = dialogText(rs->value(2));
                node.text = QString::number(offer) + QStringLiteral(" - ") + node.tag + QStringLiteral(" / ")
                            + dialogText(rs->value(3)) + u'.' + dialogText(rs->value(4)) + u'.' + dialogText(rs->value(5));
                tree << node;
            }
            ModuleNode m;
            m.modulId = rs->value(1).toInt();
            // The "x" keeps keys apart: offer 1 with module 23 gives "S1x23", offer 12 with module
            // 3 gives "S12x3".
            m.key = QStringLiteral("S") + QString::number(offer) + u'x' + QString::number(m.modulId);
            m.text = QString::number(m.modulId);
            tree.last().modules << m;
        }
    } catch (const std::exception& e) {
        if (m_s.log)
            m_s.log(QStringLiteral("Error  ") + QString::fromLatin1(kWindowName) + QStringLiteral(" Load_Tree_From_DB - ")
                        + QString::fromUtf8(e.what()),
                    0);
    }
}

void OpenOfferModel::resetPreview()
{
    if (m_s.preview)
        m_s.preview->clear();
    // 2 is the scroll value at which the picture's top lines up with frameTop. Setting minimum and
    // maximum to 2 as well leaves no room to scroll until an offer preview widens the range.
    Preview_VScroll_Change(2);
    pictureHeight = frameHeight;
    scrollMin = scrollMax = scrollSmall = scrollLarge = 2;
}

// Puts the node's numbers into the two fields, loads its comment and draws its preview if the
// check box is on. An index outside the tree changes nothing. The fields are set before the
// queries run, so they keep the clicked numbers even if a query or the drawing throws.
void OpenOfferModel::TreeView1_NodeClick(int offerIndex, int moduleIndex)
{
    try {
        if (offerIndex < 0 || offerIndex >= tree.size())
            return;
        const OfferNode& node = tree[offerIndex];
        resetPreview();
        db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr;
        if (!offers)
            throw std::runtime_error("the offers database is not open");
        Text2 = offerNumberOfNodeText(node.text);
        const int32_t offer = number(Text2).value;
        if (moduleIndex < 0) {
            // An empty module field makes a following Delete mean the whole offer, while the other
            // three operations refuse it.
            Text3.clear();
            auto rs = offers->openRecordset(
                QStringLiteral("SELECT comment, Formula FROM Offerta_propertis WHERE Offerta_id = ?"),
                db::RecordsetType::Snapshot, {offer});
            Active_Comment = rs->eof() ? QString() : dialogText(rs->value(0));
            // The offer's price formula is kept for Preview_Picture_Click, which evaluates it with
            // a module's totals.
            m_formula = rs->eof() ? QString() : dialogText(rs->value(1));
            m_offerClicked = true;
            if (Preview_Check && m_s.preview) {
                const QList<int32_t> ids = m_s.preview->previewOffer(offer);
                if (!ids.isEmpty()) {
                    const int n = int(ids.size());
                    previewIds = ids;
                    // The extra slot takes a click in the empty strip below the last module. It
                    // puts "0" into Text3, which number() rejects. previewCount does not include
                    // it.
                    previewIds << 0;
                    previewCount = n;
                    scrollMin = 2;
                    // A module takes two scroll steps. Three modules give a maximum of 4, which
                    // moves the picture up by one module; one or two modules give 2, so nothing
                    // scrolls.
                    scrollMax = n < 2 ? 2 : 2 * n - 2;
                    scrollSmall = 1;
                    scrollLarge = 2;
                    double h = frameHeight;
                    // Grows the height by whole picture widths until n modules of one width each
                    // fit. With width 1545, height 3390 and three modules, 4635 is needed, so one
                    // addition gives 4935.
                    for (int i = 0; i < n; ++i)
                        while ((i + 1) * pictureWidth > h)
                            h += pictureWidth;
                    pictureHeight = h;
                }
            }
        } else {
            if (moduleIndex >= node.modules.size())
                return;
            const ModuleNode& m = node.modules[moduleIndex];
            Text3 = m.text;
            auto rs = offers->openRecordset(
                QStringLiteral("SELECT comment FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                db::RecordsetType::Snapshot, {offer, m.modulId});
            Active_Comment = rs->eof() ? QString() : dialogText(rs->value(0));
            // Switches off picking in Preview_Picture_MouseDown, since a single module is now the
            // one selected.
            m_offerClicked = false;
            if (Preview_Check && m_s.preview)
                m_s.preview->previewModul(offer, m.modulId);
        }
    } catch (const std::exception& e) {
        logError("  TreeView1_NodeClick: ", e);
    }
}

// Draws what the fields name at this moment: the module if both numbers are valid, the whole offer
// if only the offer number is, and otherwise an empty picture.
void OpenOfferModel::Preview_Check_Click(bool checked)
{
    Preview_Check = checked;
    previewShown = checked;
    if (checked && m_s.preview) {
        try {
            const Number offer = number(Text2);
            const Number module = number(Text3);
            if (offer.valid && module.valid)
                m_s.preview->previewModul(offer.value, module.value);
            else if (offer.valid)
                m_s.preview->previewOffer(offer.value);
            else
                m_s.preview->clear();
        } catch (const std::exception&) {
            // Each step of the check box goes on after a failure.
        }
    }
    // Reached even when the drawing threw, because the catch above ends there; the user's choice
    // is stored regardless.
    setStatus(QStringLiteral("Preview_Check"), checked ? 1 : 0);
}

void OpenOfferModel::Preview_VScroll_Change(int value)
{
    scrollValue = value;
    // One scroll unit is half a module. With frameTop 45 and width 1545, value 2 gives 45 and
    // value 4 gives -1500, one module further up.
    pictureTop = frameTop - (value - 2) * pictureWidth / 2;
}

void OpenOfferModel::Preview_Picture_MouseDown(double y)
{
    try {
        if (!m_offerClicked || previewCount == 0)
            return;
        // Turns the height of the click into a slot of previewIds by adding half a module and
        // rounding. With width 1545, y = 100 gives about 0.56, rounds to 1 and means slot 0; y =
        // 2000 gives about 1.79, rounds to 2 and means slot 1. The range is tested on the double,
        // before it is converted to an index.
        const double index = vb::Round((pictureWidth / 2 + y) / pictureWidth) - 1;
        if (index < 0 || index >= previewIds.size())
            throw std::out_of_range("Subscript out of range");
        Text3 = QString::number(previewIds[qsizetype(index)]);
    } catch (const std::exception& e) {
        logError("  Preview_Picture_MouseDown: ", e);
    }
}

void OpenOfferModel::Preview_Picture_Click()
{
    try {
        if (previewCount == 0)
            return;
        db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr;
        if (!offers)
            return;
        const int32_t offer = vb::CLng(common::ValNum(Text2.trimmed()));
        const int32_t module = vb::CLng(common::ValNum(Text3.trimmed()));
        auto rs = offers->openRecordset(QStringLiteral("SELECT * FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                                        db::RecordsetType::Snapshot, {offer, module});
        if (rs->eof())
            return;
        // Reads a column of the current row by name. A column the table does not have gives empty
        // text, as NULL does, so the callers need no test of their own.
        auto column = [&](const char* name) {
            const int i = rs->fieldIndex(QString::fromLatin1(name));
            return i < 0 ? QString() : dialogText(rs->value(i));
        };
        // Set before the test for the price window, so the comment follows the fields even while
        // that window is closed.
        Active_Comment = column("comment");
        if (!m_s.showModuleInfo)
            return;
        // The module's priced quantities, as the module price window reads them.
        pricing::PriceTotals totals;
        const common::VarLookup vars = common::VarTable(column("Variables"));
        // The slot table tells for each total where it is stored, in a column of its own or as an
        // entry in the Variables text, and which of the two number readers applies. The value goes
        // through the member pointer into the matching field of totals.
        for (const pricing::PriceTotalsSlot& slot : pricing::priceTotalsSlots()) {
            const QString v = slot.column ? column(slot.name) : common::VarOf(vars, QString::fromLatin1(slot.name));
            totals.*slot.member = slot.plain ? vb::Val(v) : common::ValNum(v);
        }
        ModuleInfoLabels l;
        l.Offerta_id = Text2;
        l.Modul_id = Text3;
        l.Countidade = column("Modul_Count");
        l.comment = Active_Comment;
        l.money = m_s.state ? m_s.state->CurrencyText : QString();
        l.Add_money = column("Add_money");
        l.Comment_add_money = column("Comment_add_money");
        // The offer's formula is evaluated with this module's totals; the module's added money
        // comes on top, outside the formula, and the sum is rounded to two decimals.
        const double price = pricing::evaluateFormula(m_formula, pricing::formulaVarsFrom(totals), vb::decimalSeparator())
                             + common::ValNum(l.Add_money);
        l.Price = QString::number(vb::Round(price, 2));
        m_s.showModuleInfo(l);
    } catch (const std::exception& e) {
        logError("  Preview_Picture_Click: ", e);
    }
}

// Both callers return Cancelled on true, so OK ends without the closing steps. A failure thrown on
// for a write reaches the catch in OK_Command_Click and becomes Failed, also without them.
bool OpenOfferModel::refusedByLock(int32_t offerId, int32_t modulId, ModuleChange change) const
{
    StoredLock lock = StoredLock::None;
    try {
        lock = storedModulesLock(m_s.state ? m_s.state->OffersDb.get() : nullptr, offerId, modulId, change);
    } catch (const std::exception& e) {
        // A delete refuses what it cannot read as it refuses a locked offer,
        // and says why; any other step ends with the failure itself.
        if (change != ModuleChange::Delete)
            throw;
        logError("  OK_Command_Click: ", e);
        lock = StoredLock::Offer;
    }
    if (lock == StoredLock::None)
        return false;
    if (m_s.ask)
        m_s.ask(T(storedLockText(lock)), ui::vbOKOnly, 1);
    return true;
}

OpenOfferModel::Outcome OpenOfferModel::doOpen()
{
    const Number offer = number(Text2);
    const Number module = number(Text3);
    Outcome out = Outcome::Refused;
    if (!offer.valid || !module.valid) {
        // When both numbers are wrong, the offer box is named first.
        refusedBox = offer.valid ? Box::Module : Box::Offer;
        if (m_s.ask)
            m_s.ask(T(22), ui::vbOKOnly, ui::vbOK);
    } else {
        setCurAction("Module_Open");
        // Tested before the question about saving the open module, so the user is not asked to
        // give it up for a module that does not exist.
        if (!moduleSaved(offer.value, module.value)) {
            refusedBox = Box::Module;
            if (m_s.ask)
                m_s.ask(T(23), ui::vbOKOnly, ui::vbOK);
        } else if (m_s.host && m_s.host->askSaveOpenModule() == ui::vbCancel) {
            out = Outcome::Cancelled;  // the open module stays as it was
        } else {
            out = m_s.host && m_s.host->openModule(offer.value, module.value) ? Outcome::Opened : Outcome::Failed;
        }
    }
    // Runs after refusals and cancels too, and looks at whichever module is open by then, not at
    // the one asked for.
    if (m_s.host && m_s.host->openModuleLocked() && m_s.log)
        m_s.log(T(14), 5003);
    return out;
}

// Stores the open module under the typed numbers. The order matters: lock test, fresh log state,
// construction test, overwrite question, pricing, then the store. The steps up to the question
// write no module data through the offers database, so Cancel leaves the target as it was.
OpenOfferModel::Outcome OpenOfferModel::doSaveAs()
{
    common::ProgramState* st = m_s.state;
    if (!st || !st->OffersDb || !m_s.host)
        return Outcome::None;
    const Number offer = number(Text2);
    const Number module = number(Text3);
    const int32_t sourceOffer = st->CurOfferId;
    const int32_t sourceModule = st->CurModulId;
    // The open module must already have numbers of its own, because its additional costs are read
    // under them.
    if (sourceOffer <= 0 || sourceModule <= 0)
        return Outcome::None;
    if (!offer.valid || !module.valid) {
        refusedBox = offer.valid ? Box::Module : Box::Offer;
        if (m_s.ask)
            m_s.ask(T(22), ui::vbOKOnly, ui::vbOK);
        return Outcome::Refused;
    }
    setCurAction("Module_SaveAs");
    // A locked module is not overwritten (by its own copy neither), nor is
    // a module added to an offer locked as a whole.
    if (refusedByLock(offer.value, module.value, ModuleChange::Write))
        return Outcome::Cancelled;
    // What the test and the pricing report from here on marks the copy.
    st->resetLogState();
    m_s.host->TestConstruction();
    db::Database& offers = *st->OffersDb;
    const bool offerStored =
        offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offer.value}).toInt() > 0;
    const bool moduleStored =
        offers.scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                      {offer.value, module.value})
            .toInt()
        > 0;
    if (moduleStored) {
        // With no message callback, or while messages go to the log, the answer is Cancel, so a
        // stored module is not overwritten without a yes.
        const int answer = m_s.ask ? m_s.ask(T(16), ui::vbOKCancel, ui::vbCancel) : int(ui::vbCancel);
        if (answer == ui::vbCancel)
            return Outcome::Cancelled;
    }
    m_s.host->Calc_Modul_price();
    // A price that could not be stored is no price to save the copy with.
    if (m_s.stepFailed && m_s.stepFailed())
        return Outcome::Failed;
    const bool same = offer.value == sourceOffer && module.value == sourceModule;
    // Handed to saveModuleAs, which runs it inside its transaction; a throw from here undoes the
    // whole step. It captures locals by reference, so it must not be kept beyond that call.
    const auto copyCosts = [&] {
        // Storing a module over itself has to skip this: deleting the target's costs first would
        // delete the very rows to be copied.
        if (!same) {
            // The cost operations log their own failure; the copy is then undone whole.
            const model::LogSink costLog = [this](const model::LogLine& l) {
                if (m_s.log)
                    m_s.log(l.text, l.code);
            };
            auto costs = [](bool done) {
                if (!done)
                    throw std::runtime_error("the additional costs could not be copied");
            };
            // The module's extra charges replace whatever the target held.
            costs(model::DeleteAddCosts(offers, offer.value, module.value, costLog));
            costs(model::SaveAsAddCosts(offers, offer.value, module.value, sourceOffer, sourceModule, costLog));
            // Copying 5/2 to 9/1 replaces the costs of 9/1 with those of 5/2. If offer 9 is new,
            // 9/0 is also replaced with 5/0, the offer's own charges; if offer 9 exists, its
            // charges under 9/0 stay.
            if (!offerStored) {
                // A new offer takes the offer's own charges along; charges
                // left under the number by an offer deleted before go.
                costs(model::DeleteAddCosts(offers, offer.value, 0, costLog));
                costs(model::SaveAsAddCosts(offers, offer.value, 0, sourceOffer, 0, costLog));
            }
        }
    };
    // Into another offer that has a record, that record stays as it is.
    const bool takeOfferRecord = offerStored && offer.value != sourceOffer;
    // The copy carries its own error mark, as a save would set it.
    const model::OpenModuleNumbers saved =
        m_s.host->saveModuleAs(offer.value, module.value, takeOfferRecord, st->ErrorCount, copyCosts);
    if (saved == model::OpenModuleNumbers::NotDone)
        return Outcome::Failed;  // rolled back
    // Read from the state and not from the fields: after a successful store it holds the copy's
    // numbers.
    setStatus(QStringLiteral("Last offer"), st->CurOfferId);
    setStatus(QStringLiteral("Last module"), st->CurModulId);
    Load_Tree_From_DB(0);
    // Stored, the copy is the open module, and a start brings it back as
    // well: a recovery copy that could not be written is told by its box.
    return Outcome::Saved;
}

OpenOfferModel::Outcome OpenOfferModel::doPrototype()
{
    const Number offer = number(Text2);
    const Number module = number(Text3);
    if (!offer.valid || !module.valid) {
        refusedBox = offer.valid ? Box::Module : Box::Offer;
        if (m_s.ask)
            m_s.ask(T(22), ui::vbOKOnly, ui::vbOK);
        return Outcome::Refused;
    }
    db::Database* offers = m_s.state ? m_s.state->OffersDb.get() : nullptr;
    if (!offers
        || offers->scalar(QStringLiteral("SELECT COUNT(*) FROM Modul_propertis WHERE Offerta_id = ? AND Modul_id = ?"),
                          {offer.value, module.value})
                   .toInt()
               == 0) {
        // A prototype without rows would fill new constructions with nothing.
        refusedBox = Box::Module;
        if (m_s.ask)
            m_s.ask(T(23), ui::vbOKOnly, ui::vbOK);
        return Outcome::Refused;
    }
    setCurAction("Modul_Prototype");
    const QString label = QString::number(offer.value) + u'/' + QString::number(module.value);
    QString tip;
    const bool tips = m_s.state && m_s.state->ShowTooltips;
    if (tips) {
        // The tip takes the first line of the comment. The CR LF pair is looked for first, so the
        // CR does not end up in the tip; a comment without a line break is used whole.
        qsizetype end = Active_Comment.indexOf(QStringLiteral("\r\n"));
        if (end < 0)
            end = Active_Comment.indexOf(u'\n');
        tip = (m_s.langText ? m_s.langText(QStringLiteral("Eval_obj_Form"), 6) : QString()) + QStringLiteral(": ")
              + (end < 0 ? Active_Comment : Active_Comment.left(end));
    }
    QString shown;
    if (m_s.host)
        shown = m_s.host->setPrototype(offer.value, module.value, label, tips ? &tip : nullptr);
    setStatus(QStringLiteral("Prototype comment"), tips ? tip : shown);
    setStatus(QStringLiteral("Last prototype"), label);
    return Outcome::Prototyped;
}

OpenOfferModel::Outcome OpenOfferModel::doDelete()
{
    setCurAction("Modul_Delete");
    const Number offer = number(Text2);
    const Number module = number(Text3);
    // An empty module field means the whole offer, but a wrong entry such as 0 is refused.
    // Otherwise a typing error in the module field would turn into deleting every module of the
    // offer.
    if (!offer.valid || (module.typed && !module.valid)) {
        refusedBox = offer.valid ? Box::Module : Box::Offer;
        if (m_s.ask)
            m_s.ask(T(22), ui::vbOKOnly, ui::vbOK);
        return Outcome::Refused;
    }
    // The one lock rule: a locked module, and an offer that holds one, stay.
    if (refusedByLock(offer.value, module.typed ? module.value : 0, ModuleChange::Delete))
        return Outcome::Cancelled;
    const bool wholeOffer = !module.typed;
    const QString question = wholeOffer ? QString(T(19) + u'?') : QString(T(18) + u' ' + QString::number(module.value) + u'?');
    // Uses question and not ask, so the box appears even while messages go to the log. Without the
    // callback the answer is Cancel and nothing is deleted.
    const int answer = m_s.question ? m_s.question(question, ui::vbOKCancel) : int(ui::vbCancel);
    if (answer != ui::vbOK)
        return Outcome::Refused;
    const bool ok = m_s.host && (wholeOffer ? m_s.host->deleteOffer(offer.value)
                                            : m_s.host->deleteModule(offer.value, module.value));
    if (!ok)
        return Outcome::Failed;
    // Emptied so that a second OK does not act on numbers that are gone; it is refused for the
    // missing offer number. After a failed delete the fields and the tree stay as they were.
    Text2.clear();
    Text3.clear();
    Load_Tree_From_DB(0);
    return Outcome::Deleted;
}

void OpenOfferModel::closingSteps(Outcome out)
{
    if (!m_s.host)
        return;
    // Save as and Delete store the copy (Save as the emptied history too)
    // within their step: written again here, a failure would tell a step
    // that is stored whole as failed.
    if (out != Outcome::Saved && out != Outcome::Deleted) {
        // Undo snapshots belong to the module they were taken of.
        if (out == Outcome::Opened)
            m_s.host->Working_Snapshots_Clear();
        // Runs for the other outcomes that get here, refusals and failures included. After Opened
        // the snapshots are cleared first, so the save no longer meets those of the replaced
        // module.
        m_s.host->Modul_propertis_save();
    }
    m_s.host->InitTreeViewAddElem();
}

void OpenOfferModel::OK_Command_Click()
{
    if (m_s.setBusy)
        m_s.setBusy(true);
    setCurAction("Module_Open");
    // Reset on each OK, so a box named by an earlier refusal does not take the keyboard again
    // after a later success.
    refusedBox = Box::None;
    try {
        Outcome out = Outcome::None;
        switch (OpenOfferMode) {
        case Open: out = doOpen(); break;
        case SaveAs: out = doSaveAs(); break;
        case Prototype: out = doPrototype(); break;
        case Delete: out = doDelete(); break;
        default: break;
        }
        lastOutcome = out;
        // A cancelled overwrite and a refusal for a lock end at once.
        if (out != Outcome::Cancelled)
            closingSteps(out);
    } catch (const std::exception& e) {
        // Also covers a throw from closingSteps: an Opened or Prototyped already noted in
        // lastOutcome then becomes Failed.
        lastOutcome = Outcome::Failed;
        logError("  OK_Command_Click: ", e);
    }
    // Placed after the catch, so the busy state and the action name are cleared after a failed
    // step as well.
    if (m_s.setBusy)
        m_s.setBusy(false);
    if (m_s.state)
        m_s.state->CurAction.clear();
}

}  // namespace vx::offers
