#pragma once
// The debug log: plain UTF-8 lines to a log file in the data folder, and warnings and errors (every line
// when verbose) to standard error.
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(const std::string& text);
    static void Warning(const std::string& text);
    static void Error(const std::string& text);
    static void Write(LogLevel level, const std::string& text);
    // Also append every line to this file (created if missing); empty path stops file logging.
    static void SetFile(const std::filesystem::path& file);
    // Quiet mode keeps lines off standard error (unit tests); listeners and the file still get them.
    static void SetQuiet(bool quiet);
    // Verbose mode also puts the info lines on standard error; by default only warnings and errors go there.
    static void SetVerbose(bool verbose);
    // Receives every line; returns an id for RemoveListener. Used by tests and the script runner.
    static int AddListener(std::function<void(LogLevel, const std::string&)> listener);
    static void RemoveListener(int id);
};

}  // namespace platform
