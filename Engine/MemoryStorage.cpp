/*
 * Acts as a file system held in memory: one map from path text to entries, with folders as entries
 * of their own. Paths are first turned into keys, so different spellings meet at one entry.
 * Operations that change the tree run the fault hook, the read-only test and the folder rules
 * before they touch the map, so a refused one throws IoError and leaves the tree as it was. Put
 * stands outside these checks, and Look reports trouble in its result.
 */
#include "Engine/MemoryStorage.h"

#include <algorithm>

namespace vt {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path,
                       const std::string& reason) {
  throw IoError(what + " " + path.string() + ": " + reason);
}

constexpr const char* kMissing = "No such file or directory";
constexpr const char* kNotFolder = "Not a directory";
constexpr const char* kIsFolder = "Is a directory";

}  // namespace

// Gives each entry one spelling: "/data/x/../y/" becomes "/data/y". The root keeps its slash, and
// "." becomes the empty key.
std::string MemoryStorage::Key(const Path& path) {
  std::string key = path.lexically_normal().generic_string();
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  if (key == ".") key.clear();
  return key;
}

// The parent of "/" is "/" again and that of a plain name is empty, so loops that climb with this
// must stop at both.
std::string MemoryStorage::Parent(const std::string& key) {
  return Key(Path(key).parent_path());
}

// Returns the reason as text, empty when the folder is there, so the caller can word its own
// error. The root and the current folder count as present without an entry.
std::string MemoryStorage::CheckFolderOf(const std::string& key) const {
  const std::string parent = Parent(key);
  if (parent.empty() || parent == "/") return "";
  const auto it = entries_.find(parent);
  if (it == entries_.end()) return kMissing;
  if (!it->second.folder) return kNotFolder;
  return "";
}

// The hook decides by operation and path; an empty reason lets the operation go on.
void MemoryStorage::Check(Operation op, const Path& path, const std::string& what) const {
  if (!fault_) return;
  if (std::string reason = fault_(op, path); !reason.empty()) Fail(what, path, reason);
}

void MemoryStorage::CheckWritable(const Path& path, const std::string& what) const {
  if (readOnly_) Fail(what, path, "Read-only file system");
}

MemoryStorage::PathFault MemoryStorage::FaultOf(const std::string& key) const {
  const auto it = pathFaults_.find(key);
  return it == pathFaults_.end() ? PathFault::None : it->second;
}

bool MemoryStorage::ContentExists(const Path& file) {
  if (content_) return content_->ContentExists(file);
  return Look(file).kind == FileKind::File;
}

std::string MemoryStorage::ReadContent(const Path& file, size_t limit) {
  // A separate content source, when set, answers alone; this tree is not searched as well.
  if (content_) return content_->ReadContent(file, limit);
  std::string text = Read(file);
  if (text.size() > limit) text.resize(limit);
  return text;
}

Storage::Path MemoryStorage::DataFolder(std::string_view app) {
  return Path("/data") / app;
}

FileEntry MemoryStorage::Look(const Path& path) {
  const std::string key = Key(path);
  FileEntry e;
  // An entry that may not be looked at comes back as Other with an error text, which sets it apart
  // from a path with no entry.
  if (FaultOf(key) == PathFault::CannotLook) {
    e.kind = FileKind::Other;
    e.error = "Permission denied";
    return e;
  }
  const auto it = entries_.find(key);
  if (it == entries_.end()) return e;
  e.kind = it->second.folder ? FileKind::Other : FileKind::File;
  if (!it->second.folder) e.size = it->second.text.size();
  return e;
}

std::string MemoryStorage::Read(const Path& path) {
  const std::string key = Key(path);
  Check(Operation::Read, path, "cannot read");
  // Every kind of path fault stops a read, while Look reacts to CannotLook alone.
  if (FaultOf(key) != PathFault::None) Fail("cannot open", path, "Permission denied");
  const auto it = entries_.find(key);
  if (it == entries_.end()) Fail("cannot open", path, kMissing);
  if (it->second.folder) throw IoError("cannot read " + path.string() + ": not a regular file");
  return it->second.text;
}

void MemoryStorage::ReplaceAtomic(const Path& path, std::string_view text) {
  const std::string key = Key(path);
  // The temporary name appears only in checks and messages; no entry is made under it.
  const Path tmp = path.string() + ".tmp";
  Check(Operation::Replace, path, "cannot replace");
  CheckWritable(tmp, "cannot create");
  if (std::string why = CheckFolderOf(key); !why.empty()) Fail("cannot create", tmp, why);
  // The old text still counts, as if the new one were written beside it. With a capacity of 100
  // and 80 used, a text of 25 bytes is refused even when it would replace one of 30.
  if (capacity_ && used() + text.size() > *capacity_)
    Fail("cannot write", tmp, "No space left on device");
  const auto it = entries_.find(key);
  if (it != entries_.end() && it->second.folder) Fail("cannot replace", path, kIsFolder);
  entries_[key] = Entry{false, std::string(text)};
  // The replaced file counts as a new one, so a fault set on the old one goes.
  pathFaults_.erase(key);
}

