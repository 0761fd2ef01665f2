#include "shell/vexlan_program.h"

int main(int argc, char** argv)
{
    return vx::shell::runVexlan(argc, argv);
}
