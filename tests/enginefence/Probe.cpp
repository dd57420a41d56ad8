// Code outside the engine adapter that reaches for a Qt WebEngine header,
// spelled as each case of enginefence/CMakeLists.txt names it: the build must
// refuse it with the fence's rule.
#include SKYLOFT_PROBE_HEADER

int main() {
    return 0;
}
