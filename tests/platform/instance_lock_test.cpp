#include "app/platform/instance_lock.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace orvanta {
namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;
using Outcome = InstanceLock::Outcome;

TEST(InstanceLock, OneHolderPerDataFolderUntilItLetsGo) {
    TempFolder root;
    const fs::path data = root.path() / "share" / "Orvanta";
    {
        InstanceLock first = InstanceLock::acquire(data);
        ASSERT_EQ(first.outcome(), Outcome::Acquired) << first.error();
        EXPECT_TRUE(fs::exists(data / InstanceLock::kFileName));

        // A second opening is refused, as a second start would be.
        EXPECT_EQ(InstanceLock::acquire(data).outcome(), Outcome::HeldElsewhere);
        // Another data folder is another program's business.
        EXPECT_EQ(InstanceLock::acquire(root.path() / "other").outcome(), Outcome::Acquired);

        // Handed on, the lock is still held; the empty object lets nothing go.
        InstanceLock kept = std::move(first);
        {
            InstanceLock emptied = std::move(kept);
            kept = std::move(emptied);
        }
        EXPECT_EQ(InstanceLock::acquire(data).outcome(), Outcome::HeldElsewhere);
    }
    EXPECT_EQ(InstanceLock::acquire(data).outcome(), Outcome::Acquired);
}

TEST(InstanceLock, AFolderThatCannotBeMadeIsAFailureWithItsReason) {
    TempFolder root;
    const fs::path file = root.write("not-a-folder", "x");
    const InstanceLock lock = InstanceLock::acquire(file / "Orvanta");
    EXPECT_EQ(lock.outcome(), Outcome::Failed);
    EXPECT_FALSE(lock.error().empty());
}

// A child process that holds the lock until it is killed; killed at the latest
// when the test ends, whatever its outcome.
class LockHolder {
public:
    explicit LockHolder(const fs::path& data) {
        int ready[2];
        if (::pipe(ready) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const InstanceLock lock = InstanceLock::acquire(data);
            const char held = lock.outcome() == Outcome::Acquired ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(ready[1], &held, 1);
            for (;;) {
                ::pause();
            }
        }
        ::close(ready[1]);
        char held = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
    }
    ~LockHolder() { kill(); }

    bool holding() const { return holding_; }
    // Ends the process as a crash would; true when it died of it.
    bool kill() {
        if (pid_ <= 0) {
            return false;
        }
        ::kill(pid_, SIGKILL);
        int status = 0;
        const bool died = ::waitpid(pid_, &status, 0) == pid_ && WIFSIGNALED(status);
        pid_ = -1;
        return died;
    }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

// Another process holds the lock, as a running program does, and then dies
// without letting go, as a crashed one does: the lock is free at once.
TEST(InstanceLock, TheLockOfAnotherProcessHoldsUntilThatProcessDies) {
    TempFolder root;
    const fs::path data = root.path() / "Orvanta";
    LockHolder holder(data);
    ASSERT_TRUE(holder.holding());

    EXPECT_EQ(InstanceLock::acquire(data).outcome(), Outcome::HeldElsewhere);

    ASSERT_TRUE(holder.kill());
    EXPECT_EQ(InstanceLock::acquire(data).outcome(), Outcome::Acquired);
}

} // namespace
} // namespace orvanta
