#pragma once
// The texture a particle file asks for: its "textureFileName" beside the file, then as an asset
// path, then its embedded "textureImageData". Textures go through the director's texture cache,
// so systems made from one file share one texture and the picture is decoded once.

#include <string>

namespace stage {

struct ParticleConfig;
class Texture2D;

// True when the configuration names a picture or embeds one.
bool namesTexture(const ParticleConfig& config);

// Null, with one log line naming `sourceName`, when no picture can be had or decoded.
// `dirname` is the folder of the particle file, with a trailing "/" (or empty).
Texture2D* loadParticleTexture(const ParticleConfig& config, const std::string& dirname, const std::string& sourceName);

}  // namespace stage
