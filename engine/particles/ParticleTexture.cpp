/*
 * Turns a particle configuration into a cached texture, trying files first and embedded data last.
 * Embedded text goes through base64, an optional unpacking step and the picture decoder, and the
 * result enters the cache under a key made from the text itself. The helpers log nothing: they
 * write their reason into a shared error string, and loadParticleTexture() reports it once at the
 * end.
 */
#include "particles/ParticleTexture.h"

#include "core/Log.h"
#include "io/Base64.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "particles/Inflate.h"
#include "particles/ParticleConfig.h"
#include "scene/Director.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

#include <functional>

namespace stage {

namespace {

// An unpacked picture is at most the decoder's pixel budget in raw bytes; anything bigger is a
// bomb, not a texture.
constexpr size_t kMaxUnpackedBytes = static_cast<size_t>(Image::kMaxPixels) * 4;

TextureCache& textureCache() { return *Director::getInstance()->getTextureCache(); }

std::optional<Image> decodeEmbedded(const std::string& base64, std::string& error)
{
    std::optional<std::vector<uint8_t>> bytes = base64Decode(base64);
    if (!bytes) {
        error = "textureImageData is not base64";
        return std::nullopt;
    }
    // The data may be packed or a plain picture, so the bytes themselves decide. The size limit
    // stops a small input from unpacking into a huge buffer.
    if (looksCompressed(bytes->data(), bytes->size())) {
        bytes = inflateData(bytes->data(), bytes->size(), kMaxUnpackedBytes);
        if (!bytes) {
            error = "textureImageData does not unpack";
            return std::nullopt;
        }
    }
    std::string why;
    std::optional<Image> image = Image::decode(bytes->data(), bytes->size(), &why);
    if (!image)
        error = "textureImageData is not a picture (" + why + ")";
    return image;
}

Texture2D* embeddedTexture(const std::string& base64, std::string& error)
{
    // Keyed by content: editors give every embedded picture the same default file name.
    const std::string key = "particle-data:" + std::to_string(std::hash<std::string>{}(base64)) + ":" +
                            std::to_string(base64.size());
    // Looked up before decoding, so a repeated picture costs only the hash.
    if (Texture2D* cached = textureCache().getTextureForKey(key))
        return cached;
    std::optional<Image> image = decodeEmbedded(base64, error);
    if (!image)
        return nullptr;
    Texture2D* texture = textureCache().addImage(*image, key);
    if (!texture)
        error = "textureImageData is too big";
    return texture;
}

}  // namespace

bool namesTexture(const ParticleConfig& config)
{
    return !config.textureFileName.empty() || !config.textureImageData.empty();
}

Texture2D* loadParticleTexture(const ParticleConfig& config, const std::string& dirname, const std::string& sourceName)
{
    const std::string& name = config.textureFileName;
    if (!name.empty()) {
        // With the folder "fx/" and the name "spark.png" this tries "fx/spark.png", then
        // "spark.png". A file that exists but does not load falls through to the next choice.
        for (const std::string& path : {dirname + name, name})
            if (FileUtils::getInstance().isFileExist(path))
                if (Texture2D* texture = textureCache().addImage(path))
                    return texture;
    }
    // Stands if there is no embedded data; otherwise embeddedTexture() replaces it with its own
    // reason on failure.
    std::string error = "texture " + name + " cannot be loaded";
    if (!config.textureImageData.empty())
        if (Texture2D* texture = embeddedTexture(config.textureImageData, error))
            return texture;
    STAGE_LOG_WARN("particles: %s: %s", sourceName.c_str(), error.c_str());
    return nullptr;
}

}  // namespace stage
