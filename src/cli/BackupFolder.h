#pragma once
// The folder a run keeps its backups in, opened once before any keyboard is touched and used through that open
// folder only: a folder swapped for a symbolic link while the keyboards are read changes nothing, and every
// backup is created relative to it. Opening refuses what would let another user choose where our backups land or
// remove them: a symbolic link as the folder's last name that the protected-link rule does not let us follow (one
// that a stranger planted in a shared sticky folder), a folder that belongs to another user (not to us, not to
// root), and one that others may write in, sticky bit or not (in a shared folder such as /tmp a stranger can plant
// the files a run reads back: a write marker, a decoy backup). Files found in it are taken only when they are ours
// and no link. A folder where no file can be created is found
// out at once too, not after the first keyboard's read.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"

namespace zarvo::cli {

class BackupFolder {
 public:
  // The folder at `path` (made, for its owner only, when it is missing); nullptr with the reason in `error`
  // ("cannot use the backup folder PATH: ...").
  static std::unique_ptr<BackupFolder> Open(const std::string& path, std::string& error);
  // What Open would find, making and writing nothing (apply --check): the reason Open would give, or, for a missing
  // folder, the reason making it would fail; nullopt when a run could use it.
  static std::optional<std::string> Check(const std::string& path);
  ~BackupFolder();
  BackupFolder(const BackupFolder&) = delete;
  BackupFolder& operator=(const BackupFolder&) = delete;

  // The folder as given, and a file in it as the user reads it in messages.
  const std::string& Path() const { return path_; }
  std::string PathOf(const std::string& name) const;

  // Anything under the name, a symbolic link included.
  bool Has(const std::string& name) const;
  // A regular file of ours under the name (not through a link) that holds exactly these bytes.
  bool Holds(const std::string& name, std::span<const std::uint8_t> bytes) const;
  // A new file of mode `mode` under the name, as CreateFileExclusively makes one: the whole file appears at once,
  // nothing there is replaced (WriteStep::Publish, EEXIST), no link is followed.
  WriteResult Create(const std::string& name, std::span<const std::uint8_t> bytes, unsigned int mode) const;
  // The bytes of a small regular file of ours under the name (not through a link); nullopt when there is none.
  std::optional<std::string> ReadSmall(const std::string& name) const;
  // A file of ours under the name, at most `largest` bytes. Neither set: nothing under the name; `refused`: what
  // is there and why it is not taken ("it is a symbolic link", "it belongs to another user", ...).
  struct OwnFile {
    std::optional<std::string> bytes;
    std::string refused;
  };
  OwnFile ReadOwn(const std::string& name, long long largest) const;
  std::vector<std::string> Names() const;
  bool Remove(const std::string& name) const;

 private:
  BackupFolder(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  // Open, or with `make` false only the checks of Open (nothing made, no file created: the write permission is
  // asked of the system instead); the reason in `error` either way.
  static std::unique_ptr<BackupFolder> Use(const std::string& path, std::string& error, bool make);

  std::string path_;
  int fd_;
};

}  // namespace zarvo::cli
