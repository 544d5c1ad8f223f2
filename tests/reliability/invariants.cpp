#include "tests/reliability/invariants.h"

#include <sqlite3.h>

#include <algorithm>
#include <sstream>

#include "platform/core/engine.h"
#include "state/flag_model.h"
#include "state/item_bag.h"
#include "state/item_ledger.h"
#include "state/user_data.h"

namespace sixrooms::reliab {
using state::FlagModel;
using state::ItemBag;
using state::UserData;
using Key = FlagModel::Key;

std::string CheckStoreFile(const std::filesystem::path& saveFile) {
    sqlite3* db = nullptr;
    std::string fault;
    if (sqlite3_open_v2(saveFile.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        fault = std::string("cannot open the save: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* stmt = nullptr;
        std::string result;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        if (result != "ok") fault = "integrity check: " + (result.empty() ? sqlite3_errmsg(db) : result);
    }
    sqlite3_close(db);
    return fault;
}

std::vector<std::string> CheckPlayState() {
    std::vector<std::string> faults;
    int held = 0;
    for (int slot = 1; slot <= ItemBag::kSlots; ++slot) {
        int item = UserData::GetItemNumber(slot);
        if (item == 0) continue;
        ++held;
        if (!ItemBag::IsItemNumber(item))
            faults.push_back("slot " + std::to_string(slot) + " holds " + std::to_string(item) + ", no item");
    }
    if (UserData::GetInt("ItemCount") != held)
        faults.push_back("ItemCount is " + std::to_string(UserData::GetInt("ItemCount")) + " for " +
                         std::to_string(held) + " items in the bag");
    if (FlagModel::GetFlag(Key::ItemMax) != (held == ItemBag::kSlots)) faults.push_back("ItemMax disagrees with the bag");
    if (UserData::isMiniGame) return faults;
    for (const auto& row : state::ItemLedger::Items()) {
        int inBag = 0;
        for (int slot = 1; slot <= ItemBag::kSlots; ++slot) inBag += UserData::GetItemNumber(slot) == row.item ? 1 : 0;
        bool found = FlagModel::GetFlag(row.found), gone = FlagModel::GetFlag(row.gone);
        // Lying where it is found, in the bag once, or gone: exactly one of the three.
        int places = (!found && !gone ? 1 : 0) + inBag + (gone ? 1 : 0);
        bool sound = places == 1 && (!gone || found) && (found || inBag == 0);
        if (!sound)
            faults.push_back("item " + std::to_string(row.item) + ": found " + (found ? "yes" : "no") + ", gone " +
                             (gone ? "yes" : "no") + ", in the bag " + std::to_string(inBag) + " times");
    }
    return faults;
}

std::vector<std::string> CheckFlagsKept(const std::vector<int>& before) {
    // The flags the game itself clears again.
    static const std::vector<int> cleared = {static_cast<int>(Key::ItemMax), static_cast<int>(Key::isExtension),
                                             static_cast<int>(Key::OnClickCushion),
                                             static_cast<int>(Key::Last60Seconds),
                                             static_cast<int>(Key::Last300Seconds)};
    std::vector<std::string> faults;
    auto now = FlagModel::RawList();
    for (int flag : before) {
        if (std::find(cleared.begin(), cleared.end(), flag) != cleared.end()) continue;
        if (std::find(now.begin(), now.end(), flag) == now.end())
            faults.push_back("flag " + FlagModel::KeyName(flag) + " was set before the kill and is lost");
    }
    return faults;
}

std::string DescribeState() {
    std::ostringstream out;
    out << "scene " << platform::Engine::Get().SceneName() << ", room " << UserData::nowRoomNumber
        << (UserData::isMiniGame ? " (mini game)" : "") << (UserData::isDetail ? ", a close-up open" : "")
        << (UserData::showPopup ? ", a popup open" : "") << (UserData::isAnimation ? ", in a sequence" : "") << "\n";
    out << "flags:";
    for (int v : FlagModel::RawList()) out << " " << FlagModel::KeyName(v);
    out << "\nbag:";
    for (int slot = 1; slot <= ItemBag::kSlots; ++slot) out << " " << UserData::GetItemNumber(slot);
    out << " (ItemCount " << UserData::GetInt("ItemCount") << ")\n";
    return out.str();
}

}  // namespace sixrooms::reliab
