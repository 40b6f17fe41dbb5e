/*
 * Writes log lines into the bounded ring and hands new ones out by sequence number, so readers can
 * tell how many they missed.
 */
#include "Engine/Log.h"

#include <algorithm>

namespace vt {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  if (entries_.size() == capacity_) entries_.pop_front();
  entries_.push_back({level, std::string(text)});
  ++written_;
  if (echo_) {
    std::fprintf(echo_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(echo_);
  }
}

Log::NewLines Log::TakeNew() {
  NewLines out;
  const uint64_t oldestHeld = written_ - entries_.size();
  const uint64_t from = std::max(taken_, oldestHeld);
  out.dropped = from - taken_;
  for (uint64_t seq = from; seq < written_; ++seq)
    out.lines.push_back(entries_[static_cast<size_t>(seq - oldestHeld)].text);
  taken_ = written_;
  return out;
}

bool Log::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text == text) return true;
  return false;
}

void Log::Clear() {
  entries_.clear();
  // The numbering continues, so cleared lines are not reported as dropped.
  taken_ = written_;
}

}  // namespace vt
