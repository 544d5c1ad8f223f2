// The flag string as the save holds it: parsed, written back and parsed again it gives the same list,
// and the start-up repair leaves a string that needs no further repair.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/store.h"
#include "state/flag_list.h"
#include "state/flag_model.h"
#include "state/save_repair.h"
#include "state/user_data.h"
#include "tests/fuzz/fuzz_scratch.h"

namespace {
using sixrooms::state::FlagList;

std::string saved;
std::string ReadSaved() {
    return saved;
}
void WriteSaved(const std::string& text) {
    saved = text;
}
using sixrooms::fuzz::Require;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto store = [] {
        sixrooms::fuzz::QuietLog();
        auto s = platform::Store::Open({});
        sixrooms::state::UserData::UseStore(s.get());
        return s;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);

    auto list = FlagList::Parse(text);
    const std::string canonical = FlagList::Format(list);
    Require(FlagList::Parse(canonical) == list, "the written list parses back the same");
    Require(FlagList::Format(FlagList::Parse(canonical)) == canonical,
            "the written string is written the same again");

    // The set over a saved string: every parsed flag reads as set, and clearing one saves it cleared.
    saved = text;
    sixrooms::state::SavedFlagSet set(&ReadSaved, &WriteSaved);
    for (int key : list) Require(set.Get(key), "a parsed flag reads as set");
    if (!list.empty()) {
        set.Set(list.front(), false);
        set.Unload();
        Require(set.Raw().size() < list.size(), "a cleared flag stays cleared when saved and loaded");
    }

    // The same text as the story's flag string in the save, through the start-up repair.
    store->DeleteAll();
    store->SetString(sixrooms::state::keys::kFlagModelData, text);
    sixrooms::state::SaveRepair::Run();
    auto repaired = store->GetString(sixrooms::state::keys::kFlagModelData);
    Require(repaired.has_value() && FlagList::Format(FlagList::Parse(*repaired)) == *repaired,
            "the repaired flag string is sound");
    // A second start finds nothing left to change (a lost item may still be said lost, but stays so).
    const auto once = store->All();
    sixrooms::state::SaveRepair::Run();
    const auto twice = store->All();
    Require(std::equal(once.begin(), once.end(), twice.begin(), twice.end(),
                       [](const platform::StoredValue& a, const platform::StoredValue& b) {
                           return a.key == b.key && a.isInt == b.isInt && a.intValue == b.intValue &&
                                  a.textValue == b.textValue;
                       }),
            "a repaired save needs no second repair");
    return 0;
}
