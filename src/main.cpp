/*
 * Hands the arguments to runSkyloft() and exits with its result.
 */
#include "shell/Startup.h"

int main(int argc, char* argv[]) {
    return runSkyloft(argc, argv);
}
