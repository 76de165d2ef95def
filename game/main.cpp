/*
 * Hands the command line to RunZembra and returns its exit status.
 */
#include "game/startup.h"

int main(int argc, char** argv)
{
    return RunZembra(argc, argv);
}
