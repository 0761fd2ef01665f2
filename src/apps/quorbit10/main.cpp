#include "converter/quorbit_program.h"

int main(int argc, char** argv)
{
    return vx::converter::runQuorbit(argc, argv);
}
