#pragma once
// The engine log. Engine lines carry a level prefix; the game's own lines (print) go out exactly as
// the game wrote them. Tests swap the sink to capture what was said.
#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Debug, Info, Warning, Error, Game };

using Sink = std::function<void(Level, std::string_view)>;

void debug(std::string_view msg);
void info(std::string_view msg);
void warn(std::string_view msg);
void error(std::string_view msg);
// A line of the game's own, printed as it stands.
void print(std::string_view msg);

void write(Level level, std::string_view msg);
// Replaces the sink; returns the previous one. An empty sink restores the default (stderr).
Sink set_sink(Sink sink);
void set_min_level(Level level);
const char* level_name(Level level);

// Captures every line written while it lives (for tests).
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::string& text() const { return text_; }
  bool contains(std::string_view s) const { return text_.find(s) != std::string::npos; }
  int count(std::string_view s) const;
  void clear() { text_.clear(); }

 private:
  std::string text_;
  Sink previous_;
};

}  // namespace eng::log
