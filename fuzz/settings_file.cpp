// Fuzz target: the settings-file reader. Whatever bytes the file holds, reading them either
// refuses them with a reason or gives settings within their ranges that are written and read back
// unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Script/Data/SystemSettings.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "settings_file fuzz fault: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto settings = SystemSettings::ParseFileText(text, why);
  if (!settings) {
    if (why.empty()) Fault("refused without a reason");
    return 0;
  }
  if (settings->version < 1 || settings->rewardTime < 0 ||
      settings->tipsShown.size() > SystemSettings::kMaxTips)
    Fault("settings out of range were taken");
  const std::string written = SystemSettings::ToFileText(*settings);
  const auto back = SystemSettings::ParseFileText(written, why);
  if (!back) Fault("the game's own file does not read back:", why);
  if (SystemSettings::ToFileText(*back) != written) Fault("a write and a read change the settings");
  return 0;
}
