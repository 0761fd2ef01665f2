// vexlan_mdb_reader [--memory-mb N] [--cpu-seconds N] FILE
// Reads a Jet database (.mdb) and writes it to standard output as the
// stream of platform/mdb/mdb_dump.h, under a memory and processor-time limit,
// so that a fault in libmdb ends only this process.
#include "platform/files/helper_main.h"
#include "platform/mdb/mdb_dump.h"

int main(int argc, char** argv)
{
    return vx::files::helperMain(argc, argv, "vexlan_mdb_reader", vx::mdb::dumpMdb);
}
