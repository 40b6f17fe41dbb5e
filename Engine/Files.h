#pragma once
// Whole-file reads and writes of UTF-8 text, and the persistent data folder. Errors are thrown
// as IoError with a message that names the file and the reason.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vt {

class IoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace files {

bool Exists(const std::filesystem::path& path);

// What is at a path (following links).
enum class EntryKind { Missing, File, Other };
struct Entry {
  EntryKind kind = EntryKind::Missing;
  uintmax_t size = 0;  // for a file
  std::string error;   // set when the path could not be looked at (kind is Other then)
};
Entry Look(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);
// Replaces the file so that a crash at any moment leaves either the old content or the new one,
// whole: the text goes to a temporary file in the same folder, is flushed to disk and renamed
// over the old file, and the folder is flushed. On an error the old file is untouched. The
// temporary file is created new, never through a link: a leftover one is removed first, and a
// folder in its place makes the write use another name.
void WriteTextAtomic(const std::filesystem::path& path, std::string_view text);
void Remove(const std::filesystem::path& path);
// Renames within one folder, replacing `to` if it exists.
void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
void CreateFolders(const std::filesystem::path& folder);

// Called after each change these functions make to the persistent files has reached the file
// system (a replace, a rename, a removal). A platform whose files live in memory until it copies
// them out (the browser keeps them in its database) copies them then; nullptr: nothing is called.
using CommittedHook = void (*)();
void SetCommittedHook(CommittedHook hook);

}  // namespace files

// The user's data folder for an application: $XDG_DATA_HOME/<app>, else ~/.local/share/<app>,
// else a folder in the working directory.
std::filesystem::path DefaultDataFolder(std::string_view app);

}  // namespace vt
