/*
 * Gives a test its own temporary folder and runs script text against an engine host, collecting
 * the exit code and the printed output. The run overload that takes a scene maker builds a host
 * around it, passes it to the overload that takes a host, then copies the service answers before
 * that host is destroyed. The destructor deletes the folder, so files must be examined within the
 * test.
 */
#include "ScriptTestSupport.h"

#include "app/View.h"
#include "io/Image.h"
#include "testkit/HeadlessStage.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace festoria::script::testing {

ScriptTest::ScriptTest()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "festoria-script-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string holds the real path afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a test folder");
    _folder = pattern;
    // The shots folder is not made here; saving a shot has to create it.
    std::filesystem::create_directories(dataFolder());
    std::filesystem::create_directories(assetFolder());
}

ScriptTest::~ScriptTest() { std::filesystem::remove_all(_folder); }

ScriptOptions ScriptTest::options() const
{
    ScriptOptions options;
    options.frame = {kWidth, kHeight};
    options.dataDir = dataFolder().string();
    options.shotsDir = shotsFolder().string();
    return options;
}

EngineHost::Starter ScriptTest::showing(const std::function<stage::Scene*()>& makeScene)
{
    // The maker is captured by value because the starter is called after this function has
    // returned. The design size is set first, so layers are built at their final size.
    return [makeScene](stage::testkit::HeadlessStage& stage) {
        stage.view().setDesignResolutionSize(kWidth, kHeight, stage::ResolutionPolicy::NO_BORDER);
        stage.run(makeScene());
        return true;
    };
}

ScriptResult ScriptTest::run(const std::string& script, const std::function<stage::Scene*()>& makeScene)
{
    EngineHost host(showing(makeScene));
    ScriptResult result = run(script, host);
    _serviceAnswers = host.serviceAnswers();
    return result;
}

ScriptResult ScriptTest::run(const std::string& script, ScriptHost& host)
{
    std::ostringstream out;
    ScriptResult result;
    result.exitCode = runScriptText(script, "test.fest", options(), host, out);
    result.output = out.str();
    return result;
}

void writePng(const std::filesystem::path& path, int width, int height)
{
    // Four bytes a pixel, all with the same value; widening first keeps the product out of int
    // arithmetic.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
    if (!stage::Image(width, height, std::move(rgba)).savePng(path.string()))
        throw std::runtime_error("cannot write " + path.string());
}

void writeWav(const std::filesystem::path& path, double seconds)
{
    constexpr uint32_t kRate = 8000;
    // One byte is one sample, so this is also the data size: 0.5 seconds give 4000 samples.
    const auto samples = static_cast<uint32_t>(seconds * kRate);
    std::ofstream file(path, std::ios::binary);
    const auto le32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) file.put(static_cast<char>(v >> (8 * i))); };
    const auto le16 = [&](uint16_t v) { file.put(static_cast<char>(v)); file.put(static_cast<char>(v >> 8)); };
    file << "RIFF";
    // The size counts what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data header, then the samples. For 4000 samples that is 4036.
    le32(36 + samples);
    file << "WAVEfmt ";
    le32(16);
    le16(1);       // PCM
    le16(1);       // mono
    le32(kRate);
    le32(kRate);   // bytes a second
    le16(1);       // bytes a frame
    le16(8);       // bits a sample
    file << "data";
    le32(samples);
    // Eight-bit PCM is unsigned, so silence is the midpoint 128 and not 0.
    for (uint32_t i = 0; i < samples; ++i)
        file.put(static_cast<char>(128));
}

}  // namespace festoria::script::testing
