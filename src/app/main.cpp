/*
 * Starts the windowed app by passing the command line to runTollo.
 */
#include "tollo_main.h"

int main(int argc, char *argv[])
{
    return runTollo(argc, argv);
}
