#pragma once
// The engine's log. Every line is kept in memory (tests and the automation driver read it back)
// and can be echoed to a stream for a person to read.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  const std::vector<LogEntry>& entries() const { return entries_; }
  // The texts written since the previous call.
  std::vector<std::string> TakeNew();
  // True when some line so far has exactly this text.
  bool Contains(std::string_view text) const;
  void Clear();

  // Where lines are echoed as they are written (nullptr: nowhere).
  void SetEcho(std::FILE* stream) { echo_ = stream; }

 private:
  std::vector<LogEntry> entries_;
  size_t taken_ = 0;
  std::FILE* echo_ = nullptr;
};

const char* LogLevelName(LogLevel level);

}  // namespace vt
