#pragma once
// Textures by key, so a picture used in many places is decoded once. Files are keyed by their
// full path, so two names that find the same file share one texture.

#include "core/Ref.h"
#include "core/RefPtr.h"

#include <map>
#include <string>

namespace stage {

class Image;
class Texture2D;

class TextureCache : public Ref {
public:
    static TextureCache* create();

    // The texture of an asset (or absolute) path, loaded on first use. Null, with one log line,
    // when the file is missing or the decoder refuses it.
    Texture2D* addImage(const std::string& path);
    // A texture made from pixels in memory under `key`; an existing texture of that key is kept
    // and returned.
    Texture2D* addImage(const Image& image, const std::string& key);
    // By the key it was added under, or by any path that resolves to a loaded file. Loads nothing.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const { return _textures.size(); }
    // One line per texture (key, references, pixel size, memory) and a total, for debugging.
    std::string getCachedTextureInfo() const;

    TextureCache() = default;  // use create()

private:
    // The cache key of an asset path: its normalised full path, or "" when no file is found.
    static std::string fileKey(const std::string& path);

    std::map<std::string, RefPtr<Texture2D>> _textures;
};

}  // namespace stage
