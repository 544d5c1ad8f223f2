#pragma once
// Runs this tool again as a child process with other arguments.
#include <string>
#include <vector>

namespace sixrooms::reliab {

struct ChildResult {
    int exitCode = -1;  // -1 unless it exited
    int signal = 0;     // the signal that ended it, or 0
    std::string output; // standard output and error together
};

ChildResult RunSelf(const std::vector<std::string>& args);

}  // namespace sixrooms::reliab
