/*
 * Lists a folder's files and reads them to the end, a bounded amount per call. The owner lists
 * first, constructs the object from that list and then calls Step until it answers Finished or
 * Failed. Step repeats ReadChunk, which keeps one file open in current_ between calls and moves
 * next_ on at its end. The bytes are only counted; the next chunk overwrites them.
 */
#include "host/assets/ContentDownload.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace mm {
namespace fs = std::filesystem;

bool ContentDownload::ListFolder(const std::string& folder, std::vector<File>& files, std::string& error) {
    files.clear();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = "no content folder " + folder;
        return false;
    }
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // A separate error code keeps a failed kind check from ending the loop; file_size then
        // looks at the same entry and decides.
        std::error_code kindError;
        if (it->is_directory(kindError)) continue;
        // A dangling link or a file that cannot be looked at is content that cannot be fetched.
        const std::uintmax_t size = fs::file_size(it->path(), ec);
        if (ec) {
            error = "cannot read the size of " + it->path().string() + ": " + ec.message();
            return false;
        }
        files.push_back({it->path().string(), size});
    }
    if (ec) {
        error = "cannot list " + folder + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path < b.path; });
    return true;
}

// At least one byte of buffer is needed: with an empty one every read would count as full and no
// file would ever end.
ContentDownload::ContentDownload(std::vector<File> files, std::size_t chunkBytes)
    : files_(std::move(files)), buffer_(std::max<std::size_t>(chunkBytes, 1)) {
    for (const File& f : files_)
        totalBytes_ += f.size;
}

ContentDownload::~ContentDownload() {
    CloseCurrent();
}

ContentDownload::Progress ContentDownload::Step(double budgetSeconds) {
    if (failed_) return Progress::Failed;
    if (next_ >= files_.size() && !current_) return Progress::Finished;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    do {
        if (!ReadChunk()) {
            failed_ = true;
            CloseCurrent();
            return Progress::Failed;
        }
    } while ((next_ < files_.size() || current_) &&
             std::chrono::duration<double>(Clock::now() - start).count() < budgetSeconds);
    return Progress::Reading;
}

float ContentDownload::Fraction() const {
    // With only empty files there is no ratio to take, so the answer jumps from 0 to 1 after the
    // last one.
    if (totalBytes_ == 0) return next_ >= files_.size() && !current_ ? 1.0f : 0.0f;
    const double fraction = static_cast<double>(bytesRead_) / static_cast<double>(totalBytes_);
    // A file that grew since it was listed can push the ratio above 1.
    return static_cast<float>(std::min(1.0, fraction));
}

bool ContentDownload::ReadChunk() {
    if (!current_) {
        const std::string& path = files_[next_].path;
        current_ = std::fopen(path.c_str(), "rb");
        if (!current_) {
            error_ = "cannot open " + path + ": " + std::strerror(errno);
            return false;
        }
    }
    const std::size_t n = std::fread(buffer_.data(), 1, buffer_.size(), current_);
    bytesRead_ += n;
    // A full buffer does not show whether the file has ended. With 4-byte chunks a 10-byte file
    // takes reads of 4, 4 and 2, and an 8-byte file needs a third read of 0 bytes before it is
    // closed.
    if (n == buffer_.size()) return true;
    if (std::ferror(current_)) {
        error_ = "cannot read " + files_[next_].path + ": " + std::strerror(errno);
        return false;
    }
    // End of this file: on to the next one.
    CloseCurrent();
    ++next_;
    return true;
}

void ContentDownload::CloseCurrent() {
    if (current_) std::fclose(current_);
    current_ = nullptr;
}

}  // namespace mm
