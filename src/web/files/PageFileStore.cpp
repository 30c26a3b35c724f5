/*
 * Keeps a page's files in memory: files_ maps normalised absolute paths to shared Nodes holding
 * bytes, mode and version, folders_ holds folder paths starting with "/", and open_ maps
 * descriptors to an OpenFile with position and access flags. Each path entry point normalises
 * first, so "a/./b" and "/a/b" name one key. An OpenFile shares its Node, so bytes stay readable
 * through a descriptor after Unlink or Rename, and LinkNoReplace makes two paths share one Node.
 * Each change of bytes goes through Touch, which gives the node a version above all earlier ones,
 * for Put and Version to report.
 */
#include "PageFileStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zarvo {
namespace {

// Sets errno and returns -1, so failures read as the system's calls do.
int Fail(int error) {
  errno = error;
  return -1;
}

// On normalised keys, "/a/b" gives "/a"; "/a" (slash at 0) and a name with no slash both give "/".
std::string ParentOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// The root always exists, so names directly under it always have a parent.
PageFileStore::PageFileStore() { folders_.insert("/"); }

std::string PageFileStore::Normalised(std::string_view path) {
  std::vector<std::string_view> names;
  std::size_t start = 0;
  // The loop runs up to and including path.size(), so the name after the last slash is visited.
  // For "/a/b/../c" the names become a, b, then ".." drops b, then c, giving "/a/c". A ".." at the
  // root is dropped, so "/../x" gives "/x". Empty names from doubled slashes are skipped.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view name = path.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string_view name : names) {
    result += '/';
    result += name;
  }
  // An empty path, or one of only "." and "..", normalises to "/".
  return result.empty() ? std::string("/") : result;
}

bool PageFileStore::ParentExists(const std::string& path) const { return folders_.contains(ParentOf(path)); }

PageFileStore::OpenFile* PageFileStore::Find(int fd) {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

const PageFileStore::OpenFile* PageFileStore::Find(int fd) const {
  const auto found = open_.find(fd);
  return found == open_.end() ? nullptr : &found->second;
}

std::uint64_t PageFileStore::Put(std::string_view path, std::string_view bytes) {
  const std::string key = Normalised(path);
  // Returns 0, the same as "no file", when the path is a folder or a file blocks a needed parent
  // folder.
  if (folders_.contains(key) || !MakeFolders(ParentOf(key))) return 0;
  std::shared_ptr<Node>& node = files_[key];
  // An existing node is reused, so open descriptors see the new bytes.
  if (!node) node = std::make_shared<Node>();
  node->bytes.assign(bytes);
  Touch(*node);
  return node->version;
}

bool PageFileStore::MakeFolders(std::string_view path) {
  const std::string key = Normalised(path);
  // The first pass only checks, climbing until it meets a folder (the root at the latest), so a
  // file in the way fails before any folder is made.
  for (std::string folder = key; !folders_.contains(folder); folder = ParentOf(folder)) {
    if (files_.contains(folder)) return false;
  }
  // Insertion stops at the first folder already present. For example, "/a/b" with only "/" inserts
  // "/a/b", then "/a", and stops at "/".
  for (std::string folder = key; folders_.insert(folder).second; folder = ParentOf(folder)) {
  }
  return true;
}

std::optional<std::string> PageFileStore::Take(std::string_view path) const {
  const auto found = files_.find(Normalised(path));
  if (found == files_.end()) return std::nullopt;
  return found->second->bytes;
}

std::uint64_t PageFileStore::Version(std::string_view path) const {
  const auto found = files_.find(Normalised(path));
  // Touch numbers versions from 1, so 0 can only mean there is no file.
  return found == files_.end() ? 0 : found->second->version;
}

int PageFileStore::Open(std::string_view path, int flags, unsigned int mode) {
  const std::string key = Normalised(path);
  // Any other access value, such as one with both O_WRONLY and O_RDWR bits, leaves the descriptor
  // neither readable nor writable.
  const int access = flags & O_ACCMODE;
  OpenFile file;
  file.readable = access == O_RDONLY || access == O_RDWR;
  file.writable = access == O_WRONLY || access == O_RDWR;
  file.append = (flags & O_APPEND) != 0;
  // A folder opens only for reading; O_CREAT without O_EXCL on a folder still succeeds.
  if (folders_.contains(key)) {
    if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) return Fail(EEXIST);
    if (file.writable) return Fail(EISDIR);
    file.folder = key;
  } else {
    if ((flags & O_DIRECTORY) != 0) return Fail(files_.contains(key) ? ENOTDIR : ENOENT);
    auto found = files_.find(key);
    if (found == files_.end()) {
      if ((flags & O_CREAT) == 0) return Fail(ENOENT);
      if (!ParentExists(key)) return Fail(files_.contains(ParentOf(key)) ? ENOTDIR : ENOENT);
      auto node = std::make_shared<Node>();
      // Only permission bits are kept. The new file is touched, so even an empty file has a
      // nonzero version.
      node->mode = mode & 07777;
      Touch(*node);
      found = files_.emplace(key, std::move(node)).first;
    } else if ((flags & O_CREAT) != 0 && (flags & O_EXCL) != 0) {
      return Fail(EEXIST);
    }
    file.node = found->second;
    // Truncation needs write access; an already empty file is left untouched, so its version does
    // not change.
    if ((flags & O_TRUNC) != 0 && file.writable && !file.node->bytes.empty()) {
      file.node->bytes.clear();
      Touch(*file.node);
    }
  }
  // Descriptors count up from 3, and closed numbers are never handed out again.
  const int fd = nextDescriptor_++;
  open_.emplace(fd, std::move(file));
  return fd;
}

