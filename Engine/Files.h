#pragma once
// The game's file calls: whole-file reads and atomic replacement of UTF-8 text in the data
// folder, on the storage of the running engine's platform (Engine/Storage.h says what each
// guarantees). Errors are thrown as IoError with a message that names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Engine/Storage.h"

namespace vt {
namespace files {

using EntryKind = FileKind;
using Entry = FileEntry;

bool Exists(const std::filesystem::path& path);
// What is at a path (following links).
Entry Look(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
// Replaces the file so that a crash at any moment leaves either the old content or the new one,
// whole. On an error the old file is untouched.
void WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
void Remove(const std::filesystem::path& path);
// Renames within one folder, replacing `to` if it exists.
void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
void CreateFolders(const std::filesystem::path& folder);

// A small file from outside (a save, a settings file) looked at before it is read whole: nothing
// there, something that is not a regular file or is larger than `maxSize`, a file the system
// will not let be read, or its text. `why` says what kept it from being read; `kind` names the
// file in that reason ("a save file").
struct SmallFile {
  bool present = false;     // something is at the path
  bool regular = false;     // it is a regular file
  bool unreadable = false;  // it is there but the system would not let it be read
  bool read = false;        // `text` holds its bytes
  std::string text;
  std::string why;
};
SmallFile ReadSmallFile(const std::filesystem::path& path, uint64_t maxSize, std::string_view kind);

}  // namespace files
}  // namespace vt
