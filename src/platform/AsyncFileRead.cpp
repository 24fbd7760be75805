/*
 * Reads a whole file in chunks up to a size limit, on the calling thread or through the same
 * function on a detached one. The worker fills in the text or the error first and sets the done
 * flag last. That release store pairs with the acquire load in Done(), so a thread that sees true
 * also sees the finished strings.
 */
#include "platform/AsyncFileRead.h"

#include <fstream>
#include <iterator>
#include <thread>

namespace mm {

bool AsyncFileRead::ReadNow(const std::string& path, std::size_t maxBytes, std::string& text,
                            std::string& error) {
    text.clear();
    error.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string content;
    char buffer[4096];
    // The last chunk usually fails the read yet still holds bytes: 5000 bytes arrive as 4096, then
    // 904 found through gcount().
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
        content.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (content.size() > maxBytes) {
            error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return false;
        }
    }
    if (in.bad()) {
        error = "cannot read " + path;
        return false;
    }
    text = std::move(content);
    return true;
}

std::shared_ptr<AsyncFileRead> AsyncFileRead::Start(const std::string& path, std::size_t maxBytes) {
    auto read = std::make_shared<AsyncFileRead>();
    // The thread holds its own shared pointer, so the caller may drop the read early.
    std::thread([read, path, maxBytes] {
        try {
            if (!ReadNow(path, maxBytes, read->text_, read->error_) && read->error_.empty()) {
                read->error_ = "cannot read " + path;
            }
        } catch (const std::exception& e) {
            read->text_.clear();
            read->error_ = e.what();
        }
        read->done_.store(true, std::memory_order_release);
    }).detach();
    return read;
}

}  // namespace mm
