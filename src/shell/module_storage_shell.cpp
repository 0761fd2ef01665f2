#include "shell/module_storage_shell.h"

#include "common/language_texts.h"
#include "common/message_log.h"
#include "common/program_state.h"
#include "drawing/drawing_session.h"
#include "drawing/drawing_state.h"
#include "geometry/catalogue_db.h"
#include "geometry/module_totals.h"
#include "geometry/working_session.h"
#include "model/additional_costs.h"
#include "model/stored_module_db.h"
#include "model/working_table_db.h"
#include "platform/db/database.h"
#include "platform/vb/vb_number.h"
#include "reports/offer_documents/module_extended_info.h"
#include "shell/drawing_workbench.h"
#include "shell/main_form_model.h"

#include <QTimer>
#include <QWidget>

namespace vx::shell {

ModuleStorageShell::ModuleStorageShell(ShellContext ctx, MainFormModel& form, DrawingWorkbench& bench,
                                       std::function<QWidget*()> drawWindow)
    : m_ctx(ctx), m_form(form), m_bench(bench), m_drawWindow(std::move(drawWindow))
{
}

model::StorageContext ModuleStorageShell::context()
{
    common::ProgramState& st = m_ctx.state;
    common::MessageLog* log = &m_ctx.log;
    model::StorageContext c{*st.WorkDb, st.OffersDb.get(), m_ctx.settings, {}, {}, {}, this, {}, {},
                            st.AutomaticExportMode == 1, {}};
    c.log = [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); };
    c.langText = [&st](const QString& w, int n) { return common::LangText(st, w, n); };
    c.now = [&st] { return st.now(); };
    c.priceCategories = priceCategories;
    c.extendedInfo = [this](const model::ModuleSession& s) { return describeModule(s); };
    c.currencies = [&st] {
        return st.ConfigDb ? model::ChargeCurrencies::load(*st.ConfigDb, st.CurrencyText)
                           : model::ChargeCurrencies(st.CurrencyText);
    };
    return c;
}

model::ModuleExtendedTexts ModuleStorageShell::describeModule(const model::ModuleSession& s, bool quiet)
{
    common::ProgramState& st = m_ctx.state;
    common::MessageLog* log = &m_ctx.log;
    std::unique_ptr<geometry::CatalogueDb> ownPrices;
    if (st.CatalogDb)
        ownPrices = std::make_unique<geometry::CatalogueDb>(
            *st.CatalogDb, st.GlazingDb.get(), [&st](const QString& w, int n) { return common::LangText(st, w, n); });
    reports::ExtendedInfoContext x{*st.WorkDb, st.CatalogDb.get(), st.GlazingDb.get(), m_ctx.settings, ownPrices.get()};
    x.CurOfferId = s.CurOfferId();
    x.CurModulId = s.CurModulId();
    x.Modul_Count = s.record.Modul_Count;
    x.OfferPriceScheme = s.scheme;
    x.CurrencyText = st.CurrencyText;
    x.decimalSeparator = vb::decimalSeparator();
    x.langText = [&st](const QString& form, int n) { return common::LangText(st, form, n); };
    if (!quiet)
        x.log = [log](const model::LogLine& l) { log->LogMessage(l.text, l.elementText, l.code, l.withContext); };
    // A walk that failed has logged why; the save keeps what it described.
    return reports::statinfoTexts(reports::ModuleExtendedInfo(x));
}

void ModuleStorageShell::takeFromProgram()
{
    const common::ProgramState& st = m_ctx.state;
    m_s.record.Offerta_id = st.CurOfferId;
    m_s.record.Modul_id = st.CurModulId;
    m_s.record.Draw_Dimensions = st.Dims.DrawDimensions;
    m_s.record.Offer_Dimensions = st.Dims.OfferDimensions;
    m_s.record.Scheme_Dimensions = st.Dims.SchemeDimensions;
    // The offer window and the price-scheme windows edit the program's copy.
    m_s.offer = st.OfferRec;
    m_s.scheme = st.OfferPriceScheme;
    // The session is made by the drawing once the databases are open.
    if (drawing::DrawingSession* d = m_bench.openSession()) {
        m_s.record.shape = d->geometry().module;
        m_s.record.Id_Counter = d->construction().IdCounter;
        geometry::storeTotals(d->geometry().totals, m_s.record);
    }
}

