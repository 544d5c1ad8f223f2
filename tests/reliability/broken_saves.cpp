/*
 * Checks that the game can still be played to its end from a damaged save. Two base saves are made
 * by playing a fixed script in a child process, one ended normally and one by a crash that leaves
 * the WAL behind. Each entry of the damage table is applied to a fresh copy of one of them, and a
 * child then runs the auto player on it. A case passes when that child exits with 0 and, for
 * damaged values, its log names what was damaged.
 */
#include "tests/reliability/broken_saves.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <vector>

#include "platform/core/store.h"
#include "tests/reliability/child.h"

namespace sixrooms::reliab {
namespace {
namespace fs = std::filesystem;
// The page size the cuts and flips are reckoned with; it must match that of the save for them to
// land where their names say.
constexpr long kPage = 4096;

struct Damage {
    std::string name;
    bool killedBase;                           // start from the save with its WAL still beside it
    std::function<void(const fs::path&)> apply;  // damages save.db in that folder
    // For damaged values only: it shows that the bad value was noticed and not just survived.
    std::string logged;                        // a text the log must hold afterwards ("" for file damage)
};

void Truncate(const fs::path& file, long size) { fs::resize_file(file, static_cast<std::uintmax_t>(size)); }

void Flip(const fs::path& file, long offset) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(offset);
    char c = 0;
    f.get(c);
    // A file stream needs a seek between reading and writing, and the read has moved on by one
    // byte.
    f.seekp(offset);
    // The mask is not zero, so the byte is sure to change: 0x00 becomes 0x5a.
    f.put(static_cast<char>(c ^ 0x5a));
}

// Damages values through the store itself, so the database stays well formed and only its content
// is wrong. The handle is let go on return, before the child opens the folder.
void Values(const fs::path& folder, const std::function<void(platform::Store&)>& write) {
    auto store = platform::Store::Open(folder / "save.db");
    write(*store);
}

// Both sizes come from the base saves, so the table's length follows the number of pages.
std::vector<Damage> Table(long pages, long walSize) {
    std::vector<Damage> t;
    for (long p = 0; p < pages; ++p) {
        // Page 0 leaves an empty file; page 2 leaves the first 8192 bytes.
        t.push_back({"cut at page " + std::to_string(p), false, [p](const fs::path& d) { Truncate(d / "save.db", p * kPage); }, ""});
        // In page 0 the cut at 100 leaves just the SQLite file header; in page 1 it leaves 4196
        // bytes.
        for (long within : {100L, 2048L})
            t.push_back({"cut inside page " + std::to_string(p) + " at " + std::to_string(within), false,
                         [p, within](const fs::path& d) { Truncate(d / "save.db", p * kPage + within); }, ""});
    }
    // All within the 100-byte header of an SQLite file.
    for (long at : {0L, 5L, 16L, 18L, 28L, 44L, 56L, 68L, 96L})
        t.push_back({"header byte " + std::to_string(at) + " flipped", false, [at](const fs::path& d) { Flip(d / "save.db", at); }, ""});
    // All in the second page, from its first byte at 4096 to 8096.
    for (long at : {kPage + 0, kPage + 8, kPage + 200, kPage + 4000})
        t.push_back({"data page byte " + std::to_string(at) + " flipped", false,
                     [at](const fs::path& d) { Flip(d / "save.db", at); }, ""});
    // The WAL header is 32 bytes long, so 0 and 12 fall in it, and 32 and 40 in the header of the
    // first frame.
    for (long at : {0L, 12L, 32L, 40L, walSize / 2, walSize - 8})
        t.push_back({"WAL byte " + std::to_string(at) + " flipped", true, [at](const fs::path& d) { Flip(d / "save.db-wal", at); }, ""});
    t.push_back({"WAL cut in half", true, [walSize](const fs::path& d) { Truncate(d / "save.db-wal", walSize / 2); }, ""});
    t.push_back({"a foreign database", false, [](const fs::path& d) {
                     // Removed first, so that SQLite creates a new database and does not add the
                     // table to the save.
                     fs::remove(d / "save.db");
                     sqlite3* db = nullptr;
                     sqlite3_open((d / "save.db").string().c_str(), &db);
                     sqlite3_exec(db, "CREATE TABLE notes(x TEXT); INSERT INTO notes VALUES('hello');", nullptr, nullptr, nullptr);
                     sqlite3_close(db);
                 }, ""});
    // Adds a case whose damage is a value written through the store, always on the cleanly closed
    // base.
    auto value = [&t](std::string name, std::function<void(platform::Store&)> write, std::string logged) {
        t.push_back({std::move(name), false, [write](const fs::path& d) { Values(d, write); }, std::move(logged)});
    };
    value("flag string with garbage", [](platform::Store& s) { s.SetString("FlagModelData", "1,,x,-5,99999999999,2,4,"); }, "FlagModelData");
    value("flag string with blanks", [](platform::Store& s) { s.SetString("FlagModelData", " 4, ,31,"); }, "FlagModelData");
    value("flag string stored as a number", [](platform::Store& s) { s.SetInt("FlagModelData", 7); }, "FlagModelData");
    value("apple string with garbage", [](platform::Store& s) { s.SetString("FlagModelMiniGameData", ",,12,abc,3"); }, "FlagModelMiniGameData");
    for (int item : {17, -1, 99999})
        value("an item numbered " + std::to_string(item), [item](platform::Store& s) { s.SetInt("Item3", item); }, "Item3");
    value("an item as text", [](platform::Store& s) { s.SetString("Item1", "key"); }, "Item1");
    value("ItemCount too high", [](platform::Store& s) { s.SetInt("ItemCount", 5); }, "ItemCount");
    value("ItemCount negative", [](platform::Store& s) { s.SetInt("ItemCount", -3); }, "ItemCount");
    value("ItemCount as text", [](platform::Store& s) { s.SetString("ItemCount", "two"); }, "ItemCount");
    // Copies whatever slot 1 holds, so the duplicate is an item the base save really has.
    value("one item in two slots", [](platform::Store& s) { s.SetInt("Item5", s.GetInt("Item1").value_or(0)); }, "two bag slots");
    // The base script ends long before item 13 is found, so the flag for finding it is not set.
    value("a held item not marked found", [](platform::Store& s) { s.SetInt("Item4", 13); }, "GetItemDriver");
    struct Lock {
        const char* key;
        // One value under and one over what the lock accepts; the witch lock runs from 1 to 3, so
        // it gets 0 and 4.
        int below, above;
    };
    for (const Lock& lock : {Lock{"WitchQuestNumber2", 0, 4}, Lock{"WoodBoxQuestNumber1", -1, 9},
                             Lock{"WallDoorQuestNumber3", 0, 6}, Lock{"PaletteQuestNumber5", -7, 7},
                             Lock{"RabbitBoxQuestNumber4", 0, 9}, Lock{"ClockQuestNumber2", -1, 10},
                             Lock{"MirrorNumber1", 0, 6}}) {
        for (int v : {lock.below, lock.above})
            value(std::string(lock.key) + " = " + std::to_string(v), [k = lock.key, v](platform::Store& s) { s.SetInt(k, v); }, lock.key);
    }
    value("a lock entry as text", [](platform::Store& s) { s.SetString("ClockQuestNumber1", "3"); }, "ClockQuestNumber1");
    value("PlayCount negative", [](platform::Store& s) { s.SetInt("PlayCount", -5); }, "PlayCount");
    value("showHintCount negative", [](platform::Store& s) { s.SetInt("showHintCount", -1); }, "showHintCount");
    value("PausedCount as text", [](platform::Store& s) { s.SetString("PausedCount", "NaN"); }, "PausedCount");
    value("Sound_enable 7", [](platform::Store& s) { s.SetInt("Sound_enable", 7); }, "Sound_enable");
    value("GameStart 9", [](platform::Store& s) { s.SetInt("GameStart", 9); }, "GameStart");
    value("TutorialFinish as text", [](platform::Store& s) { s.SetString("TutorialFinish", "yes"); }, "TutorialFinish");
    return t;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The save of a game in room 4 with a few items and flags: the steps of the walkthrough up to there.
bool MakeBase(const fs::path& work, const fs::path& dir, bool killed) {
    fs::path script = work / "base.txt";
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the child reads it.
    std::ofstream(script) << "settle\nwait 2.1\ntap HouseAdClose\ntap @OnClickStart\nsettle\n"
                             "frames 3\ntap ButtonNext\nwait 0.6\nframes 3\ntap ButtonNext\nwait 0.6\n"
                             "frames 3\ntap ButtonNext\nwait 0.6\nframes 3\ntap ButtonNext\nwait 0.6\n"
                             "tap ButtonNext\nsettle\ntap @OnClickTutorial\nframes 3\ntap @OnClickTutorial\nsettle\n"
                             "wait 0.2\ntap RightButton\nsettle\ntap Book\nsettle\ntap PictureCollider\nsettle\n"
                             "tap Thumbtack\nframes 3\ntap TextArea\nsettle\ntap ButtonBatsu\nsettle\n"
                             "wait 0.2\ntap RightButton\nsettle\ntap FishingRod\nframes 3\ntap TextArea\nsettle\n"
                          << (killed ? "crash\n" : "quit\n");
    auto run = RunSelf({"play", "--data", dir.string(), "--script", script.string()});
    // A crashed run has no good exit code to check, so the WAL left behind is the proof; its size
    // is needed for the table.
    return killed ? fs::exists(dir / "save.db-wal") : run.exitCode == 0;
}

}  // namespace

int RunBrokenSaves(const std::string& workText) {
    fs::path work = workText;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::path clean = work / "base-clean", killed = work / "base-killed";
    if (!MakeBase(work, clean, false) || !MakeBase(work, killed, true)) {
        std::cerr << "broken saves: the base saves could not be made\n";
        return 1;
    }
    long pages = static_cast<long>(fs::file_size(clean / "save.db")) / kPage;
    long walSize = static_cast<long>(fs::file_size(killed / "save.db-wal"));
    int n = 0, failures = 0;
    auto table = Table(pages, walSize);
    for (const auto& damage : table) {
        fs::path dir = work / ("case-" + std::to_string(++n));
        fs::copy(damage.killedBase ? killed : clean, dir, fs::copy_options::recursive);
        // The base run's log goes, so that the search below finds only lines written after the
        // damage.
        fs::remove(dir / "log.txt");
        damage.apply(dir);
        auto run = RunSelf({"autoplay", "--data", dir.string()});
        std::string fault;
        // An abnormal end is reported first; the log is searched for the damaged name only if the
        // run itself succeeded.
        if (run.exitCode != 0) fault = "exit " + std::to_string(run.exitCode) + " signal " + std::to_string(run.signal) + ":\n" + run.output;
        std::string log = ReadAll(dir / "log.txt");
        if (fault.empty() && !damage.logged.empty() && log.find(damage.logged) == std::string::npos)
            fault = "no log line names " + damage.logged + ":\n" + log;
        if (fault.empty()) {
            // Only the folders of failed cases are kept, to be looked at afterwards.
            fs::remove_all(dir);
            continue;
        }
        ++failures;
        std::cerr << "case " << n << " (" << damage.name << "): " << fault << "kept in " << dir.string() << "\n";
    }
    std::cout << "broken saves: " << table.size() << " damaged folders, " << failures << " failed\n";
    return failures == 0 ? 0 : 1;
}

}  // namespace sixrooms::reliab
