#pragma once
// Authored content loaded by path from the Resources folder. A prefab is a node template kept as
// a JSON file ("Tile/Tile11" is Resources/Tile/Tile11.json):
//   { "name": "Tile11", "active": true,
//     "position": [x, y, z], "rotation": [x, y, z, w] or "euler": [x, y, z], "scale": [x, y, z],
//     "components": [ { "type": "MeshRenderer", "enabled": true, "fields": { ... } } ],
//     "children": [ ...node templates... ] }
// A missing path gives nothing. Tests can hide a resource or put one in place of a file.
//
// Prefab instances. A node of a scene or of a prefab may instead be an instance of a prefab: the
// prefab's tree is built in its place, and the instance node can change it without copying it:
//   { "prefab": "Tile/Back1",
//     "name": "Back", "position": [0, 1, 0], "euler": [0, 0, 90], "scale": [2, 2, 2],
//     "active": false,
//     "components": [ ...more components on the instance's top node... ],
//     "children": [ ...more children under it... ],
//     "overrides": [
//       { "path": "Child/Sub", "component": "MeshRenderer", "fields": { "sharedMaterial": ... } },
//       { "path": "Child", "component": "Part", "index": 1, "enabled": false },
//       { "path": ".", "active": false },
//       { "path": "Glow", "name": "Halo", "position": [0, 0, 1] } ] }
// Name, transform and active flag beside "prefab" replace the prefab's own for the top node;
// what the instance does not say comes from the prefab. Each override names a node by its path
// below the instance's top node (a NodePath: "." is the top node itself, "Child/Sub" below it;
// nodes of prefabs nested in the prefab are reached the same way; a path from the root or the
// empty path is refused) and sets on it any of "name", "position", "rotation", "euler",
// "scale", "active"; with "component" (a type name, and "index" to pick the second or
// later component of that type, counting from 0) it sets that component's "enabled" flag and its
// "fields", read as strictly as a template's. Overrides apply in order, after the whole instance
// is built and before any of its Awake calls.
// Every mistake is an error line naming it (the override's number, the path, the component type
// or the field): an override with an unknown key, a path that names no node or a component the
// node does not have is skipped whole; a field the component does not have, or a value of the
// wrong type, skips that field. The instance is still built with every override that reads.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/FieldCodec.h"
#include "Engine/Math.h"

namespace vt {

struct AudioClip;
class Component;
class Log;
class Node;
class Storage;
class World;
struct TypeInfo;

struct Prefab {
  std::string path;
  Json data;
};

// True for a path made of names of letters, digits, '_' and '-' separated by single '/':
// nothing that could step outside the content folders.
bool IsSafeContentPath(std::string_view path);

class Resources {
 public:
  // Files are read through `storage`.
  Resources(Storage& storage, std::filesystem::path root, Log& log)
      : storage_(storage), root_(std::move(root)), log_(log) {}

  const std::filesystem::path& root() const { return root_; }
  // Another Resources folder, searched after the first (and after those added before it).
  void AddRoot(std::filesystem::path root) { extraRoots_.push_back(std::move(root)); }

  // The prefab at `path`, loaded once and kept; nullptr if there is none. A prefab handed out
  // stays in memory as long as the engine lives (also one replaced by Override), so the pointer
  // never dangles; the few templates a game has are small.
  const Prefab* Load(std::string_view path);
  // The file of a resource of another kind (a picture, a sound), if it exists:
  // Resources/<path><extension> for the first extension that exists.
  std::optional<std::filesystem::path> FindFile(
      std::string_view path, std::initializer_list<std::string_view> extensions) const;

  // The sound at `path` (Resources/<path>.wav), loaded once and kept; nullptr if there is none
  // or its header cannot be read (that is logged, once).
  std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
  // Forgets the loaded sounds that nothing holds any more (the scene that played them is gone);
  // they are read again when next asked for. Returns how many were let go. Prefabs stay, since a
  // prefab handed out is never freed.
  size_t UnloadUnusedAssets();

  // For tests: make a path read as missing, or serve a template in place of the file.
  void Hide(std::string_view path);
  void Override(std::string_view path, Json data);
  void ClearOverrides();

 private:
  // The first existing file Resources/<path><extension> in the folders in search order.
  std::optional<std::filesystem::path> FirstFile(std::string_view path,
                                                 std::string_view extension) const;

  Storage& storage_;
  std::filesystem::path root_;
  std::vector<std::filesystem::path> extraRoots_;
  Log& log_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>
      clips_;  // nullptr: unreadable
  std::map<std::string, std::shared_ptr<Prefab>, std::less<>> cache_;
  std::map<std::string, std::shared_ptr<Prefab>, std::less<>> overrides_;
  std::vector<std::shared_ptr<Prefab>> retired_;  // replaced overrides, kept for their pointers
  std::map<std::string, bool, std::less<>> hidden_;
};

// Builds the nodes of a template. Components are created with their fields set; their Awake
// calls run once the whole tree is built. Problems in the data (an unknown component type, a
// field of the wrong type) are written to the log and that piece is skipped.
class Instantiator {
 public:
  Instantiator(World& world, Resources& resources, Log& log)
      : world_(world), resources_(resources), log_(log) {}

  Node* Instantiate(const Prefab& prefab, Node* parent = nullptr);
  Node* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                    Node* parent = nullptr);
  // Builds a node template given as JSON (used by scenes); `where` names it in log lines.
  Node* Build(const Json& data, Node* parent, std::string_view where, int depth = 0);

 private:
  // `parentPath` is the path of names of `parent` within the template being built.
  Node* BuildNode(const Json& data, Node* parent, std::string_view where,
                  const std::string& parentPath, int depth);
  void ApplyTransform(const Json& data, Node& node, const std::string& at);
  void SetFields(const Json& fields, Component& c, const TypeInfo& type, const std::string& at);
  void ApplyOverride(const Json& entry, Node& instance, const std::string& at);

  World& world_;
  Resources& resources_;
  Log& log_;
};

}  // namespace vt
