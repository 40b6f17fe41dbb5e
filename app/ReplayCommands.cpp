/*
 * Puts the session's replay and the replay reader behind the two ways in, and turns their failures
 * into what each caller reports. The command handler rethrows ReplayError and IoError as
 * CommandError; the reader prints the message and returns false.
 */
#include "app/ReplayCommands.h"

#include <cstdio>

#include "Engine/Files.h"
#include "app/AutomationDriver.h"
#include "app/ReplaySession.h"

namespace vespertop {

void RegisterReplayCommands(AutomationDriver& driver, ReplaySession& session) {
  // The handler keeps a reference to the session, so the session has to live as long as the
  // command can be called.
  driver.Register("replay", [&session](const vt::Json& req) {
    const std::string path = RequireString(req, "path");
    if (path.empty()) throw CommandError("\"path\" must name a file");
    ReplayFile replay;
    try {
      replay = session.Current();
    } catch (const ReplayError& e) {
      throw CommandError(std::string("no replay to write: ") + e.what());
    }
    const std::string text = replay.ToText();
    try {
      vt::files::WriteTextAtomic(path, text);
    } catch (const vt::IoError& e) {
      throw CommandError(std::string("the replay could not be written: ") + e.what());
    }
    vt::Json reply = vt::Json::object();
    reply["path"] = path;
    reply["scene"] = replay.scene;
    reply["frames"] = replay.track.frames;
    reply["bytes"] = text.size();
    return reply;
  });
}

bool ReadReplayFile(vt::Storage& storage, const std::string& path, ReplayFile& replay) {
  try {
    // A throw comes before the assignment, so on false `replay` keeps its earlier value.
    replay = ReadReplay(storage, path);
  } catch (const ReplayError& e) {
    std::fprintf(stderr, "vespertop: the replay cannot be played: %s\n", e.what());
    return false;
  }
  return true;
}

}  // namespace vespertop
