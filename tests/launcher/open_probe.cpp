// Started by the shell-open tests: writes what it was started with (arguments, working folder,
// parent process) to the file named by KAMT_PROBE_OUT, whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const char* out = std::getenv("KAMT_PROBE_OUT");
    if (out == nullptr)
        return 1;
    const std::string part = std::string(out) + ".part";
    {
        std::ofstream file(part);
        file << "argc " << argc << '\n';
        for (int i = 0; i < argc; ++i)
            file << "argv " << argv[i] << '\n';
        file << "cwd " << std::filesystem::current_path().string() << '\n';
        file << "ppid " << getppid() << '\n';
    }
    return std::rename(part.c_str(), out) == 0 ? 0 : 1;
}
