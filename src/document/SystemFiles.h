#pragma once
// The file system calls the document layer and the command line make, on paths given as UTF-8 text, one file per
// system: on POSIX systems the bytes go to the system as they are; on Windows they are turned into UTF-16 for the
// wide calls, so a name with letters outside the ANSI code page and a path longer than MAX_PATH work there too.
// Calls that stand for a system call return what it returns and set errno as it does.
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zarvo::files {

// Added to every Open: the descriptor is not handed to programs started meanwhile.
extern const int kCloseOnExec;
// Open refuses a symbolic link as the last name of the path (0 where the system has no such flag).
extern const int kNoFollow;
// Open does not wait for the other end of a FIFO (0 where the system has no such flag).
extern const int kNoBlock;

// Always binary: a template file is 2048 bytes exactly, with no line end translation.
int Open(const std::string& path, int flags, int mode);
long long Read(int fd, void* data, std::size_t size);
long long Write(int fd, const void* data, std::size_t size);
int Sync(int fd);
int Close(int fd);
// Replaces an existing `to`, as POSIX rename does.
int Rename(const std::string& from, const std::string& to);
// Gives the file `from` the name `to` only when nothing has that name yet (EEXIST otherwise). `from` may stay as a
// second name of the file (a hard link) or be gone (a rename); the caller removes it either way.
int LinkNoReplace(const std::string& from, const std::string& to);
int Unlink(const std::string& path);
// Where the system keeps no permission bits beyond read-only, this changes nothing and succeeds.
int SetMode(int fd, mode_t mode);
int Truncate(int fd, long long length);
std::FILE* OpenStream(const std::string& path, const char* mode);
// `mode` as for POSIX mkdir; Windows folders take the rights of the folder they are in.
int MakeFolder(const std::string& path, unsigned int mode);

enum class Kind { Missing, Regular, Directory, Other };
struct Status {
  Kind kind = Kind::Missing;
  int error = 0;          // errno when the path could not be looked at (ENOENT for a missing file)
  unsigned int mode = 0;  // permission bits of a POSIX file
  // The file belongs to this process's user; Windows files have no owner that gives them permission bits.
  bool ours = true;
};
// Follows symbolic links.
Status StatusOf(const std::string& path);
// What the open file is (Missing when that cannot be looked at).
Kind KindOf(int fd);
// The size of the open file; nullopt when it is no regular file.
std::optional<long long> RegularFileSize(int fd);
// 0 when this process may create files in the folder (errno value otherwise, e.g. EACCES or EROFS); asked before a
// long run, so that a folder it cannot use is found out before anything else happens.
int CanCreateIn(const std::string& folder);
// Anything at the path, a symbolic link that leads nowhere included.
bool Exists(const std::string& path);
// The file a symbolic link leads to, or the path itself; nullopt, with errno set, for a link that must not be
// followed.
std::optional<std::string> ResolveLink(const std::string& path);
// Makes a rename in the folder durable, where the system allows that.
void SyncFolder(const std::string& folder);

// A folder held open, so that the files made in it land there even when its path is swapped for a symbolic link
// afterwards. Refused (-1, errno ELOOP) when the path's last name is a symbolic link; CloseFolder gives it up.
int OpenFolder(const std::string& path);
int CloseFolder(int folder);
// The open folder that holds the last name of `path`, reached one name at a time from the root ("/"; a relative
// path from the current folder's full path): a symbolic link on the way is followed only when it belongs to us or to
// root, and every folder on the way must belong to us or to root, so nobody else can redirect what lies below.
// -1 with `refusal` saying what was met (and naming it), or with errno set and `refusal` empty. Where files have no
// owners (Windows, the page) the folder is opened by its path.
int OpenParentFolderWalked(const std::string& path, std::string& refusal);
// A folder in the open folder, its name no symbolic link (ELOOP).
int OpenFolderAt(int folder, const std::string& name);
int MakeFolderAt(int folder, const std::string& name, unsigned int mode);
// `name` is a plain name in the open folder; the calls are those above, made relative to it.
int OpenAt(int folder, const std::string& name, int flags, int mode);
int LinkNoReplaceAt(int folder, const std::string& from, const std::string& to);
int UnlinkAt(int folder, const std::string& name);
// Anything under the name, a symbolic link included (which is not followed).
bool ExistsAt(int folder, const std::string& name);
void SyncOpenFolder(int folder);
// Who may put files into the open folder: whether it belongs to this process's user or to the administrator
// (root), and whether other users may write in it and remove what is ours (group or world writable without the
// sticky bit). Windows folders take their rights from the folder they are in: trusted, not writable by others.
struct FolderTrust {
  bool ownerTrusted = true;
  bool othersMayReplace = false;
  // Other users may put names into it at all (group or world writable), sticky bit or not: a file found there may
  // be theirs.
  bool othersMayWrite = false;
};
FolderTrust TrustOfFolder(int folder);
// The open file belongs to this process's user (always where files have no owner that gives them permission bits).
bool OwnedByThisUser(int fd);
// The names in the open folder, without "." and ".."; empty when it cannot be read.
std::vector<std::string> NamesAt(int folder);

// The folder part of a path ("." for a bare name) and the name in a folder, with the system's separators.
std::string FolderOf(const std::string& path);
std::string FileNameOf(const std::string& path);
std::string InFolder(const std::string& folder, const std::string& name);

int ProcessId();
// Empty when it cannot be read.
std::string CurrentDirectory();

}  // namespace zarvo::files
