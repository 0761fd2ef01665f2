/*
 * Picks the job writer for a machine type and hands its outcome back unchanged, so the caller
 * needs to know none of the formats.
 */
#include "production/cutting_manager/writers/job_writers.h"

namespace vx::production {

std::optional<JobStatus> writeJobFile(int machineType, CuttingManagerHost& host, const QString& FileLoaded,
                                      const vx::common::PieceTextOptions& options, int32_t minStick)
{
    // An empty result means that no writer ran, which differs from a writer that ended without a
    // file. Case 9 alone takes minStick, and case 13 leads to the numbered recipes, not to the
    // Kaban cut list.
    switch (machineType) {
    case 2:
        return Print_Elumatec(host, FileLoaded);
    case 3:
        return Print_Dovir(host, FileLoaded, options);
    case 12:
        return Print_Dovir_New(host, FileLoaded, options);
    case 11:
        return Print_OMRM_113_barkot(host, FileLoaded, options);
    case 10:
        return Print_Dovir_Siemens_tt405(host, FileLoaded, options);
    case 7:
        return Print_Libra(host, FileLoaded, options);
    case 8:
        return Print_V2K2_format(host, FileLoaded, options);
    case 6:
        return Print_KOMBIMATEC(host, FileLoaded);
    case 4:
        return Print_USF(host, FileLoaded);
    case 13:
        return Print_Kaban_Mitsubishi(host, FileLoaded, options);
    case 5:
        return Print_Schuco_PTD(host, FileLoaded);
    case 9:
        return Print_Elumatec555(host, FileLoaded, minStick, options);
    default:
        return std::nullopt;
    }
}

}  // namespace vx::production
