// vexlan_xls_reader [--memory-mb N] [--cpu-seconds N] FILE
// Reads a legacy .xls workbook and writes it to standard output as the
// stream of platform/xls/xls_dump.h, under a memory and processor-time limit,
// so that a fault in the .xls library ends only this process.
#include "platform/files/helper_main.h"
#include "platform/xls/xls_dump.h"

int main(int argc, char** argv)
{
    return vx::files::helperMain(argc, argv, "vexlan_xls_reader", vx::xls::dumpXls);
}
