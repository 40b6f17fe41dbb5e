#pragma once
// The replays in the executable: the automation's "replay" command, and starting the replay
// named on the command line.

#include <string>

namespace vt {
class Storage;
}

namespace vespertop {

class AutomationDriver;
class ReplaySession;
struct ReplayFile;

// {"cmd":"replay","path":FILE} writes the replay of the play scene so far to FILE.
void RegisterReplayCommands(AutomationDriver& driver, ReplaySession& session);

// Reads the replay file `path` into `replay`; on a bad file one line on standard error and false.
bool ReadReplayFile(vt::Storage& storage, const std::string& path, ReplayFile& replay);

}  // namespace vespertop
