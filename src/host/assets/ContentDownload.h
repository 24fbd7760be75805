#pragma once
// One download of labelled content: the listed files are read in full, in chunks, within a time budget per
// frame. Our content is local, so "downloading" means checking that every byte of every file can be read;
// a file that has gone or cannot be read ends the download with an error.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace mm {

class ContentDownload {
public:
    struct File {
        std::string path;
        std::uintmax_t size = 0;
    };
    enum class Progress { Reading, Finished, Failed };

    // Lists the files under folder (subfolders included, sorted by path) with their sizes. False with the
    // reason in error when the folder cannot be listed or a file's size cannot be read.
    static bool ListFolder(const std::string& folder, std::vector<File>& files, std::string& error);

    ContentDownload(std::vector<File> files, std::size_t chunkBytes);
    ~ContentDownload();
    ContentDownload(const ContentDownload&) = delete;
    ContentDownload& operator=(const ContentDownload&) = delete;

    // Reads chunks until budgetSeconds have passed (at least one chunk). Finished is answered by the first
    // step after the last byte was read, so the fraction 1 is seen before the end.
    Progress Step(double budgetSeconds);

    // Bytes read / bytes listed, 0 to 1.
    float Fraction() const;
    std::uint64_t bytesRead() const { return bytesRead_; }
    std::uint64_t totalBytes() const { return totalBytes_; }
    const std::string& error() const { return error_; }

private:
    bool ReadChunk();
    void CloseCurrent();

    std::vector<File> files_;
    std::vector<char> buffer_;
    std::size_t next_ = 0;
    std::FILE* current_ = nullptr;
    std::uint64_t bytesRead_ = 0;
    std::uint64_t totalBytes_ = 0;
    std::string error_;
    bool failed_ = false;
};

}  // namespace mm
