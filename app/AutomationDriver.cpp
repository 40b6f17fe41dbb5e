/*
 * Turns each request line into one reply line by looking up its "cmd" text in a map of handlers.
 * Run reads and answers in lockstep, while HandleLine parses, dispatches and wraps the result.
 * Handlers report refusals by throwing, and the Require helpers at the end throw the same
 * CommandError, so a handler can check its input without building replies itself.
 */
#include "app/AutomationDriver.h"

#include <exception>
#include <istream>
#include <ostream>

#include "Engine/JsonText.h"

namespace vespertop {

AutomationDriver::AutomationDriver(vt::Engine& engine, vt::NullPlatform& platform)
    : engine_(engine), platform_(platform) {}

void AutomationDriver::Register(std::string command, Handler handler) {
  handlers_[std::move(command)] = std::move(handler);
}

namespace {
std::string ErrorReply(const std::string& message) {
  vt::Json reply = vt::Json::object();
  reply["ok"] = false;
  reply["error"] = message;
  // An indent of -1 keeps the reply on one line. The replace handler swaps invalid UTF-8 for a
  // substitute character, where the default would throw, and here that would happen outside the
  // try blocks.
  return reply.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}
}  // namespace

std::string AutomationDriver::HandleLine(std::string_view line) {
  // The JSON reader would stop at a NUL byte and take what came before it for the request.
  if (line.find('\0') != std::string_view::npos)
    return ErrorReply("malformed request: the line holds a NUL byte");
  if (line.find_first_not_of(" \t\r") == std::string_view::npos)
    return ErrorReply("malformed request: the line is blank");
  vt::Json request;
  try {
    request = vt::ParseJsonText(line);
  } catch (const vt::JsonTextError& e) {
    return ErrorReply(std::string("malformed request: not a JSON object (") + e.what() + ")");
  }
  if (!request.is_object()) return ErrorReply("malformed request: not a JSON object");
  auto cmd = request.find("cmd");
  if (cmd == request.end() || !cmd->is_string())
    return ErrorReply("malformed request: no \"cmd\" text");
  auto it = handlers_.find(cmd->get<std::string>());
  if (it == handlers_.end()) return ErrorReply("unknown command " + vt::DescribeJson(*cmd));
  try {
    vt::Json data = it->second(request);
    vt::Json reply = vt::Json::object();
    reply["ok"] = true;
    // Data that is not an object, such as null, is dropped, leaving {"ok":true}.
    if (data.is_object())
      for (auto d = data.begin(); d != data.end(); ++d) reply[d.key()] = d.value();
    return reply.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  } catch (const CommandError& e) {
    // Must come before the std::exception clause, which would also match and add the "command
    // failed: " prefix.
    return ErrorReply(e.what());
  } catch (const std::exception& e) {
    return ErrorReply(std::string("command failed: ") + e.what());
  }
}

int AutomationDriver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // quit_ is tested first, so no further line is awaited after a handler calls RequestQuit.
  while (!quit_ && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out << HandleLine(line) << '\n';
    // A client that waits for each reply before sending again would stall on buffered output.
    out.flush();
  }
  return 0;
}

double RequireNumber(const vt::Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_number())
    throw CommandError(std::string("\"") + key + "\" must be a number");
  return it->get<double>();
}

std::string RequireString(const vt::Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_string())
    throw CommandError(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

// The result refers into the request, so it must not outlive it.
const vt::Json& RequireObject(const vt::Json& request, const char* key) {
  auto it = request.find(key);
  if (it == request.end() || !it->is_object())
    throw CommandError(std::string("\"") + key + "\" must be an object");
  return *it;
}

}  // namespace vespertop
