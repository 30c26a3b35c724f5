#ifdef _WIN32
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <map>
#include <mutex>

#include "SystemFiles.h"

namespace zarvo::files {
namespace {

// Paths arrive as UTF-8 (the command line is read as UTF-16 and turned into UTF-8 at start).
std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  const int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), units);
  return wide;
}

std::string Narrow(const wchar_t* text, std::size_t units) {
  if (units == 0) return {};
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(units), narrow.data(), bytes, nullptr, nullptr);
  return narrow;
}

// Up to this length every call takes a path as it is; CreateDirectory's limit (MAX_PATH less an 8.3 name) is the
// lowest of them. A path whose absolute form is longer is given that form with the \\?\ prefix, which lifts the
// limit to 32767 units (each name in it still has at most 255).
constexpr std::size_t kPlainPathLimit = 247;
constexpr std::size_t kMaxNameUnits = 255;

std::wstring SystemPath(const std::string& path) {
  std::wstring wide = Widen(path);
  if (wide.empty() || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (needed == 0 || needed <= kPlainPathLimit + 1) return wide;
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return wide;
  full.resize(length);
  if (full.rfind(L"\\\\.\\", 0) == 0) return wide;                                // a device such as \\.\NUL
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
  return L"\\\\?\\" + full;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
      return EINVAL;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    default:
      return EIO;
  }
}

int FailWithLastError() {
  errno = ErrnoOf(GetLastError());
  return -1;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// "C:" of "C:\folder\file" or of the drive-relative "C:file".
std::size_t DrivePrefixLength(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))
             ? 2
             : 0;
}

}  // namespace

const int kCloseOnExec = _O_NOINHERIT;
// Windows opens the link's target; making a symbolic link takes rights a user seldom has.
const int kNoFollow = 0;
// A named pipe is opened through its own calls, never by a path given to Open.
const int kNoBlock = 0;

int Open(const std::string& path, int flags, int mode) {
  const std::wstring systemPath = SystemPath(path);
  // Windows refuses to open a file with the read-only attribute for writing, administrators included. The rule is
  // kept here too, for file systems that leave it to the permissions (Wine's, where root may write anything).
  if (flags & (_O_WRONLY | _O_RDWR)) {
    const DWORD attributes = GetFileAttributesW(systemPath.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
        !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
      errno = EACCES;
      return -1;
    }
  }
  const int permission = (mode & 0200) ? (_S_IREAD | _S_IWRITE) : _S_IREAD;
  return ::_wopen(systemPath.c_str(), flags | _O_BINARY, permission);
}

long long Read(int fd, void* data, std::size_t size) { return ::_read(fd, data, static_cast<unsigned int>(size)); }
long long Write(int fd, const void* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned int>(size));
}
int Sync(int fd) { return ::_commit(fd); }
int Close(int fd) { return ::_close(fd); }

int Rename(const std::string& from, const std::string& to) {
  // rename() of the C runtime refuses an existing target; the write-through flag makes the new name durable
  // before the call returns, which a folder sync does on POSIX systems.
  if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return 0;
  }
  return FailWithLastError();
}

int Unlink(const std::string& path) { return ::_wunlink(SystemPath(path).c_str()); }

int LinkNoReplace(const std::string& from, const std::string& to) {
  // A move without MOVEFILE_REPLACE_EXISTING refuses an existing target, on every Windows file system.
  if (MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), MOVEFILE_WRITE_THROUGH)) return 0;
  return FailWithLastError();
}

int SetMode(int, mode_t) { return 0; }

int Truncate(int fd, long long length) {
  const errno_t error = ::_chsize_s(fd, length);
  if (error == 0) return 0;
  errno = error;
  return -1;
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
  return ::_wfopen(SystemPath(path).c_str(), Widen(mode).c_str());
}

int MakeFolder(const std::string& path, unsigned int) {
  return CreateDirectoryW(SystemPath(path).c_str(), nullptr) ? 0 : FailWithLastError();
}

Status StatusOf(const std::string& path) {
  // Every Windows file system takes names of at most 255 UTF-16 units; a longer one is said so, rather than as
  // the "not found" some systems answer for it.
  const std::wstring wide = Widen(path);
  const std::size_t nameStart = wide.find_last_of(L"\\/:");
  if (wide.size() - (nameStart == std::wstring::npos ? 0 : nameStart + 1) > kMaxNameUnits) {
    return {Kind::Missing, ENAMETOOLONG, 0};
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(SystemPath(path).c_str(), GetFileExInfoStandard, &data)) {
    return {Kind::Missing, ErrnoOf(GetLastError()), 0};
  }
  const DWORD attributes = data.dwFileAttributes;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return {Kind::Directory, 0, 0};
  if (attributes & FILE_ATTRIBUTE_DEVICE) return {Kind::Other, 0, 0};
  return {Kind::Regular, 0, 0};
}