void ModuleStorageShell::giveToProgram(bool reloadRows)
{
    common::ProgramState& st = m_ctx.state;
    st.CurOfferId = m_s.CurOfferId();
    st.CurModulId = m_s.CurModulId();
    st.Dims.DrawDimensions = m_s.record.Draw_Dimensions;
    st.Dims.OfferDimensions = m_s.record.Offer_Dimensions;
    st.Dims.SchemeDimensions = m_s.record.Scheme_Dimensions;
    st.OfferRec = m_s.offer;
    st.OfferPriceScheme = m_s.scheme;
    drawing::DrawingSession* d = reloadRows ? m_bench.session() : m_bench.openSession();
    if (!d)
        return;
    d->geometry().module = m_s.record.shape;
    if (reloadRows) {
        d->working().load();
        d->construction().IdCounter = m_s.record.Id_Counter;
    }
    m_bench.syncState();
}

void ModuleStorageShell::Modul_Propertis_New()
{
    if (!m_ctx.state.WorkDb)
        return;
    takeFromProgram();
    auto c = context();
    model::Modul_Propertis_New(c, m_s);
    giveToProgram(false);
}

void ModuleStorageShell::Modul_propertis_Recovery_load()
{
    if (!m_ctx.state.WorkDb)
        return;
    auto c = context();
    const model::RecoveryOutcome outcome = model::Modul_propertis_Recovery_load(c, m_s);
    if (outcome != model::RecoveryOutcome::Restored && outcome != model::RecoveryOutcome::WithoutOffer)
        return;
    giveToProgram(true);
    // The copy may hold changes that were never saved: it is unsaved unless
    // its rows are those the offer holds for the module.
    setStored(recoveredAsStored());
    if (drawing::DrawingSession* d = m_bench.session()) {
        // Where undo stood with these rows, the change they hold beyond the
        // last snapshot included: the first undo keeps it first.
        auto& undo = d->working().snapshots();
        undo.UndoCount = m_s.UndoCount;
        undo.UndoPos = m_s.UndoPos;
        undo.UnsavedChange = m_s.UnsavedChange;
        d->state().SelectedIds.clear();
        m_bench.showDrawWindow();
        // The rows recalculated and stored as one, or left as the copy holds
        // them (told): both are the module the copy describes.
        try {
            d->working().atomically([d] {
                d->working().recalculate(true);
                return true;
            });
        } catch (const std::exception& e) {
            m_ctx.log.LogMessage(QStringLiteral("Error Modul_propertis_Recovery_load - ") + QString::fromUtf8(e.what()),
                                 QString(), 0);
        }
        d->fitScale();
        d->redraw();
        // At start-up the windows get their final sizes only once the main
        // window is shown: the scale is fitted again then.
        if (QWidget* w = m_drawWindow ? m_drawWindow() : nullptr) {
            QTimer::singleShot(0, w, [this] {
                m_bench.keepDrawWindowBesideTools();
                if (drawing::DrawingSession* s = m_bench.openSession()) {
                    s->fitScale();
                    s->redraw();
                }
            });
        }
    }
}

bool ModuleStorageShell::recoveredAsStored() const
{
    const common::ProgramState& st = m_ctx.state;
    if (!st.OffersDb || !st.WorkDb || st.CurOfferId <= 0 || st.CurModulId <= 0)
        return false;
    try {
        model::Construction recovered;
        model::loadWorkingTable(*st.WorkDb, recovered);
        return model::loadStoredModule(*st.OffersDb, st.CurOfferId, st.CurModulId).construction.rows == recovered.rows;
    } catch (const std::exception&) {
        return false;  // a module the offer lacks, or one that cannot be read
    }
}

