/*
 * Opens a whole file read-only. On POSIX a regular, non-empty file is mapped with mmap, and
 * anything else is read into an owned string; bytes() views either through view_. Moves carry the
 * mapping or the string across, and release() unmaps.
 */
#include "app/platform/mapped_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace orvanta {

std::optional<MappedFile> MappedFile::open(const std::string& path, std::string* error) {
    MappedFile file;
#ifndef _WIN32
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error != nullptr) {
            *error = "cannot open " + path + ": " + std::strerror(errno);
        }
        return std::nullopt;
    }
    struct stat info {};
    // If fstat fails, or the file is not a regular file, or its size is zero, the code falls
    // through to the read path, since a zero-length mmap fails.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED) {
            ::close(fd);
            file.mapping_ = mapping;
            file.view_ = std::string_view(static_cast<const char*>(mapping), size);
            return file;
        }
    }
    ::close(fd);
#endif
    // Empty files, pipes and platforms without mappings are read into memory.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = "cannot open " + path;
        }
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        if (error != nullptr) {
            *error = "cannot read " + path;
        }
        return std::nullopt;
    }
    file.fallback_ = std::move(content).str();
    file.view_ = file.fallback_;
    return file;
}

MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        release();
        mapping_ = other.mapping_;
        fallback_ = std::move(other.fallback_);
        // The view is rebuilt over this object's own string, because moving a short string can
        // move its characters and leave the old view dangling.
        view_ = mapping_ != nullptr ? other.view_ : std::string_view(fallback_);
        other.mapping_ = nullptr;
        other.view_ = {};
    }
    return *this;
}

MappedFile::~MappedFile() { release(); }

void MappedFile::release() {
#ifndef _WIN32
    if (mapping_ != nullptr) {
        ::munmap(mapping_, view_.size());
    }
#endif
    mapping_ = nullptr;
    view_ = {};
}

} // namespace orvanta
