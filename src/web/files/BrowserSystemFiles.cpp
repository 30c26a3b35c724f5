/*
 * Implements the document's file functions on the page's in-memory store: each call forwards to
 * the one PageFileStore from ThePageFiles. OpenStream turns stdio mode strings into open flags,
 * and the ...At calls turn a name within an open folder descriptor into a full path. Calls that
 * mean nothing in a page (folder sync, link resolution, ownership, listing) succeed or return
 * empty without touching the store. A folder descriptor from OpenFolder must exist before any
 * ...At call, since those find the folder's path through FolderOfDescriptor.
 */
#include "BrowserSystemFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "SlashPaths.h"
#include "SystemFiles.h"

namespace zarvo {

// A function-local static, built on first call, so every caller shares one store for the rest of
// the program.
PageFileStore& ThePageFiles() {
  static PageFileStore store;
  return store;
}

namespace files {
namespace {

// A stream over an open descriptor of the store (text template import and export, and any other stdio user).
ssize_t StreamRead(void* cookie, char* data, size_t size) {
  // The cookie is the store descriptor itself, packed into the pointer by OpenStream; a -1 from
  // the store reaches stdio as an error with errno already set.
  const long long n = ThePageFiles().Read(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), data, size);
  return static_cast<ssize_t>(n);
}
ssize_t StreamWrite(void* cookie, const char* data, size_t size) {
  const long long n = ThePageFiles().Write(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), data, size);
  return static_cast<ssize_t>(n);
}
// stdio passes the wanted offset in and expects the resulting absolute position back in the same
// place; on failure *offset is left unchanged.
int StreamSeek(void* cookie, off_t* offset, int whence) {
  const long long position = ThePageFiles().Seek(static_cast<int>(reinterpret_cast<intptr_t>(cookie)), *offset, whence);
  if (position < 0) return -1;
  *offset = static_cast<off_t>(position);
  return 0;
}
// Closing the stream closes the store descriptor, so a caller of OpenStream must not close that
// descriptor again.
int StreamClose(void* cookie) { return ThePageFiles().Close(static_cast<int>(reinterpret_cast<intptr_t>(cookie))); }

// The store's Missing has no folder or file counterpart and falls through to the final return.
Kind KindOfPage(PageFileStore::Kind kind) {
  switch (kind) {
    case PageFileStore::Kind::Regular:
      return Kind::Regular;
    case PageFileStore::Kind::Folder:
      return Kind::Directory;
    case PageFileStore::Kind::Missing:
      break;
  }
  return Kind::Missing;
}

}  // namespace

// The store has no other programs, symbolic links or FIFOs for these to guard against.
const int kCloseOnExec = 0;
const int kNoFollow = 0;
const int kNoBlock = 0;

int Open(const std::string& path, int flags, int mode) {
  return ThePageFiles().Open(path, flags, static_cast<unsigned int>(mode));
}
long long Read(int fd, void* data, std::size_t size) { return ThePageFiles().Read(fd, data, size); }
long long Write(int fd, const void* data, std::size_t size) { return ThePageFiles().Write(fd, data, size); }
// Nothing is buffered outside the store, so syncing only checks that the descriptor is open.
int Sync(int fd) {
  if (ThePageFiles().IsOpen(fd)) return 0;
  errno = EBADF;
  return -1;
}
int Close(int fd) { return ThePageFiles().Close(fd); }
int Rename(const std::string& from, const std::string& to) { return ThePageFiles().Rename(from, to); }
int LinkNoReplace(const std::string& from, const std::string& to) { return ThePageFiles().LinkNoReplace(from, to); }
int Unlink(const std::string& path) { return ThePageFiles().Unlink(path); }
int SetMode(int fd, mode_t mode) { return ThePageFiles().SetMode(fd, static_cast<unsigned int>(mode)); }
int Truncate(int fd, long long length) { return ThePageFiles().Truncate(fd, length); }

std::FILE* OpenStream(const std::string& path, const char* mode) {
  const std::string text(mode);
  // Any '+' selects read-write, whatever the first letter. For example, "r" gives O_RDONLY, "w"
  // gives O_WRONLY|O_CREAT|O_TRUNC, "a+" gives O_RDWR|O_CREAT|O_APPEND, and "wx" adds O_EXCL. The
  // mode must not be empty, since its first character is read.
  int flags = text.find('+') != std::string::npos ? O_RDWR : text.front() == 'r' ? O_RDONLY : O_WRONLY;
  if (text.front() == 'w') flags |= O_CREAT | O_TRUNC;
  if (text.front() == 'a') flags |= O_CREAT | O_APPEND;
  if (text.find('x') != std::string::npos) flags |= O_EXCL;
  // Files created through a stream get mode 0644.
  const int fd = ThePageFiles().Open(path, flags, 0644);
  if (fd < 0) return nullptr;
  std::FILE* stream = ::fopencookie(reinterpret_cast<void*>(static_cast<intptr_t>(fd)), mode,
                                    {StreamRead, StreamWrite, StreamSeek, StreamClose});
  // Without this close, a failed fopencookie would leave the descriptor open with no stream to
  // close it.
  if (stream == nullptr) ThePageFiles().Close(fd);
  return stream;
}