bool ModuleStorageShell::Modul_save()
{
    takeFromProgram();
    auto c = context();
    m_lastSaveFailure.clear();
    // No save writes over a locked module or into a locked offer, whoever
    // asks; a lock that cannot be read stops the save with why.
    m_lastSaveStored = false;
    QString refusal;
    try {
        if (const offers::StoredLock lock = storedLock(); lock != offers::StoredLock::None)
            refusal = lockText(lock);
    } catch (const std::exception& e) {
        refusal = lockQueryFailure(e);
    }
    if (!refusal.isEmpty()) {
        m_lastSaveFailure = refusal;
        m_ctx.log.LogMessage(m_lastSaveFailure, QString(), 0, true, QStringLiteral("Modul_save"));
        return false;
    }
    // The user reads what failed; the event log keeps the step as well.
    common::MessageLog* log = &m_ctx.log;
    c.log = [this, log](const model::LogLine& l) {
        if (l.code == 0 && m_lastSaveFailure.isEmpty())
            m_lastSaveFailure = l.text;
        log->LogMessage(l.text, l.elementText, l.code, l.withContext,
                        l.code == 0 ? QStringLiteral("Modul_save") : QString());
    };
    m_lastSaveStored = model::Modul_save(c, m_s);
    if (!m_lastSaveStored)
        return false;
    m_changed = false;
    setStored(true);
    // A new offer row gave the record its creation date.
    m_ctx.state.OfferRec = m_s.offer;
    // A start brings the module back with the dates just stored, unless a
    // run has the user's module kept aside: that copy is the user's.
    if (m_ctx.state.WorkDb && !model::userModuleKept(*m_ctx.state.WorkDb))
        writeRecoveryCopy();
    return true;
}

bool ModuleStorageShell::savesNothing()
{
    if (!m_ctx.state.WorkDb)
        return false;
    takeFromProgram();
    auto c = context();
    c.extendedInfo = [this](const model::ModuleSession& s) { return describeModule(s, true); };
    return model::moduleSaveWritesNothing(c, m_s);
}

offers::OfferSave ModuleStorageShell::Offerta_propertis_save()
{
    takeFromProgram();
    auto c = context();
    const offers::OfferSave r = offers::Offerta_propertis_save(c, m_s);
    if (r == offers::OfferSave::Saved)
        m_ctx.state.OfferRec = m_s.offer;
    return r;
}

void ModuleStorageShell::setModuleLockFlag(int16_t flag)
{
    m_s.record.lock_flag = flag;
}

ModuleStorageShell::Held ModuleStorageShell::held() const
{
    const common::ProgramState& st = m_ctx.state;
    return {m_s, st.CurOfferId, st.CurModulId, st.Dims, st.OfferRec, st.OfferPriceScheme,
            m_changed, m_neverStored, m_storedAt, m_copiedAt};
}

void ModuleStorageShell::restore(const Held& h)
{
    common::ProgramState& st = m_ctx.state;
    m_s = h.session;
    st.CurOfferId = h.offer;
    st.CurModulId = h.modul;
    st.Dims = h.dims;
    st.OfferRec = h.offerRecord;
    st.OfferPriceScheme = h.scheme;
    m_changed = h.changed;
    m_neverStored = h.neverStored;
    m_storedAt = h.storedAt;
    m_copiedAt = h.copiedAt;
    m_bench.syncState();
    auto c = context();
    model::showModuleState(c, m_s);
    m_bench.showUnsavedMark();
}

bool ModuleStorageShell::openModule(int32_t offerId, int32_t modulId, bool recoveryCopy, bool draw)
{
    if (!m_ctx.state.WorkDb)
        return false;
    takeFromProgram();
    const Held before = held();
    auto c = context();
    drawing::DrawingSession* d = m_bench.session();
    // The drawing takes the rows and recalculates them in the open's one
    // transaction; the copy is written from what it computed.
    model::ModuleStep step;
    step.recoveryCopy = recoveryCopy;
    step.history = d ? &d->working().snapshots() : nullptr;
    step.alsoStore = [this, d] {
        giveToProgram(true);
        if (d)
            d->working().recalculate(true);
        takeFromProgram();
    };
    bool opened = false;
    try {
        const auto open = [&] { return model::Modul_open(c, m_s, offerId, modulId, step); };
        opened = d ? d->working().atomically(open) : open();
    } catch (const std::exception& e) {
        // Only the commit itself throws past the open's own report.
        m_ctx.log.LogMessage(QStringLiteral("Error Modul_open - ") + QString::fromUtf8(e.what()), QString(), 0);
    }
    if (!opened) {
        restore(before);
        return false;
    }
    if (d) {
        if (draw) {
            d->dropSelection();
            d->fitScale();
            d->redraw();
        } else {
            // A run that draws nothing puts the user's module and its pick back.
            d->state().SelectedIds.clear();
        }
    }
    m_changed = false;
    setStored(true);
    if (recoveryCopy)
        m_copiedAt = changeCount();
    return true;
}

