#pragma once
// The administration window's copy conversions: a catalogue, offers,
// glazing or store database appended to another of its kind (the older
// layouts converted on the way), with the window's messages: the
// completion text (Conv, 71), or the operation's name, " - " and why not.

#include "admin/database_copy.h"

namespace vx::admin {

struct AdminContext;

// The operation under its name ("VexlanConvert", ...): copies, then shows
// its one message. Returns the copy's outcome.
CopyOutcome runCopyConversion(const AdminContext& ctx, const QString& name, vx::database::DbKind kind,
                              const QString& Sourse_DB, const QString& Dest_DB, const CopyServices& services = {});

CopyOutcome VexlanConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                          const CopyServices& services = {});
CopyOutcome OffersConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                          const CopyServices& services = {});
CopyOutcome GlassesConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                           const CopyServices& services = {});
CopyOutcome StoreConvert(const AdminContext& ctx, const QString& Sourse_DB, const QString& Dest_DB,
                         const CopyServices& services = {});

}  // namespace vx::admin
