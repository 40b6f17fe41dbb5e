// Fuzz target: the save-file reader. Whatever bytes the file holds, reading them either refuses
// them with a reason or gives a record that the game can play (every value in range) and that is
// written and read back unchanged, with nothing left to repair.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Script/Data/SystemGameData.h"
#include "Script/Data/SystemSaveMain.h"

namespace {

[[noreturn]] void Fault(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "save_file fuzz fault: %s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SystemGameData::LoadLevelDate();  // the campaign the ranges are checked against, built once
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  std::vector<SaveRepair> repairs;
  const auto save = SystemSaveMain::ParseFileText(text, why, &repairs);
  if (!save) {
    if (why.empty()) Fault("refused without a reason");
    return 0;
  }
  for (const SaveRepair& r : repairs)
    if (r.problem.empty() || r.fix.empty()) Fault("a repair that does not say what it did");
  if (std::string problem = SystemSaveMain::CheckInvariants(*save); !problem.empty())
    Fault("a record left out of range:", problem);

  const std::string written = SystemSaveMain::ToFileText(*save);
  std::vector<SaveRepair> again;
  const auto back = SystemSaveMain::ParseFileText(written, why, &again);
  if (!back) Fault("the game's own file does not read back:", why);
  if (!again.empty()) Fault("the game's own file needs a repair:", again.front().problem);
  if (SystemSaveMain::ToFileText(*back) != written) Fault("a write and a read change the record");
  return 0;
}
