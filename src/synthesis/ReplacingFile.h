#pragma once
// Writing a file so that it is never left half written: the bytes go to a new file under a
// temporary name beside the destination, which is renamed over the destination only when
// everything has been written and flushed to disk. Until then the destination keeps its old
// contents, and a failure, a cancel or an exception leaves nothing behind.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <system_error>

namespace quelmar {

class ReplacingFile {
public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    /// Without a successful commit: closes the file and removes the temporary one.
    ~ReplacingFile();

    /// Starts writing `target`:
    /// - "-" is the standard output, written in place;
    /// - a link is followed, also through further links and to a file that does not exist yet:
    ///   the file it points to is replaced (its temporary file lies in that file's folder) and
    ///   the link stays; a link into a folder that does not exist is refused;
    /// - a regular file the user may not write is refused (permission denied), as opening it
    ///   for writing would be, although the rename would need only the folder's permission;
    /// - a folder is refused (is a directory);
    /// - anything else that exists under the name (the null device, a pipe) cannot be
    ///   renamed over and is written directly;
    /// - otherwise a temporary file ".<name>.<random>.part" is created beside the target.
    /// Returns the reason of a failure, or an empty code.
    std::error_code open(const std::filesystem::path& target);

    std::error_code write(std::span<const std::uint8_t> bytes);

    /// Flushes the file to disk, gives it the permissions of the file it replaces and renames
    /// it over the target. After a failure the target is unchanged and the temporary file gone.
    std::error_code commit();

    /// The target is written in place (a device or pipe), not replaced.
    bool writesDirectly() const { return file_ && temporary_.empty(); }

    /// The name under which open() takes the standard output.
    static constexpr const char* kStandardOutput = "-";

private:
    void removeTemporary();
    std::error_code openStandardOutput();

    std::FILE* file_ = nullptr;
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
};

} // namespace quelmar