ModuleStorageShell::KeptModule ModuleStorageShell::keepModule()
{
    KeptModule k;
    takeFromProgram();
    k.session = m_s;
    k.changed = m_changed;
    k.unsaved = unsaved();
    if (drawing::DrawingSession* d = m_bench.openSession()) {
        k.rows = d->construction();
        k.selection = d->state().SelectedIds;
    } else if (m_ctx.state.WorkDb) {
        model::loadWorkingTable(*m_ctx.state.WorkDb, k.rows);
    }
    // A restart before the put back brings this module back, not the run's.
    if (m_ctx.state.WorkDb) {
        auto c = context();
        model::keepUserModule(c, k.session, k.rows);
    }
    return k;
}

void ModuleStorageShell::putBackModule(const KeptModule& kept)
{
    if (!m_ctx.state.WorkDb)
        return;
    m_s = kept.session;
    auto c = context();
    drawing::DrawingSession* d = m_bench.session();
    // With no module open before the run there is nothing to put back
    // on the drawing: an empty construction has no outline to draw.
    const bool drawn = !kept.rows.rows.empty();
    // Rows, their recalculation, the emptied undo history and the copy: one
    // transaction, which also ends the keeping.
    model::ModuleStep step;
    step.history = d ? &d->working().snapshots() : nullptr;
    step.alsoStore = [this, d, drawn] {
        giveToProgram(true);
        if (d && drawn)
            d->working().recalculate(true);
        takeFromProgram();
    };
    bool stored = false;
    try {
        const auto put = [&] { return model::putBackUserModule(c, m_s, kept.rows, step); };
        stored = d ? d->working().atomically(put) : put();
    } catch (const std::exception& e) {
        m_ctx.log.LogMessage(QStringLiteral("Error  putBackModule - ") + QString::fromUtf8(e.what()), QString(), 0);
    }
    // The user's module comes back whatever happens (this runs as a run
    // ends, also when it failed): into the drawing always, its rows into
    // Working_table when they can be written. A restart finds it kept until
    // the next copy is written.
    if (!stored) {
        m_s = kept.session;
        giveToProgram(false);
        if (d)
            d->construction() = kept.rows;
        try {
            model::saveWorkingTable(*m_ctx.state.WorkDb, kept.rows);
        } catch (const std::exception& e) {
            m_ctx.log.LogMessage(QStringLiteral("Error  putBackModule - ") + QString::fromUtf8(e.what()), QString(), 0);
        }
    }
    model::showModuleState(c, m_s);
    if (d) {
        d->state().SelectedIds = kept.selection;
        if (drawn) {
            d->fitScale();
            d->redraw();
        }
    }
    m_changed = kept.changed;
    setStored(!kept.unsaved);
    if (stored)
        m_copiedAt = changeCount();
}

model::OpenModuleNumbers ModuleStorageShell::saveModuleAs(int32_t offerId, int32_t modulId, bool takeOfferRecord,
                                                          const std::function<void()>& withinOffers,
                                                          const std::function<bool()>& afterStore)
{
    if (!m_ctx.state.WorkDb || !m_ctx.state.OffersDb)
        return model::OpenModuleNumbers::NotDone;
    takeFromProgram();
    auto c = context();
    model::ModuleSession copy = m_s;
    copy.record.Offerta_id = offerId;
    copy.record.Modul_id = modulId;
    model::OpenModuleNumbers saved = model::OpenModuleNumbers::NotDone;
    if (!takeOfferRecord || offers::Offerta_propertis_load(c, copy, offerId)) {
        drawing::DrawingSession* d = m_bench.openSession();
        saved = model::storeModuleAs(c, m_s, copy, d ? &d->working().snapshots() : nullptr, withinOffers, afterStore);
    }
    if (saved == model::OpenModuleNumbers::NotDone) {
        // The target offer's record may have been shown.
        model::showModuleState(c, m_s);
        return saved;
    }
    giveToProgram(false);
    m_bench.moduleRenumbered();
    m_changed = false;
    m_lastSaveStored = true;
    setStored(true);
    if (saved == model::OpenModuleNumbers::Done)
        m_copiedAt = changeCount();
    return saved;
}

