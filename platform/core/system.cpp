#include "platform/core/system.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace platform {
namespace {
// Kept for the whole process (never destroyed), so behaviours torn down at exit can still unregister.
std::optional<std::string>& Override() {
    static auto* value = new std::optional<std::string>();
    return *value;
}
struct PauseState {
    bool paused = false;
    int covers = 0;
    int nextId = 1;
    std::map<int, std::function<void(bool)>> listeners;
};
PauseState& Pause() {
    static auto* state = new PauseState();
    return *state;
}
}  // namespace

std::string System::LanguageFromLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"ja", "Japanese"},  {"en", "English"},  {"fr", "French"},     {"de", "German"},   {"es", "Spanish"},
        {"it", "Italian"},   {"pt", "Portuguese"}, {"ru", "Russian"},  {"zh", "Chinese"},  {"ko", "Korean"},
        {"nl", "Dutch"},     {"sv", "Swedish"},  {"pl", "Polish"},     {"tr", "Turkish"},  {"ar", "Arabic"},
        {"th", "Thai"},      {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"fi", "Finnish"}, {"da", "Danish"},
        {"no", "Norwegian"}, {"nb", "Norwegian"}, {"cs", "Czech"},     {"hu", "Hungarian"}, {"el", "Greek"},
        {"he", "Hebrew"},    {"uk", "Ukrainian"}, {"ro", "Romanian"}};
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@' || c == '-') break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    auto it = names.find(code);
    return it == names.end() ? "English" : it->second;
}

std::string System::Language() {
    if (Override()) return *Override();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") {
            return LanguageFromLocale(value);
        }
    }
    return "English";
}

void System::SetLanguageOverride(const std::string& language) { Override() = language; }

int System::AddPauseListener(std::function<void(bool)> listener) {
    auto& s = Pause();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void System::RemovePauseListener(int id) { Pause().listeners.erase(id); }

namespace {
// Applies a change of the pause or cover state and tells the listeners when being in front changed.
void Change(const std::function<void(PauseState&)>& change) {
    auto& s = Pause();
    bool wasInFront = System::InFront();
    change(s);
    bool inFront = System::InFront();
    if (inFront == wasInFront) return;
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) fn(!inFront);
}
}  // namespace

void System::NotifyPause(bool paused) {
    Change([paused](PauseState& s) { s.paused = paused; });
}

bool System::Paused() { return Pause().paused; }

void System::NotifyCovered(bool covered) {
    Change([covered](PauseState& s) { s.covers = std::max(0, s.covers + (covered ? 1 : -1)); });
}

bool System::InFront() {
    return !Pause().paused && Pause().covers == 0;
}

}  // namespace platform
