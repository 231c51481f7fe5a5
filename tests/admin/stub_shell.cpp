// Stands in for the menu shell in tests: appends its command line, one argument a line, to the
// file named by KIVO_STUB_SHELL_LOG, then ends.
#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    const char *log = std::getenv("KIVO_STUB_SHELL_LOG");
    if (!log)
        return 2;
    FILE *f = std::fopen(log, "a");
    if (!f)
        return 3;
    std::fprintf(f, "started\n");
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return 0;
}
