#include "engine/platform/internal/prefs_sqlite.h"

#include <sqlite3.h>

#include <cstring>

namespace eng::sqlite {

namespace {

std::string describe(sqlite3* db, int rc) {
  // The connection's message is more precise than the code's, but only if it belongs to this rc.
  const bool own = db && sqlite3_extended_errcode(db) == rc;
  std::string text = own ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  // "unable to open database file" alone does not say why; the OS error does.
  if (const int os_error = own ? sqlite3_system_errno(db) : 0; os_error != 0)
    text += std::string(": ") + std::strerror(os_error);
  return text + " (sqlite code " + std::to_string(rc) + ")";
}

}  // namespace

bool Failure::means_damage() const {
  const int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const int rc = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()),
                                    SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(rc);
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail(int rc) const { throw Failure(rc, describe(db_, rc)); }

void Statement::bind_int(int index, std::int64_t v) {
  if (const int rc = sqlite3_bind_int64(stmt_, index, v); rc != SQLITE_OK) fail(rc);
}

void Statement::bind_double(int index, double v) {
  if (const int rc = sqlite3_bind_double(stmt_, index, v); rc != SQLITE_OK) fail(rc);
}

void Statement::bind_text(int index, std::string_view v) {
  // SQLITE_TRANSIENT: SQLite copies, so a string_view into a temporary is safe.
  const int rc = sqlite3_bind_text64(stmt_, index, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  if (rc != SQLITE_OK) fail(rc);
}

void Statement::bind_null(int index) {
  if (const int rc = sqlite3_bind_null(stmt_, index); rc != SQLITE_OK) fail(rc);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // Read the message before reset() can replace it.
  Failure failure(rc, describe(db_, rc));
  sqlite3_reset(stmt_);
  throw failure;
}

void Statement::reset() {
  // reset() repeats the last step's error; step() has already reported it.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int Statement::column_type(int index) const { return sqlite3_column_type(stmt_, index); }

std::int64_t Statement::column_int(int index) const { return sqlite3_column_int64(stmt_, index); }

double Statement::column_double(int index) const { return sqlite3_column_double(stmt_, index); }

std::string_view Statement::column_text(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  const int size = sqlite3_column_bytes(stmt_, index);
  return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
}

Connection::Connection(const std::string& file) {
  // One owner at a time (the store is used from the main thread), so no per-call mutex.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    Failure failure(rc, describe(db_, rc));
    sqlite3_close(db_);  // a handle is returned even on failure
    db_ = nullptr;
    throw failure;
  }
  sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() { sqlite3_close(db_); }

void Connection::exec(std::string_view sql) {
  Statement statement(db_, sql);
  while (statement.step()) {
  }
}

std::string Connection::query_text(std::string_view sql) {
  Statement statement(db_, sql);
  std::string answer;
  if (statement.step()) answer = statement.column_text(0);
  while (statement.step()) {
  }
  return answer;
}

bool Connection::read_only() const { return sqlite3_db_readonly(db_, "main") == 1; }

}  // namespace eng::sqlite
