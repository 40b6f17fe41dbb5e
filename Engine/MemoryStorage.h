#pragma once
// Files kept in memory, for tests: the null platform's storage unless it is handed another. It
// behaves as the desktop's files do (a replace is whole or not at all; a file needs its folder;
// a folder is not a file), and a test can make the machine misbehave the ways a real one does:
//   - full: SetFreeSpace(n) lets the files grow by at most n bytes; a replace needs room for
//     the new text while the old file still exists, as a temporary file beside it would;
//   - read-only: every change is refused;
//   - one path unreadable (the system will not open it) or impossible to look at;
//   - any one call failing, chosen by a test function (SetFault).
// Errors read as the desktop's do: "cannot open /data/x: Permission denied".
//
// Content reads go to another storage when one is given (real content with files of the player
// in memory), else to the files here.

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Engine/Storage.h"

namespace vt {

class MemoryStorage : public Storage {
 public:
  enum class Operation { Read, Replace, Rename, Remove, CreateFolders };
  enum class PathFault { None, Unreadable, CannotLook };
  // A test's fault: the reason the call fails ("" lets it go on).
  using Fault = std::function<std::string(Operation, const Path&)>;

  explicit MemoryStorage(Storage* content = nullptr) : content_(content) {}

  bool ContentExists(const Path& file) override;
  std::string ReadContent(const Path& file, size_t limit = kWhole) override;

  Path DataFolder(std::string_view app) override;
  FileEntry Look(const Path& path) override;
  std::string Read(const Path& path) override;
  void ReplaceAtomic(const Path& path, std::string_view text) override;
  void Rename(const Path& from, const Path& to) override;
  void Remove(const Path& path) override;
  void CreateFolders(const Path& folder) override;
  std::vector<std::string> List(const Path& folder) override;

  // --- Faults.
  // How many more bytes the files may take from now on (removing files makes room again);
  // nullopt: no limit.
  void SetFreeSpace(std::optional<size_t> bytes);
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // A file replaced (or removed) loses its fault, as a new file would.
  void SetPathFault(const Path& path, PathFault fault);
  void SetFault(Fault fault) { fault_ = std::move(fault); }

  // --- For tests to set up and look at, past every fault.
  // Writes a file, making its folders.
  void Put(const Path& path, std::string_view text);
  // Every file by its path, with its text (folders are left out).
  std::map<std::string, std::string> Files() const;
  // How many bytes the files take.
  size_t used() const;

 private:
  struct Entry {
    bool folder = false;
    std::string text;
  };
  static std::string Key(const Path& path);
  static std::string Parent(const std::string& key);
  // Why a file cannot be made at `key` ("" if it can): its folder must be there.
  std::string CheckFolderOf(const std::string& key) const;
  void Check(Operation op, const Path& path, const std::string& what) const;
  void CheckWritable(const Path& path, const std::string& what) const;
  PathFault FaultOf(const std::string& key) const;

  Storage* content_;
  std::map<std::string, Entry> entries_;
  std::map<std::string, PathFault> pathFaults_;
  std::optional<size_t> capacity_;  // the most bytes the files may take
  bool readOnly_ = false;
  Fault fault_;
};

}  // namespace vt
