// Opening the save from arbitrary bytes, as start-up does: the store opens (moving a broken file aside),
// the repair runs, a write reads back, and the file opens again holding it.
#include <cstdint>
#include <filesystem>

#include "frame/startup.h"
#include "platform/core/store.h"
#include "state/user_data.h"
#include "tests/fuzz/fuzz_scratch.h"

using sixrooms::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = sixrooms::fuzz::ScratchWithInput("store", "save.db", data, size);
    const auto file = dir / "save.db";
    {
        auto store = sixrooms::frame::Startup::OpenSaveData(dir);
        Require(store != nullptr, "start-up opens a store");
        for (const auto& value : store->All()) {
            if (value.isInt) {
                store->GetInt(value.key);
            } else {
                store->GetString(value.key);
            }
        }
        store->SetInt("FuzzProbe", 7);
        store->SetString("FuzzText", "a,b");
        Require(store->GetInt("FuzzProbe") == 7 && store->GetString("FuzzText") == "a,b",
                "a write reads back");
        sixrooms::state::UserData::UseStore(nullptr);
    }
    // Whatever the bytes were, the file is now a sound store that keeps what was written.
    auto again = platform::Store::Open(file);
    Require(!again->MovedAside().has_value(), "the store left behind opens without being moved aside");
    Require(again->GetInt("FuzzProbe") == 7, "the store left behind keeps the write");
    return 0;
}
