#include "tests/reliability/child.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace sixrooms::reliab {

ChildResult RunSelf(const std::vector<std::string>& args) {
    char pattern[] = "/tmp/sixrooms-reliab-XXXXXX";
    int fd = mkstemp(pattern);
    ChildResult result;
    if (fd < 0) return result;
    std::vector<std::string> argv = {"/proc/self/exe"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        std::vector<char*> raw;
        for (auto& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv("/proc/self/exe", raw.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(fd);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    std::ifstream in(pattern);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    std::remove(pattern);
    return result;
}

}  // namespace sixrooms::reliab
