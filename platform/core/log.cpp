/*
 * Passes each line through Write to standard error, the log file and the listeners, in that order.
 * The setters change one shared state that Write reads on every call, so a change holds from the
 * next line on.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <map>

namespace platform {
namespace {
struct LogState {
    std::ofstream file;
    bool quiet = false;
    bool verbose = false;
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    int nextId = 1;
    std::map<int, std::function<void(LogLevel, const std::string&)>> listeners;
};
// Never destroyed: behaviours torn down at exit may still log.
LogState& State() {
    static auto* state = new LogState();
    return *state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

void Log::Info(const std::string& text) { Write(LogLevel::Info, text); }
void Log::Warning(const std::string& text) { Write(LogLevel::Warning, text); }
void Log::Error(const std::string& text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, const std::string& text) {
    auto& s = State();
    // Quiet wins over verbose: with both set, nothing goes to standard error.
    if (!s.quiet && (s.verbose || level != LogLevel::Info)) {
        std::fprintf(stderr, "%s%s\n", Prefix(level), text.c_str());
    }
    if (s.file.is_open()) {
        s.file << Prefix(level) << text << '\n';
        // Flushed line by line, so the last lines before a crash are not left in the buffer.
        s.file.flush();
    }
    // Copy so a listener may remove itself while being called.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(level, text);
}

void Log::SetFile(const std::filesystem::path& file) {
    auto& s = State();
    // Closed first, because opening a stream that already has a file open fails.
    if (s.file.is_open()) s.file.close();
    if (!file.empty()) s.file.open(file, std::ios::app);
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

void Log::SetVerbose(bool verbose) { State().verbose = verbose; }

int Log::AddListener(std::function<void(LogLevel, const std::string&)> listener) {
    auto& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

}  // namespace platform