bool ModuleStorageShell::deleteStored(bool takesOpenModule, const std::function<bool(model::StorageContext&)>& remove)
{
    if (!m_ctx.state.WorkDb)
        return false;
    auto c = context();
    if (!takesOpenModule)
        return remove(c);
    takeFromProgram();
    model::ModuleSession none = m_s;
    none.record.Offerta_id = 0;
    none.record.Modul_id = 0;
    none.record.lock_flag = 0;
    none.LockRequest = 0;
    if (model::changeOpenModuleNumbers(c, "Modul_Delete", m_s, none, nullptr, [&] { return remove(c); }) ==
        model::OpenModuleNumbers::NotDone)
        return false;
    forgetStoredModule();
    return true;
}

bool ModuleStorageShell::deleteModule(int32_t offerId, int32_t modulId)
{
    const common::ProgramState& st = m_ctx.state;
    return deleteStored(st.CurOfferId == offerId && st.CurModulId == modulId, [=](model::StorageContext& c) {
        return model::Modul_Delete(c, offerId, modulId, false);
    });
}

bool ModuleStorageShell::deleteOffer(int32_t offerId)
{
    return deleteStored(m_ctx.state.CurOfferId == offerId,
                        [=](model::StorageContext& c) { return model::Offerta_Delete(c, offerId); });
}

void ModuleStorageShell::forgetStoredModule()
{
    // The construction stays in the drawing, but under no numbers: a save
    // (the first step of every report run) must not store the deleted
    // module again, nor bring back its offer. The copy says so already.
    takeFromProgram();
    m_s.record.Offerta_id = 0;
    m_s.record.Modul_id = 0;
    m_s.record.lock_flag = 0;
    m_s.LockRequest = 0;
    giveToProgram(false);
    m_bench.moduleRenumbered();
    m_lastSaveStored = false;
    setStored(false);
    m_copiedAt = changeCount();
    auto c = context();
    model::showModuleState(c, m_s);
}

std::function<void()> ModuleStorageShell::newModuleCreated(int16_t modulCount, const std::function<void()>& editRecord)
{
    const int32_t previousOffer = m_s.CurOfferId();
    // The program holds the new module's numbers already; what it held
    // before is the drawing workbench's to put back.
    Held before = held();
    before.offer = previousOffer;
    before.modul = m_s.CurModulId();
    try {
        takeFromProgram();
        // A module of another offer: that offer's record, or a new one.
        if (m_s.CurOfferId() != previousOffer && m_ctx.state.OffersDb) {
            auto c = context();
            const int32_t offer = m_s.CurOfferId();
            const bool stored =
                m_ctx.state.OffersDb->scalar(QStringLiteral("SELECT COUNT(*) FROM Offerta_propertis WHERE Offerta_id = ?"), {offer})
                    .toInt() > 0;
            if (stored) {
                offers::Offerta_propertis_load(c, m_s, offer);
            } else {
                offers::Offerta_Propertis_New(c, m_s, m_ctx.state.ConfigDb.get());
                // Charges left under the number by an offer deleted before belong to no one.
                if (!model::DeleteAddCostsOfferAll(*m_ctx.state.OffersDb, offer, c.log) && c.log)
                    c.log(model::LogLine{QStringLiteral("The additional costs left under offer %1 stay with it").arg(offer),
                                         QString(), 0, true});
            }
        }
        m_s.record.Modul_Count = modulCount;
        auto c = context();
        model::Modul_Propertis_New(c, m_s);
        m_s.record.Id_Counter = 2;
        giveToProgram(false);
        if (editRecord) {
            editRecord();
            takeFromProgram();
        }
        // The first copy, in the transaction of the rows (the drawing's).
        model::ModuleStep step;
        step.recoveryCopy = true;
        model::storeModuleStep(c, m_s, step, {});
    } catch (...) {
        restore(before);
        throw;
    }
    m_changed = false;
    setStored(false);
    m_copiedAt = changeCount();
    return [this, before] { restore(before); };
}

