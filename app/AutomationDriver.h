#pragma once
// The automation driver: the real game on the null platform, driven by one JSON object per line
// on standard input and answering each with exactly one JSON line on standard output:
//   {"ok": true, ...data}   or   {"ok": false, "error": "message"}
// Every line gets exactly one reply: a malformed line (not JSON, a NUL byte, nested too deep, a
// blank line) or an unknown command gets an error reply; nothing a request says ends the
// process except "quit" (or the end of the input).
//
// Commands are registered by name, so each part of the game adds its own.

#include <functional>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Engine/FieldCodec.h"

namespace vt {
class Engine;
class NullPlatform;
}  // namespace vt

namespace vespertop {

// Thrown by a command handler for an error reply.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AutomationDriver {
 public:
  // A handler gets the whole request and returns the reply's data (an object, merged into the
  // reply next to "ok"), or throws CommandError.
  using Handler = std::function<vt::Json(const vt::Json& request)>;

  AutomationDriver(vt::Engine& engine, vt::NullPlatform& platform);

  void Register(std::string command, Handler handler);
  bool Has(std::string_view command) const { return handlers_.count(std::string(command)) != 0; }

  // Answers one request line with one reply line (without the line feed).
  std::string HandleLine(std::string_view line);
  // Reads requests until "quit" or the end of the input. Returns the exit status.
  int Run(std::istream& in, std::ostream& out);

  bool quitRequested() const { return quit_; }
  void RequestQuit() { quit_ = true; }

  vt::Engine& engine() { return engine_; }
  vt::NullPlatform& platform() { return platform_; }

 private:
  vt::Engine& engine_;
  vt::NullPlatform& platform_;
  std::map<std::string, Handler, std::less<>> handlers_;
  bool quit_ = false;
};

// Helpers for handlers: a member of the request of the right type, or a CommandError.
double RequireNumber(const vt::Json& request, const char* key);
std::string RequireString(const vt::Json& request, const char* key);
const vt::Json& RequireObject(const vt::Json& request, const char* key);

}  // namespace vespertop
