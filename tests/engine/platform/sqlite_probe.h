#pragma once
// Looks at a store file with SQLite directly, beside the store's own connection: what is really on
// the file, not what the store's cache says.

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test {

class SqliteProbe {
 public:
  explicit SqliteProbe(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      const std::string message = sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw std::runtime_error("probe cannot open " + file.string() + ": " + message);
    }
  }
  ~SqliteProbe() { sqlite3_close(db_); }
  SqliteProbe(const SqliteProbe&) = delete;
  SqliteProbe& operator=(const SqliteProbe&) = delete;

  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("probe: " + sql + ": " + message);
    }
  }

  // First column of the first row, as text ("" when there is no row).
  std::string text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
      throw std::runtime_error("probe: " + sql + ": " + sqlite3_errmsg(db_));
    std::string answer;
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_text(stmt, 0))
      answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) throw std::runtime_error("probe: " + sql + ": " + sqlite3_errstr(rc));
    return answer;
  }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace test
