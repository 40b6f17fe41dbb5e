#pragma once
// What the engine needs of the machine's files, as the platform provides them. Two kinds of
// file go through it:
//   - the game's content (Resources/, Scenes/): read-only, maybe packed with the program;
//   - the player's files in the data folder (the save and what goes beside it): read, replaced
//     whole, renamed, removed.
// The engine and the game never call the file system themselves; the rules about which file to
// keep, repair or refuse to overwrite are theirs, and the guarantees of a single replace (all
// of the new text or all of the old, whatever happens) are the storage's.
//
// Implementations: PosixStorage (Platform/Posix: the desktop's files) and MemoryStorage (files
// in memory, with faults a test can inject). Every failure is an IoError whose message names
// the file and the reason.
//
// Paths are std::filesystem::path values used as names only: nothing here asks the file system
// anything through them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vt {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What is at a path (following links).
enum class FileKind { Missing, File, Other };
struct FileEntry {
  FileKind kind = FileKind::Missing;
  uintmax_t size = 0;  // for a file
  std::string error;   // set when the path could not be looked at (kind is Other then)
};

class Storage {
 public:
  using Path = std::filesystem::path;
  static constexpr size_t kWhole = std::numeric_limits<size_t>::max();

  virtual ~Storage() = default;

  // --- Content.
  // True when the content file exists (and is a file).
  virtual bool ContentExists(const Path& file) = 0;
  // The first `limit` bytes of a content file (all of it by default).
  virtual std::string ReadContent(const Path& file, size_t limit = kWhole) = 0;

  // --- The player's files.
  // Where an application keeps its files when the player names no folder.
  virtual Path DataFolder(std::string_view app) = 0;
  virtual FileEntry Look(const Path& path) = 0;
  // The whole file; a folder or anything else that is not a file is refused.
  virtual std::string Read(const Path& path) = 0;
  // Replaces the file so that a failure or a crash at any moment leaves either the old content
  // or the new one, whole. On an error the old file is untouched. A link at the path is
  // replaced, never written through.
  virtual void ReplaceAtomic(const Path& path, std::string_view text) = 0;
  // Renames within one folder, replacing `to` if it exists.
  virtual void Rename(const Path& from, const Path& to) = 0;
  // Removes a file; nothing at the path is fine.
  virtual void Remove(const Path& path) = 0;
  // Makes the folder and every folder above it that is missing.
  virtual void CreateFolders(const Path& folder) = 0;
  // The names of the entries of a folder, sorted; none for a folder that is not there.
  virtual std::vector<std::string> List(const Path& folder) = 0;
};

}  // namespace vt
