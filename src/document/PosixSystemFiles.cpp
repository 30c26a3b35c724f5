/*
 * The POSIX side of the files interface, built only when _WIN32 is not defined. Most calls hand
 * their arguments to one system call and return its result with errno untouched. On top of these
 * sit link resolution with a sticky-folder owner check, a parent-folder walk that refuses foreign
 * links and folders, and trust queries on open folders. A caller gets a descriptor from
 * OpenParentFolderWalked or OpenFolder and then works through the "At" calls relative to it, so a
 * later swap of a path name cannot redirect the files.
 */
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>

#include "SlashPaths.h"
#include "SystemFiles.h"

namespace zarvo::files {

// The interface's flag values are the system's own O_ flags, so callers can OR them into Open and
// OpenAt flags directly.
const int kCloseOnExec = O_CLOEXEC;
const int kNoFollow = O_NOFOLLOW;
const int kNoBlock = O_NONBLOCK;

int Open(const std::string& path, int flags, int mode) { return ::open(path.c_str(), flags, static_cast<mode_t>(mode)); }
long long Read(int fd, void* data, std::size_t size) { return ::read(fd, data, size); }
long long Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }
int Sync(int fd) { return ::fsync(fd); }
int Close(int fd) { return ::close(fd); }
int Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int Unlink(const std::string& path) { return ::unlink(path.c_str()); }

// link fails with EEXIST when `to` already exists, so an existing file is never replaced; only the
// "no hard links here" errors fall through to the rename.
int LinkNoReplace(const std::string& from, const std::string& to) {
  if (::link(from.c_str(), to.c_str()) == 0) return 0;
  // File systems without hard links (FAT on a USB stick) still know a rename that refuses to replace.
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return -1;
#ifdef RENAME_NOREPLACE
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#else
  // Without RENAME_NOREPLACE, errno is left as link set it.
  return -1;
#endif
}
int SetMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int Truncate(int fd, long long length) { return ::ftruncate(fd, static_cast<off_t>(length)); }
std::FILE* OpenStream(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }
int MakeFolder(const std::string& path, unsigned int mode) { return ::mkdir(path.c_str(), static_cast<mode_t>(mode)); }

Status StatusOf(const std::string& path) {
  struct stat info {};
  // Any failing stat, not only ENOENT, reports Missing with the errno kept in `error`.
  if (::stat(path.c_str(), &info) != 0) return {Kind::Missing, errno, 0};
  const Kind kind = S_ISREG(info.st_mode) ? Kind::Regular : S_ISDIR(info.st_mode) ? Kind::Directory : Kind::Other;
  // Masking with 07777 keeps the setuid, setgid and sticky bits along with the permission bits;
  // ownership is judged against the effective user id.
  return {kind, 0, static_cast<unsigned int>(info.st_mode & 07777), info.st_uid == ::geteuid()};
}

Kind KindOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Kind::Missing;
  return S_ISREG(info.st_mode) ? Kind::Regular : S_ISDIR(info.st_mode) ? Kind::Directory : Kind::Other;
}

std::optional<long long> RegularFileSize(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<long long>(info.st_size);
}

int CanCreateIn(const std::string& folder) {
  // AT_EACCESS checks with the effective ids, and both write and search rights are needed to
  // create a name in the folder.
  return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat, not stat, so a link whose target is missing still counts as existing.
  return ::lstat(path.c_str(), &info) == 0;
}

