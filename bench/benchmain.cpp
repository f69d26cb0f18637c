// The main of every benchmark: it runs the benchmark's own benchMain and
// turns a failure that escapes it into a line on standard error and exit
// status 1, after the benchmark's objects (its temporary company files
// among them) have been cleaned up on the way out. Without it an escaping
// exception ends the process at once, leaving its files behind.

#include <cstdio>
#include <cstring>
#include <exception>

int benchMain(int argc, char **argv);

int main(int argc, char **argv)
{
    const char *program = argc > 0 && argv[0] ? argv[0] : "bench";
    if (const char *slash = std::strrchr(program, '/'))
        program = slash + 1;
    try {
        return benchMain(argc, argv);
    } catch (const std::exception &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: failed: %s\n", program, e.what());
    } catch (...) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: failed: an unknown exception\n", program);
    }
    return 1;
}
