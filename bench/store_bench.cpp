// Latency of one stored write: through Store, and the same write with bare sqlite3 calls.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/latency.h"
#include "platform/core/log.h"
#include "platform/core/store.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// Times the one write of this repetition.
template <typename Write>
void TimeEachWrite(benchmark::State& state, Write&& write) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        write();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
}

// A temp folder for one benchmark's database, removed when the process ends.
class BenchDir {
public:
    explicit BenchDir(const std::string& name)
        : path_(fs::temp_directory_path() / ("sixrooms-bench-" + std::to_string(::getpid()) + "-" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The store under test; opened once and kept across repetitions so only the write is measured.
struct StoreRig {
    BenchDir dir{"store"};
    std::unique_ptr<Store> store = Store::Open(dir.path() / "save.db");
    int value = 0;

    StoreRig() { store->SetInt("bench.flag", value); }
    ~StoreRig() { store.reset(); }
    static StoreRig& Get() {
        static StoreRig rig;
        return rig;
    }
};

// The store's table and settings, written out by hand (kept identical to platform/core/store.cpp).
constexpr const char* kSchema =
    "CREATE TABLE kv("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " ivalue INTEGER,"
    " tvalue TEXT,"
    " CHECK ((kind = 0) = (ivalue IS NOT NULL) AND (kind = 1) = (tvalue IS NOT NULL))"
    ") WITHOUT ROWID;";

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES (?1, 0, ?2, NULL)";
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;

// The same database driven directly: WAL, synchronous=NORMAL, one reused INSERT OR REPLACE.
struct BareRig {
    BenchDir dir{"bare"};
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    int value = 0;
    bool ok = false;

    BareRig() {
        std::string file = (dir.path() / "save.db").string();
        ok = sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr) == SQLITE_OK &&
             Exec(db, "PRAGMA journal_mode = WAL") && Exec(db, "PRAGMA synchronous = NORMAL") &&
             Exec(db, kSchema) &&
             sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr) == SQLITE_OK &&
             Write();
    }
    ~BareRig() {
        sqlite3_finalize(upsert);
        sqlite3_close_v2(db);
    }
    bool Write() {
        sqlite3_bind_text(upsert, 1, "bench.flag", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, ++value);
        int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        return rc == SQLITE_DONE;
    }
    static BareRig& Get() {
        static BareRig rig;
        return rig;
    }
};

void BM_StoreSetInt(benchmark::State& state) {
    Log::SetQuiet(true);
    auto& rig = StoreRig::Get();
    TimeEachWrite(state, [&rig] { rig.store->SetInt("bench.flag", ++rig.value); });
    if (rig.store->GetInt("bench.flag") != rig.value) state.SkipWithError("the write did not land");
}
BENCHMARK(BM_StoreSetInt)->Apply(LatencyRuns);

void BM_BareSqliteSetInt(benchmark::State& state) {
    auto& rig = BareRig::Get();
    if (!rig.ok) {
        state.SkipWithError(sqlite3_errmsg(rig.db));
        return;
    }
    bool ok = true;
    TimeEachWrite(state, [&rig, &ok] { ok = rig.Write() && ok; });
    if (!ok) state.SkipWithError(sqlite3_errmsg(rig.db));
}
BENCHMARK(BM_BareSqliteSetInt)->Apply(LatencyRuns);


}  // namespace
}  // namespace platform
