/*
 * Turns a source tree into a flat list of jobs, each pairing an output path and a hash of its
 * inputs with a closure that makes the bytes later. Fonts are read first because their hash goes
 * into the key of the picture jobs, and the style next because picture groups build on it. Each
 * source is read inside guard(), so a RecipeError becomes one entry in the error list and the
 * remaining sources are still checked. Jobs of all groups go through add(), which checks the
 * output path, refuses a second maker of the same path and mixes the generator's hash into the
 * key.
 */
#include "RecipeSet.h"

#include <map>
#include <set>

#include "Files.h"
#include "Hash.h"
#include "JsonNode.h"
#include "Manifest.h"
#include "Mp3Encoder.h"
#include "MusicParser.h"
#include "PictureParser.h"
#include "PicturePainter.h"
#include "RecipeError.h"
#include "SoundParser.h"
#include "Synth.h"
#include "Voice.h"

namespace assetgen {

// The name is also hashed into the job's key by add(), so renaming a group makes its assets again.
const char* groupName(AssetGroup group)
{
    switch (group) {
    case AssetGroup::Pictures: return "pictures";
    case AssetGroup::Sounds: return "sounds";
    case AssetGroup::Music: return "music";
    case AssetGroup::Voices: return "voices";
    case AssetGroup::Layouts: return "layouts";
    case AssetGroup::Files: return "files";
    case AssetGroup::Fonts: return "fonts";
    }
    return "?";
}

namespace {

// Good for one run: run() moves the collected set out at the end.
class Collector {
public:
    Collector(const fs::path& sourceDir, const std::string& generator) : sourceDir_(sourceDir), generator_(generator) {}

    RecipeSet run()
    {
        guard([&] { readFonts(); });
        // Stays empty when style.json fails; the pictures are then skipped, so one broken style is
        // reported once and not again for each picture file.
        std::optional<PictureStyle> style;
        guard([&] { style = parsePictureStyle(load("style.json")); });
        if (style) {
            forEachJson("pictures", [&](const JsonNode& doc, const std::string& shown) {
                for (auto& job : parsePictureGroup(doc, *style, fonts_)) {
                    // The closure outlives this loop and std::function needs it copyable, so the
                    // recipe lives behind a shared pointer.
                    auto recipe = std::make_shared<PictureRecipe>(std::move(job.recipe));
                    // With the fonts' hash in the input, a change to any font redraws every
                    // picture, including those without text.
                    add(AssetGroup::Pictures, recipe->output, shown, job.inputHash + fontsHash_,
                        [recipe] { return renderPicturePng(*recipe); });
                    // add() either throws or appends exactly one job, so back() is the job of this
                    // picture.
                    set_.jobs.back().onContactSheet = job.onContactSheet;
                }
            });
        }
        forEachJson("sounds", [&](const JsonNode& doc, const std::string& shown) {
            for (auto& sound : parseSoundFile(doc))
                addSound(AssetGroup::Sounds, std::move(sound.recipe), shown, sound.inputHash);
        });
        forEachJson("music", [&](const JsonNode& doc, const std::string& shown) {
            // The whole document is hashed, so any edit in a music file makes its track again.
            addSound(AssetGroup::Music, parseMusicFile(doc), shown, hashOf(doc.raw().dump()));
        });
        forEachJson("voices", [&](const JsonNode& doc, const std::string& shown) {
            for (auto& line : parseVoiceFile(doc)) {
                auto recipe = std::make_shared<VoiceRecipe>(std::move(line));
                // Whatever shapes the speech has to be in this string; a field left out could
                // change without the line being spoken again.
                const std::string input = hashOf(recipe->text + "|" + recipe->voice + "|" + std::to_string(recipe->speed) +
                                                 "|" + std::to_string(recipe->pitch) + "|" + std::to_string(recipe->peak) +
                                                 "|" + voiceEngine());
                add(AssetGroup::Voices, recipe->output, shown, input, [recipe] {
                    const SpokenLine line = speakLine(*recipe);
                    return encodeMp3(line.samples, line.sampleRate);
                });
            }
        });
        copyTree("layouts", AssetGroup::Layouts);
        copyTree("files", AssetGroup::Files);
        // A member is not moved implicitly on return, so without std::move the whole set would be
        // copied.
        return std::move(set_);
    }

private:
    // Only RecipeError is collected; any other exception ends the run. Jobs added before the throw
    // stay in the set, beside the error.
    template <class Step>
    void guard(Step step)
    {
        try {
            step();
        } catch (const RecipeError& error) {
            set_.errors.push_back(error.what());
        }
    }

    std::string shown(const std::string& relative) const { return (sourceDir_ / relative).string(); }

