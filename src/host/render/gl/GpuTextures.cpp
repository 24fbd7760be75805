/*
 * Makes GL textures from library entries and text images, and numbers each one it makes. Get looks
 * the key up in TextureLibrary and uploads again when the entry has changed, falling back to
 * White; ForText stores its texture name through TextCache instead of in this object. The serial
 * numbers are shared by all instances, as GL names are. Uploads bind to whichever texture unit is
 * active and leave the texture bound there.
 */
#include "host/render/gl/GpuTextures.h"

#include <vector>

namespace mm::render {
namespace {

std::vector<std::uint32_t>& Serials() {
    static std::vector<std::uint32_t> serials;
    return serials;
}
// Starts at 1, so that 0 can mean a name that was not recorded here.
std::uint32_t nextSerial = 1;

}  // namespace

void GpuTextures::Made(GLuint texture) {
    std::vector<std::uint32_t>& serials = Serials();
    // The table is indexed by GL name and grows with room to spare: name 100 in an empty table
    // makes 164 slots, the new ones 0.
    if (texture >= serials.size()) serials.resize(static_cast<std::size_t>(texture) + 64, 0);
    serials[texture] = nextSerial++;
}

std::uint32_t GpuTextures::Serial(GLuint texture) {
    const std::vector<std::uint32_t>& serials = Serials();
    return texture < serials.size() ? serials[texture] : 0;
}

GpuTextures::~GpuTextures() {
    for (auto& [key, t] : textures_)
        if (t.texture) glDeleteTextures(1, &t.texture);
    // Text textures are not freed here, since this object does not hold them; ReleaseText does
    // that.
    if (white_) glDeleteTextures(1, &white_);
}

GLuint GpuTextures::Upload(const TextureEntry& entry) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    Made(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, entry.bitmap.width, entry.bitmap.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, entry.bitmap.pixels.data());
    // Comes after level 0 is filled, as the smaller levels are computed from it.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = entry.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return tex;
}

GLuint GpuTextures::White() {
    if (white_) return white_;
    const std::uint32_t pixel = 0xFFFFFFFFu;
    glGenTextures(1, &white_);
    Made(white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return white_;
}

GLuint GpuTextures::Get(const std::string& key, const TextureEntry** entryOut) {
    // Cleared first, so that each path returning White also reports no entry.
    if (entryOut) *entryOut = nullptr;
    if (key.empty()) return White();
    const TextureEntry* entry = TextureLibrary::Get().Find(key);
    if (!entry || entry->bitmap.empty()) return White();
    if (entryOut) *entryOut = entry;
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.emplace(key, Uploaded{}).first;
    Uploaded& u = it->second;
    // A fresh TextureEntry starts at version 1 again, for instance after the library is cleared,
    // so the version alone would not show the change; the entry's address is compared too.
    if (u.texture && u.version == entry->version && u.entry == entry) return u.texture;
    // The old texture goes first. GL may give its name to the new one, and the new serial is what
    // tells them apart.
    if (u.texture) glDeleteTextures(1, &u.texture);
    u.texture = Upload(*entry);
    u.version = entry->version;
    u.entry = entry;
    return u.texture;
}

GLuint GpuTextures::ForText(const TextImage& image) {
    if (image.texture) return image.texture;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    Made(tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows are one byte a pixel and tightly packed: with alignment 4, a text 5 pixels wide would
    // be read as 8 bytes a row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.width, image.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 image.alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Recorded with the image, so that the next ForText returns at the top instead of uploading
    // again.
    TextCache::SetTexture(image, tex);
    return tex;
}

void GpuTextures::ReleaseText(TextImage& image) {
    if (image.texture) glDeleteTextures(1, &image.texture);
    // With the name back at 0, a later ForText uploads the image anew rather than returning a
    // deleted texture.
    image.texture = 0;
}

}  // namespace mm::render
