/*
 * Sends log lines through write(), which drops engine lines below the minimum level and hands the
 * rest to one shared sink. set_sink() swaps that sink and returns the old one; Capture uses this
 * to install itself and put its predecessor back, so nested captures must end in reverse order of
 * creation.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace eng::log {
namespace {

Level g_min = Level::Info;

void default_sink(Level level, std::string_view msg) {
  if (level == Level::Game) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(msg.size()), msg.data());
  } else {
    std::fprintf(stderr, "[%s] %.*s\n", level_name(level), static_cast<int>(msg.size()), msg.data());
  }
}

// Built on first use, so logging already works while other files' statics are being initialised.
Sink& sink() {
  static Sink s = default_sink;
  return s;
}

}  // namespace

const char* level_name(Level level) {
  switch (level) {
    case Level::Debug: return "debug";
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
    case Level::Game: return "game";
  }
  return "?";
}

void write(Level level, std::string_view msg) {
  if (level != Level::Game && level < g_min) return;
  sink()(level, msg);
}

void debug(std::string_view m) { write(Level::Debug, m); }
void info(std::string_view m) { write(Level::Info, m); }
void warn(std::string_view m) { write(Level::Warning, m); }
void error(std::string_view m) { write(Level::Error, m); }
void print(std::string_view m) { write(Level::Game, m); }

Sink set_sink(Sink s) {
  Sink old = sink();
  // Calling an empty std::function throws, so an empty sink is replaced by the default here.
  sink() = s ? std::move(s) : Sink(default_sink);
  return old;
}

void set_min_level(Level level) { g_min = level; }

Capture::Capture() {
  previous_ = set_sink([this](Level, std::string_view m) {
    text_.append(m);
    text_.push_back('\n');
  });
}

Capture::~Capture() { set_sink(previous_); }

int Capture::count(std::string_view s) const {
  int n = 0;
  // The search resumes after the whole match, so overlaps are not counted: "aa" occurs twice in
  // "aaaa".
  for (size_t p = text_.find(s); p != std::string::npos; p = text_.find(s, p + s.size())) ++n;
  return n;
}

}  // namespace eng::log
