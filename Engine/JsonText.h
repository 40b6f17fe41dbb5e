#pragma once
// Reading JSON text that comes from outside the program (the save file, automation requests)
// without trusting it, and naming a JSON value in a message without printing all of it.
//
// The JSON library parses without recursion, but copying, printing and reading a value into a
// record recurse once per level of nesting, so a text of 100,000 '[' would overflow the stack
// long after the parse. ParseJsonText refuses such a text before it is parsed.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vt {

using Json = nlohmann::ordered_json;

// Deeper than any record of the game (the save file is 3 levels, a scene a few dozen).
inline constexpr int kMaxJsonDepth = 64;
// Prefabs and scenes nest deeper (nodes in nodes, each with its components and fields), but never
// this deep; content from a folder given on the command line is not trusted either.
inline constexpr int kMaxContentDepth = 512;

class JsonTextError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses one JSON value. Throws JsonTextError, with a short message, for a text that holds a
// NUL byte, nests arrays and objects deeper than `maxDepth`, or is not valid JSON.
Json ParseJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// The deepest nesting of arrays and objects in a text, counted outside strings; stops counting
// once `stopAbove` is passed. For valid JSON this is the depth of the parsed value.
int JsonNestingDepth(std::string_view text, int stopAbove = kMaxJsonDepth);

// A short description of a value for a message: a scalar as written (a text cut after a few
// dozen bytes), an array or object by its kind and size only. Never recurses into the value.
std::string DescribeJson(const Json& value);

}  // namespace vt
