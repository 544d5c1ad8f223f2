#include "platform/core/store.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Marks a SQLite file as a Six Rooms store ("SxRm"), so a foreign database is never adopted.
constexpr int kApplicationId = 0x5378526D;
// Layout of the kv table; bumped when it changes.
constexpr int kSchemaVersion = 1;
// The kind column: 0 for an integer row, 1 for a text row.
constexpr int kKindInt = 0;
// A second copy of the game holding the file makes us wait this long before giving up.
constexpr int kBusyTimeoutMs = 2000;

// One row per key; the CHECK keeps exactly the column of the row's kind filled.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "PRAGMA application_id = 1400394349;"
    "PRAGMA user_version = 1;"
    "CREATE TABLE kv("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (0, 1)),"
    " ivalue INTEGER,"
    " tvalue TEXT,"
    " CHECK ((kind = 0) = (ivalue IS NOT NULL) AND (kind = 1) = (tvalue IS NOT NULL))"
    ") WITHOUT ROWID;"
    "COMMIT;";
static_assert(kApplicationId == 1400394349, "kCreateSchema spells the application id out");

constexpr const char* kSelectOne = "SELECT key, kind, ivalue, tvalue FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, kind, ivalue, tvalue FROM kv ORDER BY key";
constexpr const char* kUpsertInt =
    "INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES (?1, 0, ?2, NULL)";
constexpr const char* kUpsertText =
    "INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES (?1, 1, NULL, ?2)";
constexpr const char* kDeleteOne = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM kv";
// A row written and taken back: proves the file takes writes, leaves nothing behind.
constexpr const char* kWriteProbe =
    "SAVEPOINT probe; INSERT OR REPLACE INTO kv(key, kind, ivalue, tvalue) VALUES ('', 0, 0, NULL);"
    " ROLLBACK TO probe; RELEASE probe;";

