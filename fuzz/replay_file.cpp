// Fuzz target: the replay-file reader. Whatever bytes the file holds, reading them either refuses
// them with a message or gives a replay that is written and read back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Script/Data/SystemGameData.h"
#include "app/ReplayFile.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "replay_file fuzz fault: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SystemGameData::LoadLevelDate();  // the campaign the record is checked against, built once
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  vespertop::ReplayFile replay;
  try {
    replay = vespertop::ReplayFile::FromText(text);
  } catch (const vespertop::ReplayError& e) {
    if (std::string(e.what()).empty()) Fault("refused without a reason");
    return 0;
  }
  const std::string written = replay.ToText();
  try {
    if (vespertop::ReplayFile::FromText(written).ToText() != written)
      Fault("a write and a read change the replay");
  } catch (const vespertop::ReplayError& e) {
    Fault("the game's own replay does not read back:", e.what());
  }
  return 0;
}