    JsonNode load(const std::string& relative) const { return loadJsonFile(sourceDir_ / relative, shown(relative)); }

    template <class Read>
    void forEachJson(const std::string& folder, Read read)
    {
        for (const auto& name : listFilesBelow(sourceDir_ / folder)) {
            if (fs::path(name).extension() != ".json")
                continue;
            const std::string relative = folder + "/" + name;
            // Loading happens inside the guard too, so a file that does not parse costs only
            // itself.
            guard([&] { read(load(relative), shown(relative)); });
        }
    }

    // Throws RecipeError, so call it inside guard(). The checks come before any change, so a
    // refused output leaves no owner and no job behind.
    void add(AssetGroup group, const std::string& output, const std::string& source, const std::string& input,
             std::function<std::string()> make)
    {
        const fs::path path(output);
        // The test for ".." is on the text, not on path components, so a name like "a..b.png" is
        // refused as well. The manifest's own name is reserved.
        if (output.empty() || path.is_absolute() || output.find("..") != std::string::npos || output.find('\\') != std::string::npos ||
            output == kManifestName)
            throw RecipeError(source + ": \"" + output + "\" is not a path inside the pack");
        // Owners are shared by all groups, so a picture and a copied file cannot both claim one
        // path.
        if (auto earlier = owners_.find(output); earlier != owners_.end())
            throw RecipeError(source + ": \"" + output + "\" is also made by " + earlier->second);
        owners_.emplace(output, source);
        set_.jobs.push_back({group, output, source, hashOf(generator_ + "|" + groupName(group) + "|" + input), std::move(make)});
    }

    void addSound(AssetGroup group, SoundRecipe recipe, const std::string& source, const std::string& input)
    {
        auto shared = std::make_shared<SoundRecipe>(std::move(recipe));
        add(group, shared->output, source, input, [shared] { return encodeMp3(renderSound(*shared), kSampleRate); });
    }

    void readFonts()
    {
        const JsonNode doc = load("fonts.json");
        doc.allowOnly({"files"});
        Hasher fontsHash;
        for (const auto& entry : doc.at("files").items()) {
            entry.allowOnly({"name", "from", "package"});
            const std::string name = entry.at("name").string();
            const std::string from = entry.at("from").string();
            auto bytes = readFile(from);
            // The bytes are dereferenced right after this, which relies on fail() not returning.
            if (!bytes)
                entry.at("from").fail(from + " is missing; install the Debian package " + entry.string("package", "that ships it") +
                                      " (scripts/install-deps.sh)");
            auto content = std::make_shared<std::string>(std::move(*bytes));
            const std::string ext = fs::path(name).extension().string();
            // Only these two extensions, in lower case, can be used for drawing text; other listed
            // files are still hashed and packed.
            if (ext == ".ttf" || ext == ".otf") {
                fonts_[name] = from;
                set_.fontFiles.push_back(from);
            }
            fontsHash.add(name).add(hashOf(*content));
            add(AssetGroup::Fonts, name, shown("fonts.json"), hashOf(*content), [content] { return *content; });
        }
        // Set only once every font has been read; if one fails, the hash stays empty and the error
        // list says why.
        fontsHash_ = fontsHash.hex();
    }

    // Every file below the folder goes into the pack at the same path relative to the folder;
    // JSON documents (layouts, armatures) must parse, so a broken one fails here, by name.
    void copyTree(const std::string& folder, AssetGroup group)
    {
        for (const auto& name : listFilesBelow(sourceDir_ / folder)) {
            const std::string relative = folder + "/" + name;
            guard([&] {
                // Read now and kept until the job runs, so the hash and the packed bytes agree
                // even if the file changes in between.
                auto content = std::make_shared<std::string>(readFileOrThrow(sourceDir_ / relative));
                const std::string ext = fs::path(name).extension().string();
                // The parsed result is dropped: this only checks the syntax, and the bytes are
                // packed as they were read.
                if (ext == ".csb" || ext == ".json" || ext == ".ExportJson")
                    parseJsonText(*content, shown(relative));
                // The folder is not part of the output: "layouts/a.json" and "files/a.json" both
                // become "a.json", and the second is refused.
                add(group, name, shown(relative), hashOf(*content), [content] { return *content; });
            });
        }
    }

    fs::path sourceDir_;
    std::string generator_;
    RecipeSet set_;
    FontFiles fonts_;
    std::string fontsHash_;
    // Output path to the source that claimed it, for the message about duplicates.
    std::map<std::string, std::string> owners_;
};

}  // namespace

RecipeSet readRecipes(const fs::path& sourceDir, const std::string& generator)
{
    return Collector(sourceDir, generator).run();
}

}  // namespace assetgen
