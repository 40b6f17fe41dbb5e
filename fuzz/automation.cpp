// Fuzz target: the automation request reader. The real game's driver with every command, on the
// null platform, in the menu; each line of the input is one request. Every request gets exactly
// one reply line of JSON that says ok or gives an error text.
//
// Requests that would run long stretches of game time are shortened (at most half a second or
// 30 frames), so that one input stays fast; what is fuzzed is the reading, not the waiting.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/JsonText.h"
#include "Engine/NullPlatform.h"
#include "Platform/Posix/PosixStorage.h"
#include "app/AutomationDriver.h"
#include "app/Game.h"
#include "app/GameCommands.h"
#include "app/Options.h"

namespace {

vt::PosixStorage* files = nullptr;
vt::NullPlatform* platform = nullptr;
vt::Engine* engine = nullptr;
vespertop::AutomationDriver* driver = nullptr;

[[noreturn]] void Fault(const char* what, const std::string& line, const std::string& reply) {
  std::fprintf(stderr, "automation fuzz fault: %s\n  request: %.300s\n  reply: %.300s\n", what,
               line.c_str(), reply.c_str());
  std::abort();
}

// The line, with any stretch of game time it asks for cut short.
std::string Shortened(const std::string& line) {
  vt::Json request;
  try {
    request = vt::ParseJsonText(line);
  } catch (const vt::JsonTextError&) {
    return line;
  }
  if (!request.is_object()) return line;
  bool changed = false;
  for (auto [key, cap] : {std::pair{"seconds", 0.5}, std::pair{"timeout", 0.5},
                          std::pair{"duration", 0.5}, std::pair{"frames", 30.0}}) {
    auto it = request.find(key);
    if (it != request.end() && it->is_number() && !(it->get<double>() <= cap)) {
      *it = cap;
      changed = true;
    }
  }
  return changed ? request.dump(-1, ' ', false, vt::Json::error_handler_t::replace) : line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vespertop::RegisterAllTypes();
  std::string folder = (std::filesystem::temp_directory_path() / "vespertop-fuzz-XXXXXX").string();
  if (!::mkdtemp(folder.data())) std::abort();
  vespertop::Options options;
  options.dataDir = folder;
  files = new vt::PosixStorage();
  platform = new vt::NullPlatform(*files);
  engine = new vt::Engine(*platform, vespertop::MakeEngineConfig(options, *files));
  if (!engine->scenes().LoadSceneNow("Menu")) std::abort();
  driver = new vespertop::AutomationDriver(*engine, *platform);
  vespertop::RegisterGameCommands(*driver);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (int n = 0; n < 8 && start <= input.size(); ++n) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string line = Shortened(std::string(input.substr(start, end - start)));
    start = end + 1;

    const std::string reply = driver->HandleLine(line);
    if (reply.find('\n') != std::string::npos) Fault("a reply of more than one line", line, reply);
    vt::Json json = vt::Json::parse(reply, nullptr, false);
    if (json.is_discarded() || !json.is_object()) Fault("a reply that is not JSON", line, reply);
    auto ok = json.find("ok");
    if (ok == json.end() || !ok->is_boolean()) Fault("a reply without ok", line, reply);
    if (!ok->get<bool>()) {
      auto error = json.find("error");
      if (error == json.end() || !error->is_string() || error->get<std::string>().empty())
        Fault("an error reply without its text", line, reply);
    }
  }
  return 0;
}
