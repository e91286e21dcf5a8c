#pragma once
// The game's benchmarks: each file bench/festoria/<Name>Bench.cpp defines one or more with
//
//     FESTORIA_BENCH(my_scene)
//     {
//         ... set up on bench.stage() ...
//         bench.measure("my_scene", [&] { bench.stage().step(); });
//     }
//
// and `festoria-bench [NAME...]` runs them by the name given to FESTORIA_BENCH.

#include "testkit/HeadlessStage.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace festoria_bench {

class ScratchFolder;

class Bench {
public:
    // `wholeFrames`: frame() draws the screen whole, as when everything on it changes;
    // otherwise only what changed is drawn again, as in the game.
    explicit Bench(bool wholeFrames = false);
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Times body() (warm-up first, then enough runs for a stable median) and prints one line
    // "NAME median_ms=M p99_ms=P".
    void measure(const std::string& name, const std::function<void()>& body);
    // Prints the same line for times gathered by the benchmark itself (frames of a scene that
    // must be restarted between runs, times another process reports), in milliseconds.
    void report(const std::string& name, std::vector<double> milliseconds);
    // How long one call of body() takes, in milliseconds.
    static double time(const std::function<void()>& body);
    // A headless stage at 1080 x 1920 with the game's search paths on the built asset pack and
    // the game's widened design. Each benchmark gets a fresh one, ready before its body runs,
    // with an empty writable folder of its own (a first launch).
    stage::testkit::HeadlessStage& stage();
    // One frame of the stage, drawn whole when the benchmark run asks for whole frames.
    void frame();

private:
    std::unique_ptr<ScratchFolder> _writable;
    std::unique_ptr<stage::testkit::HeadlessStage> _stage;
    bool _wholeFrames = false;
};

struct Registration {
    Registration(const char* name, void (*run)(Bench&));
};

}  // namespace festoria_bench

// Defines and registers the body of the benchmark run as "NAME". The function has a name of its
// own, so a benchmark may be named after the scene class it measures.
#define FESTORIA_BENCH(NAME)                                                                     \
    static void NAME##_benchmark(festoria_bench::Bench& bench);                                  \
    static const festoria_bench::Registration NAME##_registration{#NAME, &NAME##_benchmark};     \
    static void NAME##_benchmark(festoria_bench::Bench& bench)
