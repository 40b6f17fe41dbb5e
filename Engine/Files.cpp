/*
 * Forwards the game's file calls to the storage of the running engine, which is fetched again on
 * each call, so nothing is cached here. ReadSmallFile alone has logic of its own: it looks at the
 * path first and reads the text only when kind and size allow it.
 */
#include "Engine/Files.h"

#include "Engine/Engine.h"

namespace vt {
namespace files {
namespace {

Storage& Current() {
  return Engine::Get().storage();
}

}  // namespace

bool Exists(const std::filesystem::path& path) {
  return Current().Look(path).kind != FileKind::Missing;
}

Entry Look(const std::filesystem::path& path) {
  return Current().Look(path);
}

std::string ReadText(const std::filesystem::path& path) {
  return Current().Read(path);
}

// Failures of the read come back as flags and `why` instead of an exception. For a missing path
// all flags stay false and `why` stays empty.
SmallFile ReadSmallFile(const std::filesystem::path& path, uint64_t maxSize,
                        std::string_view kind) {
  SmallFile f;
  const Entry entry = Look(path);
  if (entry.kind == EntryKind::Missing) return f;
  f.present = true;
  if (!entry.error.empty()) {
    f.unreadable = true;
    f.why = "cannot be looked at: " + entry.error;
    return f;
  }
  if (entry.kind != EntryKind::File) {
    f.why = "it is not a regular file";
    return f;
  }
  f.regular = true;
  // The size comes from the look, so a file found too large is refused before its text is loaded;
  // one of exactly maxSize passes.
  if (entry.size > maxSize) {
    f.why =
        "it is too large for " + std::string(kind) + " (" + std::to_string(entry.size) + " bytes)";
    return f;
  }
  try {
    f.text = ReadText(path);
    f.read = true;
  } catch (const std::exception& e) {
    // A regular file that will not open or read (no permission, an I/O error): a fault of the
    // system, not of the file.
    f.unreadable = true;
    f.why = e.what();
  }
  return f;
}

void WriteTextAtomic(const std::filesystem::path& path, std::string_view text) {
  Current().ReplaceAtomic(path, text);
}

void Remove(const std::filesystem::path& path) {
  Current().Remove(path);
}

void Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  Current().Rename(from, to);
}

void CreateFolders(const std::filesystem::path& folder) {
  Current().CreateFolders(folder);
}

}  // namespace files
}  // namespace vt
