#pragma once
// The engine's log. The most recent lines are kept in memory (tests and the automation driver
// read them back) and each can be echoed to a stream for a person to read as it is written.
//
// The memory is bounded: a ring of `capacity()` lines (4096 unless the log is made with another
// size), so hours of play or a soak run cost no more than a few minutes. When it is full, a new
// line pushes out the oldest. TakeNew still hands out every line written since the previous
// call, as long as the ring held it; the lines pushed out before they were taken are counted.

#include <cstdint>
#include <cstdio>
#include <deque>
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
  static constexpr size_t kDefaultCapacity = 4096;

  explicit Log(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

  void Write(LogLevel level, std::string_view text);
  void Info(std::string_view text) { Write(LogLevel::Info, text); }
  void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  void Error(std::string_view text) { Write(LogLevel::Error, text); }

  // The lines the ring holds, oldest first: at most capacity() of them.
  const std::deque<LogEntry>& entries() const { return entries_; }
  size_t capacity() const { return capacity_; }
  // Every line written so far, including those pushed out of the ring.
  uint64_t written() const { return written_; }

  struct NewLines {
    std::vector<std::string> lines;  // the texts since the previous call that the ring still held
    uint64_t dropped = 0;            // lines written since then but pushed out before this call
  };
  // The lines written since the previous call (or since Clear).
  NewLines TakeNew();
  // True when some line the ring holds has exactly this text.
  bool Contains(std::string_view text) const;
  // Forgets the lines held; TakeNew then starts from the next line written.
  void Clear();

  // Where lines are echoed as they are written (nullptr: nowhere).
  void SetEcho(std::FILE* stream) { echo_ = stream; }

 private:
  size_t capacity_;
  std::deque<LogEntry> entries_;
  uint64_t written_ = 0;  // sequence number of the next line
  uint64_t taken_ = 0;    // sequence number of the first line not yet handed out by TakeNew
  std::FILE* echo_ = nullptr;
};

const char* LogLevelName(LogLevel level);

}  // namespace vt
