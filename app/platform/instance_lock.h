#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvanta {

// Keeps a second start of the program out of a data folder that a running one
// works in: both would write the same draft and stores, each over the other's.
// The lock is the operating system's lock on the file "orvanta.lock" in the
// folder. It belongs to the open file, not to the file's existence, so it
// goes with the process: a program that crashed never leaves it behind.
class InstanceLock {
public:
    static constexpr const char* kFileName = "orvanta.lock";

    enum class Outcome {
        Acquired,
        // Another start holds it.
        HeldElsewhere,
        // The lock file could not be made or locked; error() says why.
        Failed,
    };

    // Tries once, without waiting; creates the folder when it is missing.
    // Holding the lock and letting go of it are what the object's life means.
    static InstanceLock acquire(const std::filesystem::path& folder);

    InstanceLock(InstanceLock&& other) noexcept;
    InstanceLock& operator=(InstanceLock&& other) noexcept;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock();

    Outcome outcome() const { return outcome_; }
    const std::string& error() const { return error_; }

private:
    InstanceLock(Outcome outcome, std::intptr_t file, std::string error);
    void release();

    Outcome outcome_;
    // The open lock file (a descriptor, or a handle on Windows); -1 when none.
    std::intptr_t file_;
    std::string error_;
};

} // namespace orvanta
