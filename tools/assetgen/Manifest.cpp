/*
 * Converts the manifest between its JSON text and a map from file name to a pair of hashes.
 */
#include "Manifest.h"

#include <nlohmann/json.hpp>

#include "Files.h"

namespace assetgen {

Manifest loadManifest(const std::filesystem::path& file)
{
    Manifest manifest;
    auto text = readFile(file);
    if (!text)
        return manifest;
    try {
        const auto document = nlohmann::json::parse(*text);
        for (const auto& [name, entry] : document.at("files").items())
            manifest[name] = {entry.at("input").get<std::string>(), entry.at("content").get<std::string>()};
    } catch (const nlohmann::json::exception&) {
        // Entries stored before the exception go too, so a damaged file never yields a partial
        // list.
        manifest.clear();
    }
    return manifest;
}

std::string manifestText(const Manifest& manifest)
{
    nlohmann::ordered_json files = nlohmann::ordered_json::object();
    // std::map iterates in name order, so equal manifests give equal text.
    for (const auto& [name, entry] : manifest)
        files[name] = {{"input", entry.input}, {"content", entry.content}};
    nlohmann::ordered_json document;
    document["format"] = 1;
    document["files"] = std::move(files);
    return document.dump(1) + "\n";
}

}  // namespace assetgen
