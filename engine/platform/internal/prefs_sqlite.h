#pragma once
// A thin RAII layer over the SQLite C API, private to the settings store. It turns every SQLite
// failure into one exception that keeps the result code, so the store can tell a damaged file
// (set it aside) from a file it merely cannot reach (report it and touch nothing).

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng::sqlite {

struct Failure : std::runtime_error {
  Failure(int code, const std::string& message) : std::runtime_error(message), code(code) {}
  int code;  // extended SQLite result code
  // The file is not a database or its content is damaged (as opposed to unreachable or locked).
  bool means_damage() const;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are numbered from 1, as in SQL.
  void bind_int(int index, std::int64_t v);
  void bind_double(int index, double v);
  void bind_text(int index, std::string_view v);  // copied: the view need not outlive the step
  void bind_null(int index);

  // Runs one step: true when a row is ready, false when the statement is done.
  bool step();
  // Readies the statement for its next use and drops its bindings.
  void reset();

  int column_type(int index) const;  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, ...
  std::int64_t column_int(int index) const;
  double column_double(int index) const;
  std::string_view column_text(int index) const;  // valid until the next step or reset

 private:
  [[noreturn]] void fail(int rc) const;
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

class Connection {
 public:
  // Opens read-write, creating the file if absent. Throws Failure.
  explicit Connection(const std::string& file);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs statements that return nothing of interest.
  void exec(std::string_view sql);
  // Runs a statement whose first column of its first row is text (a pragma's answer).
  std::string query_text(std::string_view sql);
  bool read_only() const;
  sqlite3* handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace eng::sqlite