// The mode is ignored: the store reports every folder as 0755.
int MakeFolder(const std::string& path, unsigned int) { return ThePageFiles().MakeFolder(path); }

Status StatusOf(const std::string& path) {
  const PageFileStore::Status status = ThePageFiles().StatusOf(path);
  // A missing path carries ENOENT in the status; any other carries 0 and the store's mode.
  if (status.kind == PageFileStore::Kind::Missing) return {Kind::Missing, ENOENT, 0};
  return {KindOfPage(status.kind), 0, status.mode, true};
}

Kind KindOf(int fd) { return KindOfPage(ThePageFiles().KindOf(fd)); }

std::optional<long long> RegularFileSize(int fd) { return ThePageFiles().SizeOf(fd); }

// Returns an errno value instead of setting errno: 0 for a folder, ENOENT when nothing is there,
// ENOTDIR when a file is.
int CanCreateIn(const std::string& folder) {
  const PageFileStore::Status status = ThePageFiles().StatusOf(folder);
  if (status.kind == PageFileStore::Kind::Folder) return 0;
  return status.kind == PageFileStore::Kind::Missing ? ENOENT : ENOTDIR;
}

bool Exists(const std::string& path) { return ThePageFiles().StatusOf(path).kind != PageFileStore::Kind::Missing; }

// The store has no links, so every path resolves to itself.
std::optional<std::string> ResolveLink(const std::string& path) { return path; }

void SyncFolder(const std::string&) {}

// O_DIRECTORY makes the store refuse a file (ENOTDIR) or an absent path (ENOENT) instead of
// opening it.
int OpenFolder(const std::string& path) { return ThePageFiles().Open(path, O_RDONLY | O_DIRECTORY, 0); }
int CloseFolder(int folder) { return ThePageFiles().Close(folder); }

namespace {

// The path of `name` in an open folder; nullopt (errno EBADF) when `folder` is no open folder.
std::optional<std::string> InOpenFolder(int folder, const std::string& name) {
  // Only a descriptor opened on a folder yields a path; file descriptors and closed numbers yield
  // nullopt.
  const std::optional<std::string> path = ThePageFiles().FolderOfDescriptor(folder);
  if (!path) {
    errno = EBADF;
    return std::nullopt;
  }
  return InFolder(*path, name);
}

}  // namespace

int OpenAt(int folder, const std::string& name, int flags, int mode) {
  const std::optional<std::string> path = InOpenFolder(folder, name);
  return path ? Open(*path, flags, mode) : -1;
}
int LinkNoReplaceAt(int folder, const std::string& from, const std::string& to) {
  const std::optional<std::string> source = InOpenFolder(folder, from);
  const std::optional<std::string> target = InOpenFolder(folder, to);
  // Both names resolve against the same folder, so they fail together, leaving errno EBADF.
  return source && target ? LinkNoReplace(*source, *target) : -1;
}
int UnlinkAt(int folder, const std::string& name) {
  const std::optional<std::string> path = InOpenFolder(folder, name);
  return path ? Unlink(*path) : -1;
}
bool ExistsAt(int folder, const std::string& name) {
  const std::optional<std::string> path = InOpenFolder(folder, name);
  return path && Exists(*path);
}
void SyncOpenFolder(int) {}
// Only this page puts files there.
FolderTrust TrustOfFolder(int) { return {}; }
// The store has no walk to refuse, so the refusal stays empty and the parent is opened by its
// path.
int OpenParentFolderWalked(const std::string& path, std::string& refusal) {
  refusal.clear();
  return OpenFolder(FolderOf(path));
}
int OpenFolderAt(int folder, const std::string& name) {
  const std::optional<std::string> path = InOpenFolder(folder, name);
  return path ? OpenFolder(*path) : -1;
}
int MakeFolderAt(int folder, const std::string& name, unsigned int mode) {
  const std::optional<std::string> path = InOpenFolder(folder, name);
  return path ? MakeFolder(*path, mode) : -1;
}
// The store has no owners.
bool OwnedByThisUser(int) { return true; }
// No program of the page lists a folder.
std::vector<std::string> NamesAt(int) { return {}; }

std::string FolderOf(const std::string& path) { return slash_paths::FolderOf(path); }
std::string FileNameOf(const std::string& path) { return slash_paths::FileNameOf(path); }
std::string InFolder(const std::string& folder, const std::string& name) { return slash_paths::InFolder(folder, name); }

// A page is one process; its temporary names need no other to differ from.
int ProcessId() { return 1; }

// The store's Normalised takes relative paths from the root, so the root serves as the working
// folder.
std::string CurrentDirectory() { return "/"; }

}  // namespace files
}  // namespace zarvo