void ModuleStorageShell::saveRecoveryCopy(bool afterEdit)
{
    // A release that changed nothing (a selection) finds the copy current.
    if (!afterEdit || changeCount() != m_copiedAt)
        writeRecoveryCopy();
    if (afterEdit)
        m_changed = true;
    m_bench.showUnsavedMark();
}

void ModuleStorageShell::writeRecoveryCopy()
{
    if (!m_ctx.state.WorkDb)
        return;
    takeFromProgram();
    auto c = context();
    if (model::Modul_propertis_save(c, m_s))
        m_copiedAt = changeCount();
}

int64_t ModuleStorageShell::changeCount() const
{
    drawing::DrawingSession* d = m_bench.openSession();
    return d ? d->working().snapshots().Changes : 0;
}

void ModuleStorageShell::setStored(bool stored)
{
    m_neverStored = !stored;
    m_storedAt = changeCount();
    m_bench.showUnsavedMark();
}

offers::StoredLock ModuleStorageShell::storedLock() const
{
    const common::ProgramState& st = m_ctx.state;
    if (!st.OffersDb || st.CurOfferId <= 0 || st.CurModulId <= 0)
        return offers::StoredLock::None;
    return offers::storedModulesLock(st.OffersDb.get(), st.CurOfferId, st.CurModulId, offers::ModuleChange::Write);
}

QString ModuleStorageShell::lockQueryFailure(const std::exception& e) const
{
    const auto* dbe = dynamic_cast<const db::DbError*>(&e);
    return common::LangText(m_ctx.state, QStringLiteral("Main_form"), model::kTextModuleNotSaved) +
           (dbe ? dbe->message() : QString::fromUtf8(e.what()));
}

QString ModuleStorageShell::lockUnread() const
{
    if (m_s.record.locked())
        return QString();
    try {
        storedLock();
        return QString();
    } catch (const std::exception& e) {
        return lockQueryFailure(e);
    }
}

QString ModuleStorageShell::lockText(offers::StoredLock lock) const
{
    return common::LangText(m_ctx.state, QString::fromLatin1(offers::kLockTextWindow), offers::storedLockText(lock));
}

bool ModuleStorageShell::locked() const
{
    if (m_s.record.locked())
        return true;
    try {
        return storedLock() != offers::StoredLock::None;
    } catch (const std::exception&) {
        return false;  // no lock: the save says why it could not read one
    }
}

QString ModuleStorageShell::lockRefusal() const
{
    if (m_s.record.locked())
        return QString();
    try {
        const offers::StoredLock lock = storedLock();
        return lock == offers::StoredLock::None ? QString() : lockText(lock);
    } catch (const std::exception&) {
        return QString();
    }
}

bool ModuleStorageShell::unsaved() const
{
    if (m_s.CurOfferId() <= 0 || m_s.CurModulId() <= 0)
        return false;
    return m_neverStored || changeCount() != m_storedAt;
}

QSizeF ModuleStorageShell::drawingArea() const
{
    QWidget* w = m_drawWindow ? m_drawWindow() : nullptr;
    return w ? QSizeF(w->width(), w->height()) : QSizeF();
}

void ModuleStorageShell::setDrawCaption(const QString& text)
{
    if (QWidget* w = m_drawWindow ? m_drawWindow() : nullptr) {
        w->setWindowTitle(withUnsavedMark(text));
        m_bench.showUnsavedMark();
    }
}

void ModuleStorageShell::setStatusText(int panel, const QString& text)
{
    m_form.statusBar1().setText(panel, text);
}

void ModuleStorageShell::setDimensionPicture(int picture)
{
    m_form.statusBar1().setPicture(10, picture);
}

void ModuleStorageShell::enableStatusPanel(int)
{
    // The main window enables panels 12 and 13 with the module menus.
}

}  // namespace vx::shell
