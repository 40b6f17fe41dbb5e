/*
 * Turns the command line's arguments into an Options value, or into one message saying what is
 * wrong with them. ParseOptions walks the arguments once, checking each value as it reads it, and
 * stops at the first error. Only when that pass finds none does it check which options may stand
 * together. Flags such as --help are merely recorded, so acting on them is left to the caller.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vespertop {

// The ranges in this text are written out by hand, so a changed limit in ParseOptions must be
// changed here too.
std::string UsageText() {
  return "Usage: vespertop [options]\n"
         "\n"
         "  --automation      run headless and take JSON commands on standard input, one per line\n"
         "  --data-dir DIR    keep the save file in DIR (default: $XDG_DATA_HOME/vespertop,\n"
         "                    else ~/.local/share/vespertop)\n"
         "  --seed N          seed the random generator with N (0 to 4294967295; default 1)\n"
         "  --scene NAME      start in scene NAME (default Menu)\n"
         "  --content DIR     read Resources/ and Scenes/ from DIR\n"
         "  --fullscreen      open the window full screen (F11 switches)\n"
         "  --size WxH        the window's size in points (default 540x960); with --screenshot or\n"
         "                    --automation the screen's size in pixels (default 720x1280)\n"
         "  --screenshot FILE run the scene without a display for --seconds of game time and\n"
         "                    write its last frame to FILE (PNG)\n"
         "  --seconds S       game time before the screenshot (default 1)\n"
         "  --render          with --automation: draw every frame offscreen, so that the\n"
         "                    \"screenshot\" command can save it\n"
         "  --replay FILE     play back a replay: in the window, with --screenshot (a frame\n"
         "                    --seconds into it) or with --automation (to its end at once,\n"
         "                    then requests); the player's own files are never touched\n"
         "  --speed N         with --replay in the window: N times as fast (0.25 to 64)\n"
         "  --verbose         echo the game's log to standard error\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  // Options::scene starts as "Menu", so its value cannot tell whether --scene was given; even
  // "--scene Menu" must count for the --replay check below.
  bool sceneGiven = false;
  // Takes the argument after the flag and moves the caller's index onto it, so the loop's own step
  // then passes it: with {"--seed", "7"}, i goes from 0 to 1 here and to 2 in the loop. When
  // nothing follows, it sets the error and returns nullopt.
  auto value = [&](size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
  // The first error ends the loop, so no later one can replace it. An option given twice keeps its
  // last value.
  for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      r.options.help = true;
    } else if (a == "--version") {
      r.options.version = true;
    } else if (a == "--automation") {
      r.options.automation = true;
    } else if (a == "--verbose") {
      r.options.verbose = true;
    } else if (a == "--data-dir" || a == "--content") {
      // An empty name would put the save file at "/VespertopSave.txt".
      if (auto v = value(i, a)) {
        if (v->empty())
          r.error = a + " needs a folder name, not an empty one";
        else
          (a == "--data-dir" ? r.options.dataDir : r.options.contentDir) = *v;
      }
    } else if (a == "--scene") {
      if (auto v = value(i, a)) r.options.scene = *v, sceneGiven = true;
    } else if (a == "--seed") {
      if (auto v = value(i, a)) {
        uint32_t seed = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        // The end test refuses trailing characters, as in "12x", where reading stops at the x.
        // "-1" fails because an unsigned read takes no minus sign, and 4294967296 is out of range.
        if (ec != std::errc() || end != v->data() + v->size())
          r.error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        else
          r.options.seed = seed;
      }
    } else if (a == "--fullscreen") {
      r.options.fullscreen = true;
    } else if (a == "--render") {
      r.options.render = true;
    } else if (a == "--screenshot") {
      if (auto v = value(i, a)) {
        if (v->empty())
          r.error = "--screenshot needs a file name";
        else
          r.options.screenshot = *v;
      }
    } else if (a == "--replay") {
      if (auto v = value(i, a)) {
        if (v->empty())
          r.error = "--replay needs a file name";
        else
          r.options.replay = *v;
      }
    } else if (a == "--speed") {
      if (auto v = value(i, a)) {
        double s = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), s);
        // Written as "not within the range" so that NaN, for which both comparisons are false, is
        // refused too.
        if (ec != std::errc() || end != v->data() + v->size() || !(s >= 0.25 && s <= 64))
          r.error = "--speed needs a number from 0.25 to 64, not \"" + *v + "\"";
        else
          r.options.speed = s;
      }
    } else if (a == "--seconds") {
      if (auto v = value(i, a)) {
        // strtod, not from_chars: the browser build's C++ library reads no floating point with
        // from_chars. The game never changes the C locale, so the decimal point is a point.
        char* end = nullptr;
        // Keeps from strtod the forms it would accept but this option does not: leading spaces,
        // signs, hexadecimal, "inf" and "nan". When the text is not plain, strtod is not called
        // and end stays null, which the next test refuses.
        const bool plain = !v->empty() && v->find_first_not_of("0123456789.eE-") == v->npos &&
                           (std::isdigit(static_cast<unsigned char>((*v)[0])) || (*v)[0] == '.');
        const double s = plain ? std::strtod(v->c_str(), &end) : -1;
        // "1e3" passes as 1000. "1-2" is refused because strtod stops at the minus sign, short of
        // the end, and "1e999" because it overflows to infinity.
        if (!end || end != v->c_str() + v->size() || !std::isfinite(s) || s < 0 || s > 3600)
          r.error = "--seconds needs a number of seconds from 0 to 3600, not \"" + *v + "\"";
        else
          r.options.seconds = s;
      }
    } else if (a == "--size") {
      if (auto v = value(i, a)) {
        int w = 0, h = 0;
        const char* p = v->data();
        const char* e = v->data() + v->size();
        auto [mid, ec1] = std::from_chars(p, e, w);
        // For "720x1280" the first read gives 720 and leaves mid on the x. For "720" alone mid
        // equals e, and testing mid < e first keeps *mid from reading past the text.
        bool ok = ec1 == std::errc() && mid < e && (*mid == 'x' || *mid == 'X');
        if (ok) {
          auto [end, ec2] = std::from_chars(mid + 1, e, h);
          ok = ec2 == std::errc() && end == e;
        }
        // Width and height are set together or not at all, so a caller never sees one without the
        // other.
        if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192)
          r.error = "--size needs WIDTHxHEIGHT, each from 16 to 8192, not \"" + *v + "\"";
        else
          r.options.width = w, r.options.height = h;
      }
    } else {
      r.error = "unknown option \"" + a + "\"";
    }
  }
  // These checks wait until every argument is read, so the order of options does not matter:
  // --seconds may come before or after --screenshot. The chain reports only the first conflict it
  // meets.
  if (r.error.empty()) {
    if (r.options.render && !r.options.automation)
      r.error = "--render goes with --automation";
    else if (r.options.seconds && !r.options.screenshot)
      r.error = "--seconds goes with --screenshot";
    else if (r.options.speed && !r.options.replay)
      r.error = "--speed goes with --replay";
    else if (r.options.speed && (r.options.automation || r.options.screenshot))
      r.error = "--speed is for a replay in the window";
    else if (r.options.replay && sceneGiven)
      r.error = "--replay and --scene do not go together (a replay names its scene)";
    else if (r.options.screenshot && r.options.automation)
      r.error =
          "--screenshot and --automation do not go together (the driver has a \"screenshot\" "
          "command)";
  }
  // After an error the options still hold whatever was read before it, so the caller must look at
  // error first.
  return r;
}

}  // namespace vespertop
