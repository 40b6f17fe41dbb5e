#include "Engine/Log.h"

namespace vt {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  entries_.push_back({level, std::string(text)});
  if (echo_) {
    std::fprintf(echo_, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    std::fflush(echo_);
  }
}

std::vector<std::string> Log::TakeNew() {
  std::vector<std::string> out;
  for (size_t i = taken_; i < entries_.size(); ++i) out.push_back(entries_[i].text);
  taken_ = entries_.size();
  return out;
}

bool Log::Contains(std::string_view text) const {
  for (const auto& e : entries_)
    if (e.text == text) return true;
  return false;
}

void Log::Clear() {
  entries_.clear();
  taken_ = 0;
}

}  // namespace vt
