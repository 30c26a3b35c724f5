#include "BackupFolder.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "SystemFiles.h"

namespace zarvo::cli {
namespace {

constexpr int kTemporaryTries = 100;

// A short hidden name of our own in the folder, created new and never through a link.
int CreateTemporary(int folder, std::string& name, unsigned int mode) {
  const std::string stem = ".zarvo-" + std::to_string(files::ProcessId()) + "-";
  for (int attempt = 0; attempt < kTemporaryTries; ++attempt) {
    name = stem + std::to_string(attempt) + ".tmp";
    const int fd = files::OpenAt(folder, name, O_WRONLY | O_CREAT | O_EXCL | files::kNoFollow | files::kCloseOnExec,
                                 static_cast<int>(mode));
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const long long n = files::Write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Refusal(const std::string& path, const std::string& why) {
  return "cannot use the backup folder " + path + ": " + why;
}

}  // namespace

std::unique_ptr<BackupFolder> BackupFolder::Open(const std::string& path, std::string& error) {
  return Use(path, error, true);
}

std::optional<std::string> BackupFolder::Check(const std::string& path) {
  std::string error;
  Use(path, error, false);
  if (error.empty()) return std::nullopt;
  return error;
}

std::unique_ptr<BackupFolder> BackupFolder::Use(const std::string& path, std::string& error, bool make) {
  // A link as the last name is followed only where the protected-link rule allows it, whatever the kernel's own
  // setting: never a stranger's link in a shared sticky folder.
  const std::optional<std::string> resolved = files::ResolveLink(path);
  if (!resolved) {
    error = Refusal(path, std::string("a symbolic link that may not be followed (") + std::strerror(errno) + ")");
    return nullptr;
  }
  std::string folderPath = *resolved;
  while (folderPath.size() > 1 && folderPath.back() == '/') folderPath.pop_back();
  // The folders above are walked one name at a time: a link or a folder of another user on the way would let them
  // swap what lies below for a place of their choosing.
  std::string refusal;
  const int above = files::OpenParentFolderWalked(folderPath, refusal);
  if (above < 0) {
    error = Refusal(path, refusal.empty() ? std::string(std::strerror(errno)) : refusal);
    return nullptr;
  }
  const std::string name = files::FileNameOf(folderPath);
  int fd = files::OpenFolderAt(above, name);
  if (fd < 0 && errno == ENOENT && !make) {
    // What making it would meet: the folder above must take a new entry. Made by us, the folder itself would then
    // pass every check below.
    const int why = files::CanCreateIn(files::FolderOf(folderPath));
    files::CloseFolder(above);
    if (why != 0) error = Refusal(path, std::strerror(why));
    return nullptr;
  }
  if (fd < 0 && errno == ENOENT) {
    if (files::MakeFolderAt(above, name, 0700) != 0 && errno != EEXIST) {
      error = Refusal(path, std::strerror(errno));
      files::CloseFolder(above);
      return nullptr;
    }
    fd = files::OpenFolderAt(above, name);
  }
  const int openError = errno;
  files::CloseFolder(above);
  if (fd < 0) {
    // ELOOP: the path was swapped for a link after it was resolved.
    error = Refusal(path, std::strerror(openError));
    return nullptr;
  }
  std::unique_ptr<BackupFolder> folder(new BackupFolder(path, fd));
  const files::FolderTrust trust = files::TrustOfFolder(fd);
  if (!trust.ownerTrusted) {
    error = Refusal(path, "it belongs to another user");
    return nullptr;
  }
  if (trust.othersMayReplace) {
    error = Refusal(path, "other users may write in it (and it has no sticky bit)");
    return nullptr;
  }
  if (trust.othersMayWrite) {
    error = Refusal(path, "other users may write in it (a shared folder, sticky bit or not, where they could plant "
                          "files the run takes for backups); use a folder only you may write in");
    return nullptr;
  }
  if (!make) {
    if (const int why = files::CanCreateIn(*resolved); why != 0) {
      error = Refusal(path, std::string("no file can be created in it (") + std::strerror(why) + ")");
    }
    return folder;
  }
  std::string probe;
  const int probeFd = CreateTemporary(fd, probe, 0600);
  if (probeFd < 0) {
    error = Refusal(path, std::string("no file can be created in it (") + std::strerror(errno) + ")");
    return nullptr;
  }
  files::Close(probeFd);
  files::UnlinkAt(fd, probe);
  return folder;
}

BackupFolder::~BackupFolder() { files::CloseFolder(fd_); }

std::string BackupFolder::PathOf(const std::string& name) const {
  return (path_.ends_with('/') ? path_ : path_ + "/") + name;
}

bool BackupFolder::Has(const std::string& name) const { return files::ExistsAt(fd_, name); }

bool BackupFolder::Holds(const std::string& name, std::span<const std::uint8_t> bytes) const {
  const int fd = files::OpenAt(fd_, name, O_RDONLY | files::kNoFollow | files::kCloseOnExec, 0);
  if (fd < 0) return false;
  const std::optional<long long> size = files::RegularFileSize(fd);
  std::vector<std::uint8_t> held(bytes.size());
  const bool same = files::OwnedByThisUser(fd) && size && *size == static_cast<long long>(bytes.size()) &&
                    files::Read(fd, held.data(), held.size()) == static_cast<long long>(held.size()) &&
                    std::equal(held.begin(), held.end(), bytes.begin());
  files::Close(fd);
  return same;
}

std::optional<std::string> BackupFolder::ReadSmall(const std::string& name) const {
  constexpr long long kLargest = 4096;
  return ReadOwn(name, kLargest).bytes;
}

BackupFolder::OwnFile BackupFolder::ReadOwn(const std::string& name, long long largest) const {
  // O_NONBLOCK: a FIFO planted under the name must not hold the run up.
  const int fd = files::OpenAt(fd_, name, O_RDONLY | files::kNoFollow | files::kNoBlock | files::kCloseOnExec, 0);
  if (fd < 0) {
    if (errno == ENOENT) return {};
    if (errno == ELOOP || errno == EMLINK) return {std::nullopt, "it is a symbolic link"};
    return {std::nullopt, std::string("it cannot be read (") + std::strerror(errno) + ")"};
  }
  OwnFile file;
  const std::optional<long long> size = files::RegularFileSize(fd);
  if (!files::OwnedByThisUser(fd)) {
    file.refused = "it belongs to another user";
  } else if (!size) {
    file.refused = "it is not a regular file";
  } else if (*size > largest) {
    file.refused = "it is larger than " + std::to_string(largest) + " bytes";
  } else {
    std::string bytes(static_cast<std::size_t>(*size), '\0');
    if (files::Read(fd, bytes.data(), bytes.size()) == *size) {
      file.bytes = std::move(bytes);
    } else {
      file.refused = "it cannot be read";
    }
  }
  files::Close(fd);
  return file;
}

std::vector<std::string> BackupFolder::Names() const { return files::NamesAt(fd_); }

bool BackupFolder::Remove(const std::string& name) const {
  if (files::UnlinkAt(fd_, name) != 0) return false;
  files::SyncOpenFolder(fd_);
  return true;
}

WriteResult BackupFolder::Create(const std::string& name, std::span<const std::uint8_t> bytes,
                                 unsigned int mode) const {
  const auto failed = [this](WriteStep step, int fd, const std::string& temporary) {
    const int error = errno;
    if (fd >= 0) files::Close(fd);
    if (!temporary.empty()) files::UnlinkAt(fd_, temporary);
    return WriteResult{step, error, false};
  };
  std::string temporary;
  const int fd = CreateTemporary(fd_, temporary, mode);
  if (fd < 0) return failed(WriteStep::CreateTemporary, -1, {});
  // The process's umask may have taken bits away; the file gets the mode asked for whatever the umask.
  files::SetMode(fd, static_cast<mode_t>(mode));
  if (!WriteAll(fd, bytes)) return failed(WriteStep::Write, fd, temporary);
  if (files::Sync(fd) != 0) return failed(WriteStep::Sync, fd, temporary);
  if (files::Close(fd) != 0) return failed(WriteStep::Close, -1, temporary);
  if (files::LinkNoReplaceAt(fd_, temporary, name) != 0) return failed(WriteStep::Publish, -1, temporary);
  // After a rename the temporary name is gone already; after a link it is the file's second name.
  files::UnlinkAt(fd_, temporary);
  files::SyncOpenFolder(fd_);
  return {};
}

}  // namespace zarvo::cli
