#include "app/Options.h"

#include <charconv>

namespace vespertop {

std::string UsageText() {
  return "Usage: vespertop [options]\n"
         "\n"
         "  --automation      run headless and take JSON commands on standard input, one per line\n"
         "  --data-dir DIR    keep the save file in DIR (default: $XDG_DATA_HOME/vespertop,\n"
         "                    else ~/.local/share/vespertop)\n"
         "  --seed N          seed the random generator with N (0 to 4294967295; default 1)\n"
         "  --scene NAME      start in scene NAME (default Menu)\n"
         "  --content DIR     read Resources/ and Scenes/ from DIR\n"
         "  --verbose         echo the game's log to standard error\n"
         "  --help            show this text\n"
         "  --version         show the version\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  auto value = [&](size_t& i, const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      r.error = flag + " needs a value";
      return std::nullopt;
    }
    return args[++i];
  };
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
    } else if (a == "--data-dir") {
      if (auto v = value(i, a)) r.options.dataDir = *v;
    } else if (a == "--content") {
      if (auto v = value(i, a)) r.options.contentDir = *v;
    } else if (a == "--scene") {
      if (auto v = value(i, a)) r.options.scene = *v;
    } else if (a == "--seed") {
      if (auto v = value(i, a)) {
        uint32_t seed = 0;
        const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
        if (ec != std::errc() || end != v->data() + v->size())
          r.error = "--seed needs a whole number from 0 to 4294967295, not \"" + *v + "\"";
        else
          r.options.seed = seed;
      }
    } else {
      r.error = "unknown option \"" + a + "\"";
    }
  }
  return r;
}

}  // namespace vespertop
