#pragma once
// The saw job writers of the cutting manager: each turns the loaded plan
// into the bytes of its saw's file, then saves them through the job save.
// A writer refuses the whole file when a value does not fit its field or a
// piece cannot be cut; the refusal goes to the log, naming bar, piece,
// field and value.

#include "common/cut_list_text.h"
#include "production/cutting_manager/writers/job_file.h"
#include "production/plans/urban_labels.h"

#include <QDateTime>

namespace vx::production {

// The file bodies, without the save's closing CR LF; nullopt and *error on
// a refusal.
std::optional<QString> schucoText(const PlanBars& plan, const QDateTime& now, QString* error);
std::optional<QString> elumatecE550Text(const PlanBars& plan, QString* error);
// Pieces parsed with the plan's colour and offer texts (options); the
// counter starts at firstCounter.
std::optional<QString> dovirText(const PlanBars& plan, int firstCounter, const vx::common::PieceTextOptions& options,
                                 QString* error);

std::optional<QString> omrmText(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error);

// The cells and closing commas, without the template.
std::optional<QString> siemensTt405Cells(const PlanBars& plan, const vx::common::PieceTextOptions& options,
                                         QString* error);

// Every line with its CR LF (the save adds the empty last line).
std::optional<QString> libraText(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error);

// Values escaped for XML; the head lists every profile of the plan.
std::optional<QString> v2k2Text(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error);

// 85 characters and CR LF a piece.
std::optional<QString> kombimatecText(const PlanBars& plan, QString* error);

// The section size of a profile id (Dim_in + Dim_out, 0 when the catalogue
// has no row); nullopt and *error on a failure.
using UsfSectionLookup = std::function<std::optional<qint64>(const QString& id, QString* error)>;
std::optional<QString> unifiedFormatText(const PlanBars& plan, const UsfSectionLookup& section, QString* error);
std::optional<qint64> usfSectionSize(CuttingManagerHost& host, const QString& id, QString* error);

// Characters 2*ParN-1 and 2*ParN of text, as codePage bytes, packed into
// one word (the first + 256 x the second); 0 past the text's end.
double String2digits(int ParN, const QString& String_var, const QString& codePage);
// The recipe texts of a plan in number order (RECIP001 first), each with
// its closing empty line.
std::optional<QStringList> kabanRecipes(const PlanBars& plan, const vx::common::PieceTextOptions& options,
                                        const QDateTime& now, const QString& codePage, QString* error);

// The writers (FileLoaded: the loaded plan).
JobStatus Print_Schuco_PTD(CuttingManagerHost& host, const QString& FileLoaded);
JobStatus Print_Elumatec(CuttingManagerHost& host, const QString& FileLoaded);
JobStatus Print_Dovir(CuttingManagerHost& host, const QString& FileLoaded, const vx::common::PieceTextOptions& options);
JobStatus Print_Dovir_New(CuttingManagerHost& host, const QString& FileLoaded,
                          const vx::common::PieceTextOptions& options);
JobStatus Print_OMRM_113_barkot(CuttingManagerHost& host, const QString& FileLoaded,
                                const vx::common::PieceTextOptions& options);
// The template "Util/DovirSiemensTT405.csv" of the program folder comes first.
JobStatus Print_Dovir_Siemens_tt405(CuttingManagerHost& host, const QString& FileLoaded,
                                    const vx::common::PieceTextOptions& options);
JobStatus Print_Libra(CuttingManagerHost& host, const QString& FileLoaded, const vx::common::PieceTextOptions& options);
JobStatus Print_V2K2_format(CuttingManagerHost& host, const QString& FileLoaded,
                            const vx::common::PieceTextOptions& options);
JobStatus Print_KOMBIMATEC(CuttingManagerHost& host, const QString& FileLoaded);
JobStatus Print_USF(CuttingManagerHost& host, const QString& FileLoaded);
// Into "Receteler" of the plans folder, no dialog.
JobStatus Print_Kaban_Mitsubishi(CuttingManagerHost& host, const QString& FileLoaded,
                                 const vx::common::PieceTextOptions& options);
// The Kaban cut list: a line per piece, a stock line after a bar with a rest.
std::optional<QString> kabanCutList(const PlanBars& plan, const vx::common::PieceTextOptions& options, QString* error);
JobStatus Print_Kaban_Mitsubishi2Kabancut(CuttingManagerHost& host, const QString& FileLoaded,
                                          const vx::common::PieceTextOptions& options);

// The Elumatec 555 job: the Urban job file's header and records (without
// the save's CR LF; empty when the plan has no piece) and the labels of its
// pieces and of the remnants reaching minStick, with the counter
// "BARcodeID" after the run (set when there are labels).
struct Elumatec555Job {
    QString job;
    QString labels;  // joined, without the label file's closing CR LF
    int64_t counter = 0;
};
std::optional<Elumatec555Job> elumatec555Job(const PlanBars& plan, const LabelTemplates& templates, int64_t minStick,
                                             const vx::common::PieceTextOptions& options, QString* error);
// The label file beside a job file: ".etk" in place of its extension, or added.
QString elumatec555LabelPath(const QString& jobPath);
// MinStick: the window's shortest remnant that gets a label.
JobStatus Print_Elumatec555(CuttingManagerHost& host, const QString& FileLoaded, int32_t MinStick,
                            const vx::common::PieceTextOptions& options);

// The writer Transmit calls for a machine type; nullopt when the type has
// no job writer built.
// options: how the plan's pieces are parsed (the window's colours, offers
// and side names); minStick: the window's shortest remnant worth a label.
std::optional<JobStatus> writeJobFile(int machineType, CuttingManagerHost& host, const QString& FileLoaded,
                                      const vx::common::PieceTextOptions& options, int32_t minStick);

}  // namespace vx::production