long long PageFileStore::Read(int fd, void* data, std::size_t size) {
  OpenFile* file = Find(fd);
  if (file == nullptr || !file->readable) return Fail(EBADF);
  if (!file->node) return Fail(EISDIR);
  const std::string& bytes = file->node->bytes;
  // A position at or past the end reads as end of file.
  if (file->position >= static_cast<long long>(bytes.size())) return 0;
  const std::size_t count = std::min(size, bytes.size() - static_cast<std::size_t>(file->position));
  std::memcpy(data, bytes.data() + file->position, count);
  file->position += static_cast<long long>(count);
  return static_cast<long long>(count);
}

long long PageFileStore::Write(int fd, const void* data, std::size_t size) {
  OpenFile* file = Find(fd);
  if (file == nullptr || !file->writable || !file->node) return Fail(EBADF);
  std::string& bytes = file->node->bytes;
  // With O_APPEND, every write moves to the current end first.
  if (file->append) file->position = static_cast<long long>(bytes.size());
  const auto position = static_cast<std::size_t>(file->position);
  // Writing past the end leaves zero bytes in the gap, as a file does.
  if (bytes.size() < position + size) bytes.resize(position + size, '\0');
  // The resize still happens for a zero-size write. For example, a 3-byte file written 2 bytes at
  // position 5 grows to 7 bytes, with bytes 3 and 4 set to zero.
  if (size > 0) std::memcpy(bytes.data() + position, data, size);
  file->position += static_cast<long long>(size);
  // Every write, even one of zero bytes, raises the version.
  Touch(*file->node);
  return static_cast<long long>(size);
}

long long PageFileStore::Seek(int fd, long long offset, int whence) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return Fail(EBADF);
  if (!file->node) return Fail(EISDIR);
  long long base = 0;
  if (whence == SEEK_CUR) {
    base = file->position;
  } else if (whence == SEEK_END) {
    base = static_cast<long long>(file->node->bytes.size());
  } else if (whence != SEEK_SET) {
    return Fail(EINVAL);
  }
  // Only a negative result is refused; a position past the end is allowed, and a later write fills
  // the gap with zeros.
  if (base + offset < 0) return Fail(EINVAL);
  file->position = base + offset;
  return file->position;
}

// Only an open descriptor is erased; closing the same number again fails with EBADF.
int PageFileStore::Close(int fd) { return open_.erase(fd) == 1 ? 0 : Fail(EBADF); }

bool PageFileStore::IsOpen(int fd) const { return open_.contains(fd); }

