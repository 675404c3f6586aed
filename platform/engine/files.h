#pragma once
// Whole-file reads and crash-safe writes for everything the game keeps on disk (saves,
// preferences, the device identifier). A write never leaves a half-written target behind: the
// bytes go to a temporary file beside it, reach the disk, and only then replace the target.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::files {

// Replaces the file at `path` with `bytes`, or leaves it exactly as it was. The temporary is made
// in the target's folder (a rename across file systems would not be atomic) with a name unique to
// this process and call, so several threads may write different targets at once. New files are
// readable by the owner only. Throws std::system_error naming the path when any step fails; the
// temporary is removed first.
//
// The file a write replaces is swapped into the temporary's name rather than deleted, and kept
// there as the target's spare: the next write of the target, once the swap has reached the disk,
// writes into it instead of a new file. A replace that frees nothing costs about half as much on
// a disk that discards what is freed. A spare is reused only while it is a plain file of this
// user, readable by the owner only and linked nowhere else; a target that is no plain file is
// replaced as before. At most one spare per target; ReleaseSpares() and the end of the process
// remove them, RemoveStaleTemporaries those of a process that died.
void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);

// Removes the spares WriteAtomic keeps (those in use by a write on another thread excepted).
void ReleaseSpares();

// While one lives on a thread, that thread's WriteAtomic calls leave the sync of the folder (what
// makes a replace itself survive a power cut) to the end of the outermost batch, once per folder:
// saves written together cost one folder sync. Each file's content still reaches the disk before
// it replaces the target, so a cut before the batch ends leaves every target whole, old or new.
class FolderSyncBatch {
 public:
  FolderSyncBatch();
  ~FolderSyncBatch();
  FolderSyncBatch(const FolderSyncBatch&) = delete;
  FolderSyncBatch& operator=(const FolderSyncBatch&) = delete;

 private:
  FolderSyncBatch* outer_;
  std::vector<std::filesystem::path> written_;  // a path written in each folder to sync
  friend void WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
};

// How many folder syncs this process has asked for (to see the batching at work).
unsigned long long FolderSyncCount();

// Removes what a write of a process that is gone left behind in `folder` (not in its subfolders):
// regular files named exactly as WriteAtomic names its temporaries, "<target>.tmp-<pid>-<n>",
// whose pid is neither this process nor any running one. A write of this process or of another
// running one is never touched. Returns the paths removed; a folder that cannot be listed, or a
// file that cannot be removed, is passed over.
std::vector<std::filesystem::path> RemoveStaleTemporaries(const std::filesystem::path& folder);

// The whole content of the file, or nothing when no file is there. Any other failure (no access,
// a folder in its place, an I/O error) throws std::system_error naming the path.
std::optional<std::string> ReadAll(const std::filesystem::path& path);

// True when `path` is a regular file whose content is exactly `bytes`; false for anything else (no
// file, a folder or device, other content) and when it cannot be read. It never reads more than
// the file's size says, and stops at the first difference.
bool HoldsExactly(const std::filesystem::path& path, std::string_view bytes);

// True when something exists at `path`; false also when it cannot be checked.
bool Exists(const std::filesystem::path& path);

// Copies `from` over `to` with the same all-or-nothing guarantee as WriteAtomic. Throws when
// `from` is missing or unreadable, or when `to` cannot be written.
void Copy(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes the file, and its spare. False when there was none; throws on any other failure (a
// folder is refused).
bool Remove(const std::filesystem::path& path);

// `name` with each character a file name cannot hold replaced by "_" ("." and ".." become
// underscores too, so the result never walks the tree).
std::string CleanForPath(const std::string& name);

}  // namespace engine::files
