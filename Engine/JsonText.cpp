#include "Engine/JsonText.h"

#include <exception>

namespace vt {
namespace {

// Messages of the JSON library quote the text they stopped at; keep them short.
constexpr size_t kMaxMessage = 200;
constexpr size_t kMaxQuoted = 40;

std::string Cut(std::string text, size_t max) {
  if (text.size() <= max) return text;
  // Do not cut inside a UTF-8 sequence.
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  text += "...";
  return text;
}

}  // namespace

int JsonNestingDepth(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;  // the escaped character cannot end the string
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) {
        deepest = depth;
        if (deepest > stopAbove) return deepest;
      }
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

Json ParseJsonText(std::string_view text, int maxDepth) {
  // JSON never holds a raw NUL byte; the library would take it for the end of the text and
  // accept a good prefix followed by anything.
  if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
    throw JsonTextError("a NUL byte at byte " + std::to_string(nul));
  if (JsonNestingDepth(text, maxDepth) > maxDepth)
    throw JsonTextError("arrays and objects nested deeper than " + std::to_string(maxDepth) +
                        " levels");
  try {
    return Json::parse(text);
  } catch (const Json::exception& e) {
    throw JsonTextError(Cut(e.what(), kMaxMessage));
  }
}

std::string DescribeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::array:
      return "an array of " + std::to_string(value.size()) +
             (value.size() == 1 ? " element" : " elements");
    case Json::value_t::object:
      return "an object of " + std::to_string(value.size()) +
             (value.size() == 1 ? " member" : " members");
    case Json::value_t::string: {
      const std::string& s = value.get_ref<const std::string&>();
      if (s.size() <= kMaxQuoted)
        return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
      return Json(Cut(s, kMaxQuoted)).dump(-1, ' ', false, Json::error_handler_t::replace) +
             " (a text of " + std::to_string(s.size()) + " bytes)";
    }
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      return "nothing";
    default:  // null, true, false, a number: short as written
      return value.dump();
  }
}

}  // namespace vt
