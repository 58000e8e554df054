#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

// A whole file, read-only. Mapped into memory where the platform allows it, so a
// large document is parsed straight from the page cache without a copy.
class MappedFile {
public:
    // Nothing when the file cannot be opened or read; `error` then says why.
    static std::optional<MappedFile> open(const std::string& path, std::string* error = nullptr);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::string_view bytes() const { return view_; }

private:
    MappedFile() = default;
    void release();

    std::string_view view_;
    void* mapping_ = nullptr;
    std::string fallback_;
};

} // namespace orvanta
