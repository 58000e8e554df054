#include "app/platform/atomic_file.h"

#include <cstdio>
#include <string>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvanta {

namespace {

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

void syncFolder([[maybe_unused]] const std::filesystem::path& folder) {
#ifndef _WIN32
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::filesystem::create_directories(folder, ec);
    auto temp = path;
    temp += ".tmp";
#ifdef _WIN32
    std::FILE* file = _wfopen(temp.c_str(), L"wb"); // wide names reach any user folder
#else
    std::FILE* file = std::fopen(temp.c_str(), "wb");
#endif
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = written && flushToDisk(file);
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
