#include "admin/ostrel_program.h"

int main(int argc, char** argv)
{
    return vx::admin::runOstrel(argc, argv);
}
