// A program that ends before it shows any window, the way its argument says,
// for the test of the real-display harness.
//   ends_at_start segfault|abort|exit|quiet|wait
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

int main(int argc, char *argv[])
{
    const char *how = argc > 1 ? argv[1] : "";
    if (std::strcmp(how, "quiet") == 0)
        return 0;
    std::fprintf(stderr, "ends_at_start: %s\n", how);
    std::fflush(stderr);
    if (std::strcmp(how, "segfault") == 0) {
        // The default action, whatever handler a sanitizer's runtime set.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (std::strcmp(how, "abort") == 0)
        std::abort();
    if (std::strcmp(how, "wait") == 0)
        pause();
    return 3;
}
