/*
 * Writes a file whole through a sibling ending in ".tmp". openForWriting creates that file with
 * the mode the FileAccess asks for, and flushToDisk pushes its bytes to the device before it is
 * closed. A rename then puts it in place, and on POSIX syncFolder makes the rename itself durable.
 * createPrivateFolder and makePrivate give folders and their files owner-only permissions, leaving
 * alone shared sticky folders, symlinks and anything another user owns.
 */
#include "app/platform/atomic_file.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvanta {

namespace {

// fflush only hands the stdio buffer to the operating system; fsync or _commit waits for the
// device, so the rename that follows never exposes a file whose bytes exist only in memory.
bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
#ifdef _WIN32
    return _commit(_fileno(file)) == 0;
#else
    return ::fsync(::fileno(file)) == 0;
#endif
}

// A rename is recorded in the folder's entries, so the folder itself is synced. A folder that
// cannot be opened is skipped, since the file is already in place.
void syncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

// The file for the new content: readable by its owner only, or as the user's
// file-creation mask says (on Windows the folder's access list decides).
std::FILE* openForWriting(const std::filesystem::path& path, [[maybe_unused]] FileAccess access) {
#ifdef _WIN32
    return _wfopen(path.c_str(), L"wb"); // wide names reach any user folder
#else
    // With AsUserDefault the 0666 given to open is reduced by the process's umask, so a usual mask
    // of 022 yields 0644.
    const bool ownerOnly = access == FileAccess::OwnerOnly;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) {
        return nullptr;
    }
    // A leftover temporary file keeps the mode it was created with.
    if (ownerOnly) {
        ::fchmod(fd, 0600);
    }
    // No FILE owns the descriptor yet, so it is closed here by hand when fdopen fails.
    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
#endif
}

// lstat judges a symlink by the link itself, not by its target, and compares its owner with the
// effective user.
bool ownedByUs([[maybe_unused]] const std::filesystem::path& path) {
#ifdef _WIN32
    return true;
#else
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == ::geteuid();
#endif
}

} // namespace

bool createPrivateFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    // The parent of a root such as "/" is the root itself, so this check skips it.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        std::filesystem::create_directories(folder.parent_path(), ec);
    }
    std::filesystem::create_directory(folder, ec);
    // Creating can fail because the folder appeared meanwhile; success is then whether a folder
    // exists, and its permissions stay as they are.
    if (ec) {
        return std::filesystem::is_directory(folder, ec);
    }
    // Only a folder created here is set to 0700; one that already existed returned above with its
    // mode unchanged.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, ec);
    return true;
}

void makePrivate(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A data folder set to a shared place such as /tmp (sticky) is left alone,
    // and so is anything another user owns.
    if (!fs::is_directory(folder, ec) || !ownedByUs(folder) ||
        (fs::status(folder, ec).permissions() & fs::perms::sticky_bit) != fs::perms::none) {
        return;
    }
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        // is_regular_file follows links, so the symlink test is what keeps a link to a file from
        // having its target's mode changed.
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec) && ownedByUs(entry.path())) {
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::replace, ec);
        }
    }
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         FileAccess access) {
    std::error_code ec;
    // A bare name such as "x.json" has no parent, so "." is used both for creating the folder and
    // for the final folder sync.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (access == FileAccess::OwnerOnly) {
        createPrivateFolder(folder);
    } else {
        std::filesystem::create_directories(folder, ec);
    }
    // "a/b.json" gives "a/b.json.tmp", beside the target, so the rename stays within one folder.
    auto temp = path;
    temp += ".tmp";
    if (access == FileAccess::AsUserDefault) {
        // A leftover of an interrupted write would lend the new file its mode.
        std::filesystem::remove(temp, ec);
    }
    std::FILE* file = openForWriting(temp, access);
    if (file == nullptr) {
        return false;
    }
    // Writing zero bytes returns 0, which equals the size, so empty content still counts as
    // written.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && flushToDisk(file);
    // The file is closed even after a failed write, and the partial temporary file is then
    // removed.
    const bool closed = std::fclose(file) == 0;
    if (!flushed || !closed) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    syncFolder(folder);
    return true;
}

std::filesystem::path asideName(const std::filesystem::path& path) {
    const auto stem = path.stem().string();
    const auto extension = path.extension().string();
    // A name without an extension such as "notes" gives "notes.unreadable-1", because the
    // extension part is empty.
    for (int n = 1;; ++n) {
        auto candidate =
            path.parent_path() / (stem + ".unreadable-" + std::to_string(n) + extension);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
}

} // namespace orvanta
