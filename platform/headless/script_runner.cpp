/*
 * Turns script text into checked command lines and then executes them in order. Both Check and Run
 * go through Read, which matches each line against the registered commands, so registration must
 * come first. Read collects the errors of the whole script, while Run stops at the first command
 * that fails or quits. Checkers, handlers and the beforeCommand hook all run under Guarded, which
 * turns exceptions into text.
 */
#include "platform/headless/script_runner.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <ostream>
#include <sstream>

namespace platform {
namespace {
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

std::string StripComment(const std::string& line) {
    // There is no quoting: a '#' inside an argument also cuts the line.
    auto hash = line.find('#');
    std::string s = hash == std::string::npos ? line : line.substr(0, hash);
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Runs fn; an exception it throws comes back as its text instead of ending the process.
std::string Guarded(const std::function<std::string()>& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        // An empty text means success to the callers, so an exception with an empty message needs
        // a substitute.
        return e.what()[0] ? e.what() : "an error without a message";
    } catch (...) {
        return "an unknown error";
    }
}
}  // namespace

void ScriptRunner::Register(const std::string& name, int minArgs, int maxArgs, Handler handler, Checker checker) {
    // Registering a name again replaces the earlier command.
    commands_[name] = Command{minArgs, maxArgs, std::move(handler), std::move(checker)};
}

bool ScriptRunner::Read(std::istream& script, const std::string& fileName, std::ostream& errors,
                        std::vector<Line>& lines) const {
    std::string raw;
    int number = 0;
    bool malformed = false;
    while (std::getline(script, raw)) {
        // Blank and comment lines count too, so reported numbers match the file.
        ++number;
        std::string text = StripComment(raw);
        auto words = SplitWords(text);
        if (words.empty()) continue;
        // The longest command name that the line starts with ("expect no flag", then "expect flag", ...).
        std::string name;
        size_t argStart = 0;
        // Words is not empty here, so n starts at 1 or more. With "expect" and "expect flag"
        // registered, "expect flag door" fails at n = 3, matches at n = 2 and leaves "door" as the
        // only argument.
        for (size_t n = std::min<size_t>(3, words.size()); n >= 1 && name.empty(); --n) {
            std::string candidate = words[0];
            for (size_t i = 1; i < n; ++i) candidate += " " + words[i];
            if (commands_.count(candidate)) {
                name = candidate;
                argStart = n;
            }
        }
        if (name.empty()) {
            errors << fileName << ":" << number << ": unknown command \"" << text << "\"\n";
            malformed = true;
            continue;
        }
        Args args(words.begin() + static_cast<long>(argStart), words.end());
        const Command& cmd = commands_.at(name);
        int count = static_cast<int>(args.size());
        // A negative maxArgs skips the upper test, and the message then says "or more".
        if (count < cmd.minArgs || (cmd.maxArgs >= 0 && count > cmd.maxArgs)) {
            errors << fileName << ":" << number << ": \"" << name << "\" takes " << cmd.minArgs;
            if (cmd.maxArgs != cmd.minArgs) errors << (cmd.maxArgs < 0 ? " or more" : " to " + std::to_string(cmd.maxArgs));
            errors << " argument(s), got " << count << "\n";
            malformed = true;
            continue;
        }
        if (cmd.checker) {
            std::string problem = Guarded([&] { return cmd.checker(args); });
            if (!problem.empty()) {
                errors << fileName << ":" << number << ": " << name << ": " << problem << "\n";
                malformed = true;
                continue;
            }
        }
        // Only lines that passed every test get here; args is moved last because the checker still
        // needed it.
        lines.push_back({number, name, std::move(args), text});
    }
    return !malformed;
}

int ScriptRunner::Check(std::istream& script, const std::string& fileName, std::ostream& errors) const {
    std::vector<Line> lines;
    return Read(script, fileName, errors, lines) ? 0 : 2;
}

int ScriptRunner::Run(std::istream& script, const std::string& fileName, std::ostream& errors) {
    std::vector<Line> lines;
    if (!Read(script, fileName, errors, lines)) return 2;
    for (auto& line : lines) {
        CommandResult result;
        std::string thrown = Guarded([&] {
            if (beforeCommand) beforeCommand(line.name);
            // Read has already found this name, so the lookup does not insert an empty command.
            result = commands_[line.name].handler(line.args);
            return std::string();
        });
        // A throw from the hook or the handler becomes an ordinary failure, reported below with
        // its line number.
        if (!thrown.empty()) result = CommandResult::Fail(line.name + ": " + thrown);
        // Quitting counts as a pass, and the remaining lines do not run.
        if (result.kind == CommandResult::Kind::Quit) return 0;
        if (result.kind == CommandResult::Kind::Fail) {
            errors << fileName << ":" << line.number << ": " << result.message << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace platform
