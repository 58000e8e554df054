#include "app/platform/instance_lock.h"

#include "app/platform/atomic_file.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace orvanta {

namespace {

constexpr std::intptr_t kNoFile = -1;

std::string describe(int error) {
    return std::system_category().message(error);
}

} // namespace

InstanceLock::InstanceLock(Outcome outcome, std::intptr_t file, std::string error)
    : outcome_(outcome), file_(file), error_(std::move(error)) {}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : outcome_(other.outcome_), file_(std::exchange(other.file_, kNoFile)),
      error_(std::move(other.error_)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
    if (this != &other) {
        release();
        outcome_ = other.outcome_;
        file_ = std::exchange(other.file_, kNoFile);
        error_ = std::move(other.error_);
    }
    return *this;
}

InstanceLock::~InstanceLock() {
    release();
}

#ifdef _WIN32

InstanceLock InstanceLock::acquire(const std::filesystem::path& folder) {
    createPrivateFolder(folder);
    // Shared opening, so that only the lock decides; a byte-range lock is the
    // handle's, and Windows drops it when the process ends.
    const HANDLE file = CreateFileW((folder / kFileName).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {Outcome::Failed, kNoFile, describe(static_cast<int>(GetLastError()))};
    }
    OVERLAPPED whole{};
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION) {
            return {Outcome::HeldElsewhere, kNoFile, {}};
        }
        return {Outcome::Failed, kNoFile, describe(static_cast<int>(error))};
    }
    return {Outcome::Acquired, reinterpret_cast<std::intptr_t>(file), {}};
}

void InstanceLock::release() {
    if (file_ != kNoFile) {
        CloseHandle(reinterpret_cast<HANDLE>(std::exchange(file_, kNoFile)));
    }
}

#else

InstanceLock InstanceLock::acquire(const std::filesystem::path& folder) {
    createPrivateFolder(folder);
    // flock() rather than fcntl() locks: those belong to the open file, so a
    // second opening refuses even inside one process, and no other opening of
    // the file in this process (a backup, a listing) can let go of it.
    const int file = ::open((folder / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                            S_IRUSR | S_IWUSR);
    if (file < 0) {
        return {Outcome::Failed, kNoFile, describe(errno)};
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(file);
        if (error == EWOULDBLOCK) {
            return {Outcome::HeldElsewhere, kNoFile, {}};
        }
        return {Outcome::Failed, kNoFile, describe(error)};
    }
    return {Outcome::Acquired, file, {}};
}

void InstanceLock::release() {
    if (file_ != kNoFile) {
        ::close(static_cast<int>(std::exchange(file_, kNoFile)));
    }
}

#endif

} // namespace orvanta