void MemoryStorage::Rename(const Path& from, const Path& to) {
  const std::string source = Key(from), target = Key(to);
  Check(Operation::Rename, from, "cannot rename");
  CheckWritable(from, "cannot rename");
  const auto it = entries_.find(source);
  if (it == entries_.end()) Fail("cannot rename", from, kMissing);
  if (std::string why = CheckFolderOf(target); !why.empty()) Fail("cannot rename", from, why);
  // Must come before the move: with equal names the loop below would erase the entry it had just
  // stored.
  if (source == target) return;
  const bool folder = it->second.folder;
  if (const auto t = entries_.find(target); t != entries_.end()) {
    if (!folder && t->second.folder) Fail("cannot rename", from, kIsFolder);
    if (folder && !t->second.folder) Fail("cannot rename", from, kNotFolder);
    if (folder && !List(to).empty()) Fail("cannot rename", from, "Directory not empty");
  }
  // The added slash keeps "/a/b" from matching its sibling "/a/bc", so only a move into the folder
  // itself is refused.
  if (folder && target.starts_with(source + "/")) Fail("cannot rename", from, "Invalid argument");
  // The entry and, for a folder, everything in it, with their faults.
  std::vector<std::string> moving{source};
  // The keys are gathered first because the loop that follows adds and erases entries, which must
  // not happen while walking the map.
  if (folder)
    for (const auto& [key, entry] : entries_)
      if (key.starts_with(source + "/")) moving.push_back(key);
  for (const std::string& key : moving) {
    // Swaps the leading part only: moving "/a" to "/b" turns "/a/x.txt" into "/b/x.txt".
    const std::string moved = target + key.substr(source.size());
    entries_[moved] = std::move(entries_[key]);
    entries_.erase(key);
    const PathFault fault = FaultOf(key);
    pathFaults_.erase(key);
    if (fault != PathFault::None)
      pathFaults_[moved] = fault;
    else
      pathFaults_.erase(moved);
  }
}

void MemoryStorage::Remove(const Path& path) {
  const std::string key = Key(path);
  Check(Operation::Remove, path, "cannot delete");
  CheckWritable(path, "cannot delete");
  const auto it = entries_.find(key);
  // Deleting a path that has no entry succeeds quietly.
  if (it == entries_.end()) return;
  if (it->second.folder) Fail("cannot delete", path, kIsFolder);
  entries_.erase(it);
  pathFaults_.erase(key);
}

void MemoryStorage::CreateFolders(const Path& folder) {
  Check(Operation::CreateFolders, folder, "cannot create folder");
  std::vector<std::string> missing;
  // Climbs from the wanted folder to the first one that exists, noting the missing ones. A file in
  // the way throws before any folder is made.
  for (std::string key = Key(folder); !key.empty() && key != "/"; key = Parent(key)) {
    const auto it = entries_.find(key);
    if (it != entries_.end()) {
      if (!it->second.folder) Fail("cannot create folder", folder, kNotFolder);
      break;
    }
    missing.push_back(key);
  }
  // Comes before the read-only test, so asking for a folder that already exists succeeds on
  // read-only storage.
  if (missing.empty()) return;
  CheckWritable(folder, "cannot create folder");
  for (const std::string& key : missing) entries_[key] = Entry{true, {}};
}

std::vector<std::string> MemoryStorage::List(const Path& folder) {
  const std::string key = Key(folder);
  std::vector<std::string> names;
  // Lists direct children only. The first test keeps the root, which is its own parent, out of its
  // own list. A path with no entry gives an empty list, not an error.
  for (const auto& [path, entry] : entries_)
    if (path != key && Parent(path) == key) names.push_back(Path(path).filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void MemoryStorage::SetFreeSpace(std::optional<size_t> bytes) {
  // Stored as a total, not as what is left: 70 bytes used and 30 free make a capacity of 100, so
  // later writes use up the space. No value lifts the limit.
  capacity_ = bytes ? std::optional<size_t>(used() + *bytes) : std::nullopt;
}

void MemoryStorage::SetPathFault(const Path& path, PathFault fault) {
  if (fault == PathFault::None)
    pathFaults_.erase(Key(path));
  else
    pathFaults_[Key(path)] = fault;
}

// Places a file directly, past the fault hook, the read-only flag and the capacity, and makes the
// folders above it.
void MemoryStorage::Put(const Path& path, std::string_view text) {
  const std::string key = Key(path);
  for (std::string folder = Parent(key); !folder.empty() && folder != "/"; folder = Parent(folder))
    entries_[folder].folder = true;
  entries_[key] = Entry{false, std::string(text)};
}

std::map<std::string, std::string> MemoryStorage::Files() const {
  std::map<std::string, std::string> out;
  for (const auto& [path, entry] : entries_)
    if (!entry.folder) out.emplace(path, entry.text);
  return out;
}

size_t MemoryStorage::used() const {
  size_t n = 0;
  // Only file text counts; names and folders take no space.
  for (const auto& [path, entry] : entries_) n += entry.text.size();
  return n;
}

}  // namespace vt
