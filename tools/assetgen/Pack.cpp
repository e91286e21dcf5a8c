/*
 * Brings the output folder into line with the recipes. The old manifest is loaded and deleted, the
 * recipes are read, and a pool of threads then makes or keeps the file of each job; stale files
 * are removed before the new manifest is written. Workers claim jobs through an atomic counter and
 * share the new manifest, the tallies and the error list under one mutex. Errors in recipes or
 * jobs end the run with exit code 1 and no new manifest.
 */
#include "Pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "ContactSheet.h"
#include "Files.h"
#include "Hash.h"
#include "Manifest.h"
#include "RecipeSet.h"

namespace assetgen {

namespace {

struct Tally {
    int made = 0;
    int kept = 0;
};

// The generator's own bytes: a rebuilt generator may draw differently, so it invalidates the cache.
std::string generatorFingerprint()
{
    // On Linux this path leads to the running program. If it cannot be read, a fixed text is
    // hashed in its place.
    auto self = readFile("/proc/self/exe");
    return hashOf(self ? *self : std::string("unknown"));
}

// Checks the hash of the inputs first and then the bytes on disk, so a file that was edited or
// deleted is made again even when its recipe is unchanged. content is set only when the answer is
// true.
bool upToDate(const AssetJob& job, const Manifest& old, const fs::path& root, std::string& content)
{
    auto entry = old.find(job.output);
    if (entry == old.end() || entry->second.input != job.input)
        return false;
    auto bytes = readFile(root / job.output);
    if (!bytes || hashOf(*bytes) != entry->second.content)
        return false;
    content = entry->second.content;
    return true;
}

void reportErrors(const std::vector<std::string>& errors)
{
    for (const auto& error : errors)
        std::fprintf(stderr, "assetgen: error: %s\n", error.c_str());
    std::fprintf(stderr, "assetgen: the pack is not complete (%zu error%s)\n", errors.size(), errors.size() == 1 ? "" : "s");
}

}  // namespace

int buildPack(const PackOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    const fs::path manifestFile = options.output / kManifestName;
    // Has to be read before the removal below, as both the cache check and the clean-up at the end
    // need the old entries.
    const Manifest old = loadManifest(manifestFile);
    // From here until the end the pack is incomplete, and says so by having no manifest.
    std::error_code ignored;
    fs::remove(manifestFile, ignored);

    RecipeSet recipes = readRecipes(options.source, generatorFingerprint());
    // Stops before any job runs, so a faulty recipe leaves the files of the pack as they were.
    if (!recipes.errors.empty()) {
        reportErrors(recipes.errors);
        return 1;
    }

    Manifest manifest;
    std::map<AssetGroup, Tally> tallies;
    std::vector<std::string> errors;
    std::mutex mutex;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each next++ hands out a different index, so no job is done twice.
        for (size_t i = next++; i < recipes.jobs.size(); i = next++) {
            const AssetJob& job = recipes.jobs[i];
            std::string content;
            bool made = false;
            // An exception leaving a thread's function would end the program. Caught here, it
            // costs one job, and the rest go on so that one run reports all failures.
            try {
                // Runs without the lock, since old and the job list are only read while the
                // workers are active.
                if (!upToDate(job, old, options.output, content)) {
                    const std::string bytes = job.make();
                    writeFileIfChanged(options.output / job.output, bytes);
                    content = hashOf(bytes);
                    made = true;
                }
            } catch (const std::exception& error) {
                std::lock_guard lock(mutex);
                errors.push_back(job.source + ": " + job.output + ": " + error.what());
                continue;
            }
            std::lock_guard lock(mutex);
            manifest[job.output] = {job.input, content};
            (made ? tallies[job.group].made : tallies[job.group].kept)++;
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of one.
    const unsigned threads = std::max(1u, options.threads ? options.threads : std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: four threads mean three in the pool.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    if (!errors.empty()) {
        // Threads finish in varying order; sorting gives the same report each time.
        std::sort(errors.begin(), errors.end());
        reportErrors(errors);
        return 1;
    }

    // Files that an earlier pack had but no recipe makes any more.
    int removed = 0;
    for (const auto& [name, entry] : old) {
        // fs::remove returns false for a file that is already gone, so removed counts real
        // deletions.
        if (!manifest.count(name) && fs::remove(options.output / name, ignored))
            ++removed;
    }

    for (AssetGroup group : kAllGroups) {
        // Indexing creates a zero tally for a group without jobs, which is then printed as 0.
        const Tally& t = tallies[group];
        std::printf("assetgen: %-8s %3d (%d made, %d unchanged)\n", groupName(group), t.made + t.kept, t.made, t.kept);
    }
    if (!options.contactSheet.empty()) {
        std::vector<std::string> pictures;
        for (const auto& job : recipes.jobs) {
            if (job.group == AssetGroup::Pictures && job.onContactSheet)
                pictures.push_back(job.output);
        }
        writeContactSheet(options.output, pictures, recipes.fontFiles, options.contactSheet);
        std::printf("assetgen: contact sheet %s\n", options.contactSheet.c_str());
    }
    // Comes after the clean-up and the contact sheet, so an exception in either leaves the pack
    // marked as incomplete.
    writeFileIfChanged(manifestFile, manifestText(manifest));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string cleaned = removed ? ", " + std::to_string(removed) + " old files removed" : "";
    std::printf("assetgen: pack ready: %zu files in %s%s (%.2f s)\n", manifest.size(), options.output.c_str(),
                cleaned.c_str(), seconds);
    return 0;
}

}  // namespace assetgen
