#pragma once
// The headless script: one command a line ('#' starts a comment). The whole script is checked before
// anything runs; then commands run in order. Exit codes: 0 all passed, 1 first failure, 2 malformed.
// An exception thrown by a checker makes its line malformed; one thrown while a command runs fails it.
#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace platform {

// What one command did: passed, failed (with "expected …, got …"), or asked to stop the script.
struct CommandResult {
    enum class Kind { Ok, Fail, Quit };
    Kind kind = Kind::Ok;
    std::string message;
    static CommandResult Ok() { return {}; }
    static CommandResult Quit() { return {Kind::Quit, {}}; }
    static CommandResult Fail(std::string message) { return {Kind::Fail, std::move(message)}; }
    static CommandResult Expected(const std::string& expected, const std::string& got) {
        return Fail("expected " + expected + ", got " + got);
    }
};

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    using Handler = std::function<CommandResult(const Args& args)>;
    // Checks the arguments before the script runs; returns an error text, or "" when they are fine.
    using Checker = std::function<std::string(const Args& args)>;

    // `name` is one to three words ("frames", "expect scene", "expect no flag"); argument counts are checked when the
    // script is read. maxArgs < 0: no upper bound (the rest of the line may hold spaces).
    void Register(const std::string& name, int minArgs, int maxArgs, Handler handler, Checker checker = {});
    bool Has(const std::string& name) const { return commands_.count(name) > 0; }

    // Reads and checks the whole script, then runs it. Messages go to `errors` as FILE:LINE: text.
    int Run(std::istream& script, const std::string& fileName, std::ostream& errors);
    // Reads and checks the whole script without running any of it: 0 when it is sound, 2 when malformed.
    int Check(std::istream& script, const std::string& fileName, std::ostream& errors) const;

    // Called with the command's name before it runs (the game notes what the commands before it set off).
    std::function<void(const std::string& name)> beforeCommand;

private:
    struct Command {
        int minArgs = 0, maxArgs = 0;
        Handler handler;
        Checker checker;
    };
    struct Line {
        int number = 0;
        std::string name;
        Args args;
        std::string text;
    };
    // Every line with its command found and its arguments checked; false when any line is malformed.
    bool Read(std::istream& script, const std::string& fileName, std::ostream& errors,
              std::vector<Line>& lines) const;
    std::map<std::string, Command> commands_;
};

}  // namespace platform