// A symbolic link is followed, so the file it names is replaced and the link itself stays: a user may keep a link
// to their own file. As the kernel's protected-symlinks rule does, a link in a world-writable folder with the
// sticky bit (/tmp) is followed only when it belongs to us or to the folder's owner; anyone can plant a link there,
// and following it would let them choose which of our files gets overwritten. Each link of a chain is checked
// where it lies; nullopt (errno EACCES) when one may not be followed.
std::optional<std::string> ResolveLink(const std::string& path) {
  std::string current = path;
  // More than 40 links in a chain ends in ELOOP.
  for (int hop = 0; hop < 40; ++hop) {
    struct stat linkStatus {};
    // A link that leads nowhere is not followed out of its folder: the saved file takes the link's place.
    if (::lstat(current.c_str(), &linkStatus) != 0) return path;
    if (!S_ISLNK(linkStatus.st_mode)) return current;
    const std::string folder = FolderOf(current);
    struct stat folderStatus {};
    // Example: a link in /tmp (owner root, mode 1777) that belongs to uid 1001, read by uid 1000,
    // is refused; the same link owned by uid 1000 or by root is followed.
    if (::stat(folder.c_str(), &folderStatus) == 0 && (folderStatus.st_mode & S_ISVTX) != 0 &&
        (folderStatus.st_mode & S_IWOTH) != 0 && linkStatus.st_uid != ::geteuid() &&
        linkStatus.st_uid != folderStatus.st_uid) {
      errno = EACCES;
      return std::nullopt;
    }
    std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
    const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
    // A target that fills the whole PATH_MAX buffer may be cut, so it is not followed and the path
    // itself is used.
    if (length < 0 || static_cast<std::size_t>(length) >= target.size()) return path;
    target.resize(static_cast<std::size_t>(length));
    // A relative target counts from the link's own folder: the link /home/u/a with target "b"
    // leads to "/home/u/b"; in the root, "b" becomes "/b" without a double slash.
    current = target.front() == '/' ? target : (folder == "/" ? "" : folder) + "/" + target;
  }
  errno = ELOOP;
  return std::nullopt;
}

void SyncFolder(const std::string& folder) {
  // Some file systems refuse to sync a folder; the file is in place either way.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int OpenFolder(const std::string& path) {
  return ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}
int CloseFolder(int folder) { return ::close(folder); }

