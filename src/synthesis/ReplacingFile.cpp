#include "synthesis/ReplacingFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define QUELMAR_HAVE_POSIX 1
#endif

namespace quelmar {

namespace fs = std::filesystem;

namespace {

// The longest file name the usual file systems take, in bytes.
constexpr std::size_t kNameMax = 255;

// The reason of the C library call that just failed; some failures leave errno unset.
std::error_code lastError() {
    return errno != 0 ? std::error_code(errno, std::generic_category())
                      : std::make_error_code(std::errc::io_error);
}

// Follows `path` through its links to the name that is really written. A link to a name that
// does not exist yet gives that name, so the file is created where the link points and the link
// stays a link.
std::error_code resolveLinks(fs::path& path) {
    // As many as the system itself follows before it gives up.
    constexpr int kMaxLinks = 40;
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error)))
            return {};
        if (links == kMaxLinks)
            return std::make_error_code(std::errc::too_many_symbolic_link_levels);
        const fs::path link = fs::read_symlink(path, error);
        if (error)
            return error;
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
}

} // namespace

ReplacingFile::~ReplacingFile() {
    if (file_)
        std::fclose(file_);
    removeTemporary();
}

void ReplacingFile::removeTemporary() {
    if (!temporary_.empty()) {
        std::error_code ignored;
        fs::remove(temporary_, ignored);
        temporary_.clear();
    }
}

std::error_code ReplacingFile::open(const fs::path& target) {
    if (file_)
        throw std::logic_error("ReplacingFile::open: a file is already open");
    if (target == kStandardOutput)
        return openStandardOutput();
    destination_ = target;
    if (const std::error_code error = resolveLinks(destination_))
        return error;
    std::error_code error;
    const fs::file_status existing = fs::status(destination_, error);
    if (fs::is_directory(existing))
        return std::make_error_code(std::errc::is_a_directory);
    if (fs::exists(existing) && !fs::is_regular_file(existing)) {
        errno = 0;
        file_ = std::fopen(destination_.c_str(), "wb");
        return file_ ? std::error_code() : lastError();
    }
#ifdef QUELMAR_HAVE_POSIX
    if (fs::exists(existing) && ::access(destination_.c_str(), W_OK) != 0)
        return lastError();
#endif

    static std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%012llx.part",
                      static_cast<unsigned long long>(names() & 0xFFFFFFFFFFFFull));
        // The temporary name must fit where the destination's name just fits: a long name is
        // cut (at a whole UTF-8 character) so that the dot and the suffix still go in.
        std::string base = destination_.filename().string();
        const std::size_t room = kNameMax - 1 - std::strlen(suffix);
        if (base.size() > room) {
            std::size_t cut = room;
            while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
                --cut;
            base.resize(cut);
        }
        const fs::path name = "." + base + suffix;
        const fs::path candidate = destination_.parent_path() / name;
        errno = 0;
        // "x": fail rather than open a file that already exists (C11 exclusive creation).
        file_ = std::fopen(candidate.c_str(), "wbx");
        if (file_) {
            temporary_ = candidate;
            return {};
        }
        if (errno != EEXIST)
            return lastError();
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code ReplacingFile::openStandardOutput() {
    errno = 0;
#ifdef QUELMAR_HAVE_POSIX
    // A copy of the descriptor, so closing the file leaves the process's standard output open.
    const int descriptor = ::dup(STDOUT_FILENO);
    if (descriptor < 0)
        return lastError();
    file_ = ::fdopen(descriptor, "wb");
    if (!file_) {
        const std::error_code error = lastError();
        ::close(descriptor);
        return error;
    }
    return {};
#else
    return std::make_error_code(std::errc::operation_not_supported);
#endif
}

std::error_code ReplacingFile::write(std::span<const std::uint8_t> bytes) {
    if (!file_)
        return std::make_error_code(std::errc::bad_file_descriptor);
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
        return lastError();
    return {};
}

std::error_code ReplacingFile::commit() {
    if (!file_)
        return std::make_error_code(std::errc::bad_file_descriptor);
    std::error_code error;
    errno = 0;
    if (std::fflush(file_) != 0)
        error = lastError();
#ifdef QUELMAR_HAVE_POSIX
    // Durable before the rename, or a crash could leave an empty file under the old name.
    if (!error && !temporary_.empty() && ::fsync(::fileno(file_)) != 0)
        error = lastError();
#endif
    errno = 0;
    if (std::fclose(file_) != 0 && !error)
        error = lastError();
    file_ = nullptr;
    if (!error && !temporary_.empty()) {
        std::error_code ignored;
        const fs::file_status replaced = fs::status(destination_, ignored);
        if (fs::exists(replaced))
            fs::permissions(temporary_, replaced.permissions(), ignored);
        fs::rename(temporary_, destination_, error);
    }
    if (error)
        removeTemporary();
    temporary_.clear();
    return error;
}

} // namespace quelmar
