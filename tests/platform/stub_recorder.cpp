// A stand-in program for the tests: writes its arguments (one a line) and, when asked, what it
// read on standard input to the file named by KIVO_STUB_OUT, then exits with KIVO_STUB_EXIT.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char **argv)
{
    const char *out = std::getenv("KIVO_STUB_OUT");
    if (!out)
        return 2;
    std::string text = "args:\n";
    for (int i = 1; i < argc; ++i)
        text += std::string(argv[i]) + "\n";
    if (const char *in = std::getenv("KIVO_STUB_READ_STDIN"); in && std::string(in) == "1") {
        text += "stdin:\n";
        text.append(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    const std::string tmp = std::string(out) + ".part";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << text;
    }
    std::rename(tmp.c_str(), out); // the test sees the whole file or none
    const char *code = std::getenv("KIVO_STUB_EXIT");
    return code ? std::atoi(code) : 0;
}