// SQLite takes UTF-8 file names on every platform.
std::string Utf8(const fs::path& path) {
    auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string Quoted(const fs::path& path) {
    // Built by appends: GCC 12's -Wrestrict misfires on `"\"" + string + "\""` at -O3.
    std::string out(1, '"');
    out.append(Utf8(path));
    out.push_back('"');
    return out;
}

// Owns one prepared statement; finalized before the connection closes.
class Statement {
public:
    Statement() = default;
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Leaves a cached statement reset and unbound when a call is done with it.
class ResetOnExit {
public:
    explicit ResetOnExit(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~ResetOnExit() {
        if (stmt_ == nullptr) return;
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// Binds with an explicit length, so keys and values keep every byte (embedded NULs included).
int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    if (stmt == nullptr) return SQLITE_MISUSE;
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (data == nullptr) return {};
    return std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

StoredValue ReadRow(sqlite3_stmt* stmt) {
    StoredValue value;
    value.key = ColumnText(stmt, 0);
    value.isInt = sqlite3_column_int(stmt, 1) == kKindInt;
    if (value.isInt) {
        value.intValue = sqlite3_column_int64(stmt, 2);
    } else {
        value.textValue = ColumnText(stmt, 3);
    }
    return value;
}

// Busy or out of memory says nothing about the file itself, so such a file is left where it is.
bool BlamesTheFile(int code) {
    int primary = code & 0xff;
    return primary != SQLITE_BUSY && primary != SQLITE_LOCKED && primary != SQLITE_NOMEM;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

fs::path WithSuffix(fs::path path, const char* suffix) {
    path += suffix;
    return path;
}

// SQLite's side files that belong to a database file and must travel with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool AnyExists(const fs::path& file) {
    if (Exists(file)) return true;
    for (const char* suffix : kCompanions) {
        if (Exists(WithSuffix(file, suffix))) return true;
    }
    return false;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// "save.db.broken-YYYYMMDD-HHMMSS", then "-1", "-2", ... until neither it nor a side file exists.
fs::path FreeBrokenName(const fs::path& file) {
    fs::path base = file;
    base += ".broken-" + LocalStamp();
    for (int n = 0;; ++n) {
        std::string suffix = "-";
        suffix +=
            std::to_string(n);  // appended, not `"-" + ...`: GCC 12's -Wrestrict misfires on that at -O3
        fs::path candidate = n == 0 ? base : WithSuffix(base, suffix.c_str());
        if (!AnyExists(candidate)) return candidate;
    }
}

// The side files present next to the file right now.
std::vector<const char*> PresentCompanions(const fs::path& file) {
    std::vector<const char*> present;
    for (const char* suffix : kCompanions) {
        if (Exists(WithSuffix(file, suffix))) present.push_back(suffix);
    }
    return present;
}

// Renames the file and the side files it came with; never deletes any of them.
bool MoveAside(const fs::path& file, const std::vector<const char*>& companions, const fs::path& target,
               std::string& error) {
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot rename " + Quoted(file) + ": " + ec.message();
        return false;
    }
    for (const char* suffix : companions) {
        fs::path from = WithSuffix(file, suffix);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            error =
                "moved it to " + Quoted(target) + " but cannot rename " + Quoted(from) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// Why a connection could not be made ready: the sqlite result code and a readable reason.
struct OpenError {
    int code = SQLITE_OK;
    std::string message;
};

}  // namespace

struct Store::Impl {
    // Declared first so it closes last, after every statement is finalized.
    struct Connection {
        sqlite3* handle = nullptr;
        ~Connection() { sqlite3_close_v2(handle); }
    } db;
    Statement selectOne, selectAll, upsertInt, upsertText, deleteOne, deleteAll;

    // A ready connection to the named database, or null with the reason in err.
    static std::unique_ptr<Impl> Open(const std::string& name, bool create, OpenError& err);
    // A ready in-memory store; when even that fails, a dead one whose calls all fail and log.
    static std::unique_ptr<Impl> Memory();
    // The store kept in a file; see Store::Open. movedTo is set when a broken file was moved aside.
    static std::unique_ptr<Impl> OpenFile(const fs::path& file, std::optional<fs::path>& movedTo);
    static std::unique_ptr<Impl> OpenExisting(const fs::path& file, std::optional<fs::path>& movedTo);
    static std::unique_ptr<Impl> Create(const fs::path& file);
    // Logs why progress cannot be kept this session and hands back an in-memory store.
    static std::unique_ptr<Impl> Unsaved(const fs::path& file, const std::string& why);

    // Both record why opening failed and return false; Fail adds sqlite's own message.
    bool Fail(int code, const std::string& what, OpenError& err) const;
    static bool Reject(int code, const std::string& why, OpenError& err);
    bool QueryInt(const char* sql, std::int64_t& out, OpenError& err) const;
    bool QueryText(const char* sql, std::string& out, OpenError& err) const;
    bool Validate(bool& blank, OpenError& err) const;
    bool Configure(bool inMemory, OpenError& err) const;
    bool PrepareAll(OpenError& err);

    std::optional<StoredValue> Find(const std::string& key) const;
    bool Finish(sqlite3_stmt* stmt, int rc) const;
    void LogFailure(const std::string& action) const;
};

bool Store::Impl::Fail(int code, const std::string& what, OpenError& err) const {
    const char* reason = db.handle != nullptr ? sqlite3_errmsg(db.handle) : sqlite3_errstr(code);
    return Reject(code, what + ": " + reason, err);
}

bool Store::Impl::Reject(int code, const std::string& why, OpenError& err) {
    err.code = code;
    err.message = why;
    return false;
}

bool Store::Impl::QueryInt(const char* sql, std::int64_t& out, OpenError& err) const {
    Statement stmt;
    int rc = stmt.Prepare(db.handle, sql);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return Fail(rc, sql, err);
    out = sqlite3_column_int64(stmt.get(), 0);
    return true;
}

bool Store::Impl::QueryText(const char* sql, std::string& out, OpenError& err) const {
    Statement stmt;
    int rc = stmt.Prepare(db.handle, sql);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.get());
    if (rc != SQLITE_ROW) return Fail(rc, sql, err);
    out = ColumnText(stmt.get(), 0);
    return true;
}

// Reads the file without writing to it: it must pass integrity_check and carry our marker, or be blank.
// (quick_check does not see keys out of order, and in such a file a write may not read back.)
bool Store::Impl::Validate(bool& blank, OpenError& err) const {
    std::string check;
    if (!QueryText("PRAGMA integrity_check", check, err)) return false;
    if (check != "ok") return Reject(SQLITE_CORRUPT, "integrity_check failed: " + check, err);
    std::int64_t appId = 0, version = 0, objects = 0;
    if (!QueryInt("PRAGMA application_id", appId, err) || !QueryInt("PRAGMA user_version", version, err) ||
        !QueryInt("SELECT count(*) FROM sqlite_master", objects, err)) {
        return false;
    }
    // A file with nothing in it at all (say, killed while being created) is simply set up.
    blank = appId == 0 && version == 0 && objects == 0;
    if (blank) return true;
    if (appId != kApplicationId) {
        return Reject(SQLITE_ERROR, "not a store: application_id is " + std::to_string(appId), err);
    }
    if (version != kSchemaVersion) {
        return Reject(SQLITE_ERROR, "unknown store version: " + std::to_string(version), err);
    }
    return true;
}

// WAL with synchronous=NORMAL: a commit is in the WAL file (handed to the OS) before the call returns,
// so killing the process loses nothing written; only a power cut may lose the last few commits.
bool Store::Impl::Configure(bool inMemory, OpenError& err) const {
    std::string mode;
    if (!QueryText("PRAGMA journal_mode = WAL", mode, err)) return false;
    if (mode != "wal" && !inMemory) {
        return Reject(SQLITE_ERROR, "cannot switch to WAL (journal mode is " + mode + ")", err);
    }
    int rc = sqlite3_exec(db.handle, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "PRAGMA synchronous", err);
    return true;
}

// Preparing also checks the table has the columns we use.
bool Store::Impl::PrepareAll(OpenError& err) {
    const std::pair<Statement*, const char*> all[] = {
        {&selectOne, kSelectOne},   {&selectAll, kSelectAll}, {&upsertInt, kUpsertInt},
        {&upsertText, kUpsertText}, {&deleteOne, kDeleteOne}, {&deleteAll, kDeleteAll},
    };
    for (const auto& [stmt, sql] : all) {
        int rc = stmt->Prepare(db.handle, sql);
        if (rc != SQLITE_OK) return Fail(rc, "preparing store statements", err);
    }
    return true;
}

std::unique_ptr<Store::Impl> Store::Impl::Open(const std::string& name, bool create, OpenError& err) {
    auto impl = std::make_unique<Impl>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(name.c_str(), &impl->db.handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        impl->Fail(rc, "open", err);
        return nullptr;
    }
    sqlite3* h = impl->db.handle;
    sqlite3_extended_result_codes(h, 1);
    sqlite3_busy_timeout(h, kBusyTimeoutMs);
    // Until the file is accepted, closing must not checkpoint into it: a rejected file stays as it was.
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Every check comes before the first write (switching to WAL rewrites the file header).
    bool blank = false;
    if (!impl->Validate(blank, err) || (!blank && !impl->PrepareAll(err))) return nullptr;
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (!impl->Configure(name == ":memory:", err)) return nullptr;
    if (blank) {
        rc = sqlite3_exec(h, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            impl->Fail(rc, "creating the store table", err);
            return nullptr;
        }
        if (!impl->PrepareAll(err)) return nullptr;
    }
    // A file SQLite opens but will not write (a header naming a newer write format) would drop every
    // save of the run: it is no store for us.
    if (name != ":memory:") {
        rc = sqlite3_db_readonly(h, "main") == 0 ? sqlite3_exec(h, kWriteProbe, nullptr, nullptr, nullptr)
                                                 : SQLITE_READONLY;
        if (rc != SQLITE_OK) {
            impl->Fail(rc, "writing to the store", err);
            return nullptr;
        }
        // A file whose header misstates its size may pass every check and take the probe, yet read as
        // malformed once written to: it is read whole once more.
        std::string check;
        if (!impl->QueryText("PRAGMA quick_check", check, err)) return nullptr;
        if (check != "ok") {
            Reject(SQLITE_CORRUPT, "quick_check failed after a write: " + check, err);
            return nullptr;
        }
    }
    return impl;
}

std::unique_ptr<Store::Impl> Store::Impl::Memory() {
    OpenError err;
    if (auto impl = Open(":memory:", true, err)) return impl;
    Log::Error("Store: cannot open an in-memory store: " + err.message);
    return std::make_unique<Impl>();
}

std::unique_ptr<Store::Impl> Store::Impl::OpenFile(const fs::path& file, std::optional<fs::path>& movedTo) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    return Exists(file) ? OpenExisting(file, movedTo) : Create(file);
}

std::unique_ptr<Store::Impl> Store::Impl::OpenExisting(const fs::path& file,
                                                       std::optional<fs::path>& movedTo) {
    std::error_code ec;
    if (fs::is_directory(file, ec)) return Unsaved(file, "it is a folder");
    const auto companions = PresentCompanions(file);
    OpenError err;
    if (auto impl = Open(Utf8(file), false, err)) return impl;
    // SQLite reports some malformed schemas as out of memory. When a fresh store in memory opens, memory
    // is not short and the file is to blame; else every later run would lose its saves the same way.
    OpenError spare;
    const bool memoryIsFine = (err.code & 0xff) == SQLITE_NOMEM && Open(":memory:", true, spare) != nullptr;
    if (!BlamesTheFile(err.code) && !memoryIsFine) return Unsaved(file, err.message);

    fs::path target = FreeBrokenName(file);
    std::string moveError;
    if (!MoveAside(file, companions, target, moveError)) return Unsaved(file, err.message + "; " + moveError);
    Log::Warning("Store: " + Quoted(file) + " was unreadable (" + err.message + "); moved it to " +
                 Quoted(target) + " and started a new store");
    movedTo = target;
    return Create(file);
}

std::unique_ptr<Store::Impl> Store::Impl::Create(const fs::path& file) {
    OpenError err;
    if (auto impl = Open(Utf8(file), true, err)) return impl;
    return Unsaved(file, err.message);
}

std::unique_ptr<Store::Impl> Store::Impl::Unsaved(const fs::path& file, const std::string& why) {
    Log::Error("Store: cannot use " + Quoted(file) + " (" + why + "); progress will not be saved");
    return Memory();
}

std::optional<StoredValue> Store::Impl::Find(const std::string& key) const {
    sqlite3_stmt* stmt = selectOne.get();
    ResetOnExit reset(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return ReadRow(stmt);
    if (rc != SQLITE_DONE) LogFailure("reading \"" + key + "\"");
    return std::nullopt;
}

// Steps a bound write statement to completion; rc carries any binding failure in.
bool Store::Impl::Finish(sqlite3_stmt* stmt, int rc) const {
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    return rc == SQLITE_DONE;
}

void Store::Impl::LogFailure(const std::string& action) const {
    const char* reason = db.handle != nullptr ? sqlite3_errmsg(db.handle) : "store is not open";
    Log::Error("Store: " + action + " failed: " + reason);
}

std::function<void()> Store::writeObserver;

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const fs::path& file) {
    std::optional<fs::path> movedTo;
    auto impl = file.empty() ? Impl::Memory() : Impl::OpenFile(file, movedTo);
    auto store = std::unique_ptr<Store>(new Store(std::move(impl)));
    store->movedAside_ = std::move(movedTo);
    return store;
}

std::optional<int> Store::GetInt(const std::string& key) const {
    auto value = impl_->Find(key);
    constexpr std::int64_t kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    if (!value || !value->isInt || value->intValue < kMin || value->intValue > kMax) return std::nullopt;
    return static_cast<int>(value->intValue);
}

std::optional<std::string> Store::GetString(const std::string& key) const {
    auto value = impl_->Find(key);
    if (!value || value->isInt) return std::nullopt;
    return std::move(value->textValue);
}

bool Store::HasKey(const std::string& key) const {
    return impl_->Find(key).has_value();
}

void Store::SetInt(const std::string& key, int value) {
    sqlite3_stmt* stmt = impl_->upsertInt.get();
    ResetOnExit reset(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(stmt, 2, value);
    if (!impl_->Finish(stmt, rc)) impl_->LogFailure("storing \"" + key + "\"");
    if (writeObserver) writeObserver();
}

void Store::SetString(const std::string& key, const std::string& value) {
    sqlite3_stmt* stmt = impl_->upsertText.get();
    ResetOnExit reset(stmt);
    int rc = BindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = BindText(stmt, 2, value);
    if (!impl_->Finish(stmt, rc)) impl_->LogFailure("storing \"" + key + "\"");
    if (writeObserver) writeObserver();
}

void Store::DeleteKey(const std::string& key) {
    sqlite3_stmt* stmt = impl_->deleteOne.get();
    ResetOnExit reset(stmt);
    if (!impl_->Finish(stmt, BindText(stmt, 1, key))) impl_->LogFailure("deleting \"" + key + "\"");
    if (writeObserver) writeObserver();
}

void Store::DeleteAll() {
    sqlite3_stmt* stmt = impl_->deleteAll.get();
    ResetOnExit reset(stmt);
    int rc = stmt == nullptr ? SQLITE_MISUSE : SQLITE_OK;
    if (!impl_->Finish(stmt, rc)) impl_->LogFailure("deleting all keys");
    if (writeObserver) writeObserver();
}

std::vector<StoredValue> Store::All() const {
    sqlite3_stmt* stmt = impl_->selectAll.get();
    ResetOnExit reset(stmt);
    std::vector<StoredValue> values;
    int rc = stmt == nullptr ? SQLITE_MISUSE : sqlite3_step(stmt);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt)) values.push_back(ReadRow(stmt));
    if (rc != SQLITE_DONE) {
        impl_->LogFailure("listing all keys");
        values.clear();
    }
    return values;
}

std::int64_t Store::ChangeCount() const {
    return impl_->db.handle != nullptr ? sqlite3_total_changes64(impl_->db.handle) : 0;
}

bool Store::Checkpoint() {
    if (impl_->db.handle == nullptr) return false;
    int rc =
        sqlite3_wal_checkpoint_v2(impl_->db.handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    impl_->LogFailure("checkpointing");
    return false;
}

}  // namespace platform
