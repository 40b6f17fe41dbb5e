#pragma once
// The command line of the game.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vespertop {

struct Options {
  bool help = false;
  bool version = false;
  bool automation = false;
  bool verbose = false;                   // echo the engine's log to standard error
  std::optional<std::string> dataDir;     // --data-dir DIR
  std::optional<std::string> contentDir;  // --content DIR (holds Resources/ and Scenes/)
  std::optional<uint32_t> seed;           // --seed N
  std::string scene = "Menu";             // --scene NAME
  // The desktop front end.
  bool fullscreen = false;                // --fullscreen
  std::optional<int> width, height;       // --size WxH: the window's (or the picture's) size
  std::optional<std::string> screenshot;  // --screenshot FILE.png
  std::optional<double> seconds;          // --seconds S: game time before the picture
  bool render = false;                    // --render: the automation driver draws every frame
  std::optional<std::string> replay;      // --replay FILE: play a replay back
  std::optional<double> speed;            // --speed N: a replay in the window N times as fast
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace vespertop
