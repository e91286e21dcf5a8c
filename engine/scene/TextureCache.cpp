/*
 * Keeps one texture per key, with a reference of its own on each. Files go through fileKey before
 * lookup, while pictures from memory use the caller's key unchanged, and both kinds share one map.
 * Lookups and removals by key therefore try the text as given first and then as a path.
 */
#include "scene/TextureCache.h"

#include "core/Log.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "scene/Texture2D.h"

#include <cinttypes>
#include <cstdio>
#include <filesystem>

namespace stage {

TextureCache* TextureCache::create() { return makeAutoreleased<TextureCache>(); }

std::string TextureCache::fileKey(const std::string& path)
{
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    if (full.empty())
        return full;
    return std::filesystem::path(full).lexically_normal().string();
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    const std::string key = fileKey(path);
    if (key.empty()) {
        STAGE_LOG_WARN("texture cache: no picture %s", path.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;
    // A failed load is not remembered, so the next call tries the file again.
    auto image = Image::load(key);  // logs its own line when it refuses the file
    if (!image)
        return nullptr;
    Texture2D* texture = Texture2D::createWithImage(*image);
    if (!texture)
        return nullptr;
    // Set only for textures loaded from a file; the overload below leaves it empty.
    texture->_filePath = key;
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key)
{
    // An existing entry wins without a look at `image`, so new pixels under an old key need the
    // old texture removed first.
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture)
        _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = _textures.find(key);
    if (it == _textures.end())
        it = _textures.find(fileKey(key));
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // Searches by pointer, since the key is not known here, and drops each entry that holds the
    // texture.
    std::erase_if(_textures, [texture](const auto& entry) { return entry.second.get() == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    if (_textures.erase(key) == 0)
        _textures.erase(fileKey(key));
}

void TextureCache::removeUnusedTextures()
{
    // A count of 1 is the map's own reference.
    std::erase_if(_textures, [](const auto& entry) { return entry.second->getReferenceCount() == 1; });
}

void TextureCache::removeAllTextures() { _textures.clear(); }

std::string TextureCache::getCachedTextureInfo() const
{
    std::string info;
    uint64_t totalBytes = 0;
    char line[64];
    for (const auto& [key, texture] : _textures) {
        // Four bytes a pixel, widened to 64 bits before multiplying so that large pictures do not
        // overflow.
        const uint64_t bytes = static_cast<uint64_t>(texture->getPixelsWide()) * texture->getPixelsHigh() * 4;
        totalBytes += bytes;
        std::snprintf(line, sizeof line, "\" refs=%u %dx%d px, %" PRIu64 " KB\n", texture->getReferenceCount(),
                      texture->getPixelsWide(), texture->getPixelsHigh(), (bytes + 1023) / 1024);
        // The key is appended as a string, outside the fixed buffer, so a long path is not cut
        // short.
        info += "\"" + key + line;
    }
    // Rounded up from the byte total, so it can be less than the sum of the lines: two textures of
    // 400 bytes show 1 KB each and 1 KB together.
    std::snprintf(line, sizeof line, "%zu textures, %" PRIu64 " KB\n", _textures.size(), (totalBytes + 1023) / 1024);
    return info + line;
}

}  // namespace stage