Kind KindOf(int fd) {
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0) return Kind::Missing;
  const auto type = info.st_mode & _S_IFMT;
  return type == _S_IFREG ? Kind::Regular : type == _S_IFDIR ? Kind::Directory : Kind::Other;
}

std::optional<long long> RegularFileSize(int fd) {
  struct _stat64 info {};
  if (::_fstat64(fd, &info) != 0 || (info.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return static_cast<long long>(info.st_size);
}

// Windows folders carry no write permission bit a program can read simply; creating the file tells.
int CanCreateIn(const std::string& folder) {
  const Status status = StatusOf(folder);
  if (status.kind == Kind::Missing) return status.error;
  return status.kind == Kind::Directory ? 0 : ENOTDIR;
}

bool Exists(const std::string& path) { return GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// A symbolic link is rare on Windows and needs rights a user seldom has; a file written through one replaces it.
std::optional<std::string> ResolveLink(const std::string& path) { return path; }

void SyncFolder(const std::string&) {}

// Windows has no calls relative to an open folder: an open folder is its path, kept under a number of its own, and
// the calls go through the paths (the rights of a Windows folder come from the folder it is in).
namespace {
std::mutex openFoldersMutex;
std::map<int, std::string>& OpenFolders() {
  static std::map<int, std::string> folders;
  return folders;
}
std::string OpenFolderPath(int folder) {
  const std::lock_guard lock(openFoldersMutex);
  const auto found = OpenFolders().find(folder);
  return found == OpenFolders().end() ? std::string() : found->second;
}
}  // namespace

int OpenFolder(const std::string& path) {
  const Status status = StatusOf(path);
  if (status.kind != Kind::Directory) {
    errno = status.kind == Kind::Missing ? status.error : ENOTDIR;
    return -1;
  }
  const std::lock_guard lock(openFoldersMutex);
  static int next = 1;
  OpenFolders()[next] = path;
  return next++;
}

int CloseFolder(int folder) {
  const std::lock_guard lock(openFoldersMutex);
  return OpenFolders().erase(folder) == 1 ? 0 : -1;
}

int OpenAt(int folder, const std::string& name, int flags, int mode) {
  return Open(InFolder(OpenFolderPath(folder), name), flags, mode);
}

int LinkNoReplaceAt(int folder, const std::string& from, const std::string& to) {
  const std::string path = OpenFolderPath(folder);
  return LinkNoReplace(InFolder(path, from), InFolder(path, to));
}

int UnlinkAt(int folder, const std::string& name) { return Unlink(InFolder(OpenFolderPath(folder), name)); }
bool ExistsAt(int folder, const std::string& name) { return Exists(InFolder(OpenFolderPath(folder), name)); }
void SyncOpenFolder(int) {}
FolderTrust TrustOfFolder(int) { return {}; }
int OpenParentFolderWalked(const std::string& path, std::string& refusal) {
  refusal.clear();
  return OpenFolder(FolderOf(path));
}
int OpenFolderAt(int folder, const std::string& name) { return OpenFolder(InFolder(OpenFolderPath(folder), name)); }
int MakeFolderAt(int folder, const std::string& name, unsigned int mode) {
  return MakeFolder(InFolder(OpenFolderPath(folder), name), mode);
}
bool OwnedByThisUser(int) { return true; }
std::vector<std::string> NamesAt(int folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(Widen(OpenFolderPath(folder)), error)) {
    const std::wstring name = entry.path().filename().wstring();
    names.push_back(Narrow(name.data(), name.size()));
  }
  return names;
}

std::string FolderOf(const std::string& path) {
  const std::size_t drive = DrivePrefixLength(path);
  std::size_t separator = std::string::npos;
  for (std::size_t i = path.size(); i > drive; --i) {
    if (IsSeparator(path[i - 1])) {
      separator = i - 1;
      break;
    }
  }
  if (separator == std::string::npos) return drive ? path.substr(0, drive) : ".";
  // A separator at the root of a drive or of the current drive stays: "C:\" and "\" name folders, "C:" does not.
  if (separator == drive) return path.substr(0, drive + 1);
  return path.substr(0, separator);
}

std::string FileNameOf(const std::string& path) {
  const std::size_t drive = DrivePrefixLength(path);
  for (std::size_t i = path.size(); i > drive; --i) {
    if (IsSeparator(path[i - 1])) return path.substr(i);
  }
  return path.substr(drive);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  const char last = folder.back();
  // "C:" is the current folder of drive C, so "C:name" stays in it.
  if (IsSeparator(last) || (last == ':' && folder.size() == 2)) return folder + name;
  return folder + "\\" + name;
}

int ProcessId() { return static_cast<int>(GetCurrentProcessId()); }

std::string CurrentDirectory() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return {};
  std::wstring folder(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, folder.data());
  if (length == 0 || length >= needed) return {};
  return Narrow(folder.data(), length);
}

}  // namespace zarvo::files
#endif
