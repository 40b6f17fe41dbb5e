#pragma once
// The desktop's files: content and the player's files are the machine's own, through POSIX
// calls. A replace goes to a temporary file in the same folder ("<file>.tmp", made new with
// O_EXCL|O_NOFOLLOW, so never through a link: a leftover one of an interrupted write is removed
// first, and a folder in its place makes the write use another name), is flushed to disk,
// renamed over the old file, and the folder is flushed, so that a crash or a power cut leaves
// the old file or the new one, whole.
//
// Needs no window: the headless driver and the tests use it for real files.

#include "Engine/Storage.h"

namespace vt {

class PosixStorage : public Storage {
 public:
  bool ContentExists(const Path& file) override;
  std::string ReadContent(const Path& file, size_t limit = kWhole) override;

  // $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, else a folder in the working directory.
  Path DataFolder(std::string_view app) override;
  FileEntry Look(const Path& path) override;
  std::string Read(const Path& path) override;
  void ReplaceAtomic(const Path& path, std::string_view text) override;
  void Rename(const Path& from, const Path& to) override;
  void Remove(const Path& path) override;
  void CreateFolders(const Path& folder) override;
  std::vector<std::string> List(const Path& folder) override;

 protected:
  // Called once a replace, rename or remove in `folder` has reached the disk. Here the change
  // already lasts; a storage whose files live in memory and are written out later (the
  // browser's) makes it last here.
  virtual void Changed(const Path& /*folder*/) {}
};

}  // namespace vt