int PageFileStore::Rename(std::string_view from, std::string_view to) {
  const std::string source = Normalised(from);
  const std::string target = Normalised(to);
  const auto found = files_.find(source);
  // The page makes its folders once and never moves them: only files are renamed.
  if (found == files_.end()) return Fail(folders_.contains(source) ? EXDEV : ENOENT);
  // An existing file at the target is replaced: its node leaves the map, surviving only in
  // descriptors still open on it.
  if (folders_.contains(target)) return Fail(EISDIR);
  if (!ParentExists(target)) return Fail(ENOENT);
  // The same path after normalising succeeds without change, but only after the target checks
  // pass.
  if (source == target) return 0;
  std::shared_ptr<Node> node = found->second;
  files_.erase(found);
  // The node itself moves, so open descriptors stay on it and its version is unchanged.
  files_[target] = std::move(node);
  return 0;
}

int PageFileStore::LinkNoReplace(std::string_view from, std::string_view to) {
  const std::string source = Normalised(from);
  const std::string target = Normalised(to);
  const auto found = files_.find(source);
  // A folder as the source fails with EPERM, as linking a directory does.
  if (found == files_.end()) return Fail(folders_.contains(source) ? EPERM : ENOENT);
  if (files_.contains(target) || folders_.contains(target)) return Fail(EEXIST);
  if (!ParentExists(target)) return Fail(ENOENT);
  // Both paths now share one node: writes through either show in both, and unlinking one leaves
  // the other.
  files_.emplace(target, found->second);
  return 0;
}

int PageFileStore::Unlink(std::string_view path) {
  const std::string key = Normalised(path);
  if (folders_.contains(key)) return Fail(EISDIR);
  // A descriptor still open keeps the bytes, as on a disk.
  return files_.erase(key) == 1 ? 0 : Fail(ENOENT);
}

int PageFileStore::SetMode(int fd, unsigned int mode) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return Fail(EBADF);
  // On a folder descriptor the mode is ignored, but the call still succeeds.
  if (file->node) file->node->mode = mode & 07777;
  return 0;
}

int PageFileStore::Truncate(int fd, long long length) {
  OpenFile* file = Find(fd);
  if (file == nullptr) return Fail(EBADF);
  // Needs write access; growing the file fills the new bytes with zeros.
  if (!file->node || !file->writable || length < 0) return Fail(EINVAL);
  file->node->bytes.resize(static_cast<std::size_t>(length), '\0');
  Touch(*file->node);
  return 0;
}

int PageFileStore::MakeFolder(std::string_view path) {
  const std::string key = Normalised(path);
  // Makes one level only: unlike MakeFolders, the parent must already be a folder.
  if (folders_.contains(key) || files_.contains(key)) return Fail(EEXIST);
  if (!ParentExists(key)) return Fail(files_.contains(ParentOf(key)) ? ENOTDIR : ENOENT);
  folders_.insert(key);
  return 0;
}

PageFileStore::Status PageFileStore::StatusOf(std::string_view path) const {
  const std::string key = Normalised(path);
  if (folders_.contains(key)) return {Kind::Folder, 0755};
  const auto found = files_.find(key);
  // The default Status is Missing with mode 0.
  if (found == files_.end()) return {};
  return {Kind::Regular, found->second->mode};
}

PageFileStore::Kind PageFileStore::KindOf(int fd) const {
  const OpenFile* file = Find(fd);
  if (file == nullptr) return Kind::Missing;
  // A descriptor with no node was opened on a folder.
  return file->node ? Kind::Regular : Kind::Folder;
}

std::optional<long long> PageFileStore::SizeOf(int fd) const {
  const OpenFile* file = Find(fd);
  if (file == nullptr || !file->node) return std::nullopt;
  return static_cast<long long>(file->node->bytes.size());
}

std::vector<std::string> PageFileStore::NamesIn(std::string_view folder) const {
  const std::string key = Normalised(folder);
  std::vector<std::string> names;
  for (const auto& [path, node] : files_) {
    // Lists only files directly in the folder, in the map's path order, and no folders. For folder
    // "/a", the files "/a/x" and "/a/b/y" give just "x".
    if (ParentOf(path) == key) names.push_back(path.substr(path.find_last_of('/') + 1));
  }
  return names;
}

std::optional<std::string> PageFileStore::FolderOfDescriptor(int fd) const {
  const OpenFile* file = Find(fd);
  // A descriptor of a file has a node and so gives nullopt.
  if (file == nullptr || file->node) return std::nullopt;
  return file->folder;
}

}  // namespace zarvo
