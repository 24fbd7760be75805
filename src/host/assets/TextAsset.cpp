/*
 * Loads a whole file into a text asset.
 */
#include "host/assets/TextAsset.h"

#include <fstream>
#include <iterator>

#include "host/Log.h"

namespace mm {

std::shared_ptr<TextAsset> TextAsset::FromFile(std::string key, const std::string& path) {
    // Binary mode keeps line endings as they are stored in the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("assets: cannot open the text " + path);
        return nullptr;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators stop at the end of the file and on a read error alike; bad() tells the two
    // apart.
    if (in.bad()) {
        Log::Error("assets: cannot read the text " + path);
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(key), std::move(text));
}

}  // namespace mm