int OpenFolderAt(int folder, const std::string& name) {
  return ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int MakeFolderAt(int folder, const std::string& name, unsigned int mode) {
  return ::mkdirat(folder, name.c_str(), static_cast<mode_t>(mode));
}

namespace {

// Empty names are dropped while "." and ".." are kept for the walk to handle: "//a/./b/" gives
// "a", ".", "b".
std::vector<std::string> NamesOfPath(const std::string& path) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Root (uid 0) counts alongside this process's effective user.
bool TrustedOwner(uid_t owner) { return owner == ::geteuid() || owner == 0; }

}  // namespace

int OpenParentFolderWalked(const std::string& path, std::string& refusal) {
  refusal.clear();
  std::string whole = path;
  if (whole.empty() || whole.front() != '/') {
    const std::string here = CurrentDirectory();
    if (here.empty()) return -1;
    // A relative path is made absolute first, because the walk always starts from "/".
    whole = here + "/" + whole;
  }
  std::vector<std::string> pending = NamesOfPath(whole);
  if (pending.empty()) {
    errno = EINVAL;  // "/" has no folder above it
    return -1;
  }
  pending.pop_back();  // the last name is the caller's to open
  // Reversed so that `pending` works as a stack whose back is the next name; a link's target names
  // are later pushed in reverse, in front of the names still left.
  std::reverse(pending.begin(), pending.end());
  // The folders walked so far, the root first: ".." goes back one of them, never above the root.
  std::vector<int> walked{::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  std::vector<std::string> shown{""};
  // The error is passed in before any close, because close may overwrite errno.
  const auto fail = [&walked](int error) {
    for (const int fd : walked) {
      if (fd >= 0) ::close(fd);
    }
    errno = error;
    return -1;
  };
  if (walked.front() < 0) return fail(errno);
  int hops = 0;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      // ".." at the root stays at the root, as the system's own lookup does.
      if (walked.size() > 1) {
        ::close(walked.back());
        walked.pop_back();
        shown.pop_back();
      }
      continue;
    }
    const std::string here = shown.back() + "/" + name;
    struct stat entry {};
    // AT_SYMLINK_NOFOLLOW makes a link show up as a link, so its owner is checked before it is
    // followed.
    if (::fstatat(walked.back(), name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
    if (S_ISLNK(entry.st_mode)) {
      if (!TrustedOwner(entry.st_uid)) {
        refusal = "a symbolic link of another user on the way (" + here + ")";
        return fail(EACCES);
      }
      // `hops` counts every link met on the whole walk, not one chain, and more than 40 fails with
      // ELOOP.
      if (++hops > 40) return fail(ELOOP);
      std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
      const ssize_t length = ::readlinkat(walked.back(), name.c_str(), target.data(), target.size());
      if (length < 0) return fail(errno);
      target.resize(static_cast<std::size_t>(length));
      std::vector<std::string> names = NamesOfPath(target);
      for (auto it = names.rbegin(); it != names.rend(); ++it) pending.push_back(*it);
      // An absolute target restarts from the root, closing every folder walked so far except the
      // root itself.
      if (!target.empty() && target.front() == '/') {
        while (walked.size() > 1) {
          ::close(walked.back());
          walked.pop_back();
          shown.pop_back();
        }
      }
      continue;
    }
    // OpenFolderAt refuses a link (already handled above) and fails with ENOTDIR on a name that is
    // no folder.
    const int fd = OpenFolderAt(walked.back(), name);
    if (fd < 0) return fail(errno);
    walked.push_back(fd);
    shown.push_back(here);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return fail(errno);
    // The owner is read from the opened descriptor, so the folder checked is the very one the walk
    // goes on from.
    if (!TrustedOwner(opened.st_uid)) {
      refusal = "a folder on the way belongs to another user (" + here + ")";
      return fail(EACCES);
    }
  }
  // The caller owns the returned descriptor and must close it; for "/a" nothing is walked and the
  // root itself is returned.
  const int parent = walked.back();
  walked.pop_back();
  for (const int fd : walked) ::close(fd);
  return parent;
}
int OpenAt(int folder, const std::string& name, int flags, int mode) {
  return ::openat(folder, name.c_str(), flags, static_cast<mode_t>(mode));
}

int LinkNoReplaceAt(int folder, const std::string& from, const std::string& to) {
  // Both names lie in the same open folder, so neither name can be redirected through a changed
  // path.
  if (::linkat(folder, from.c_str(), folder, to.c_str(), 0) == 0) return 0;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return -1;
#ifdef RENAME_NOREPLACE
  return ::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE);
#else
  return -1;
#endif
}

int UnlinkAt(int folder, const std::string& name) { return ::unlinkat(folder, name.c_str(), 0); }

bool ExistsAt(int folder, const std::string& name) {
  struct stat info {};
  return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

void SyncOpenFolder(int folder) { ::fsync(folder); }

FolderTrust TrustOfFolder(int folder) {
  struct stat info {};
  // A folder that cannot be looked at counts as untrusted and replaceable by others.
  if (::fstat(folder, &info) != 0) return {false, true};
  const bool trusted = info.st_uid == ::geteuid() || info.st_uid == 0;
  const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // The sticky bit lets only owners remove or rename names: mode 1777 gives othersMayWrite true
  // and othersMayReplace false, while 0775 gives both true.
  const bool othersMayReplace = othersMayWrite && (info.st_mode & S_ISVTX) == 0;
  return {trusted, othersMayReplace, othersMayWrite};
}

bool OwnedByThisUser(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid();
}

std::vector<std::string> NamesAt(int folder) {
  std::vector<std::string> names;
  // fdopendir takes the descriptor over: a copy keeps the folder's own open.
  const int copy = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return names;
  DIR* listing = ::fdopendir(copy);
  if (listing == nullptr) {
    ::close(copy);
    return names;
  }
  // Names come in the order readdir gives them, unsorted.
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  return names;
}

std::string FolderOf(const std::string& path) { return slash_paths::FolderOf(path); }
std::string FileNameOf(const std::string& path) { return slash_paths::FileNameOf(path); }
std::string InFolder(const std::string& folder, const std::string& name) { return slash_paths::InFolder(folder, name); }

int ProcessId() { return static_cast<int>(::getpid()); }

std::string CurrentDirectory() {
  std::error_code error;
  const auto path = std::filesystem::current_path(error);
  // A current directory that cannot be read, for example because it was removed, yields an empty
  // string.
  return error ? std::string() : path.string();
}

}  // namespace zarvo::files
#endif
