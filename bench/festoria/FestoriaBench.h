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

class Bench {
public:
    Bench();
    ~Bench();
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Times body() (warm-up first, then enough runs for a stable median) and prints one line
    // "NAME median_ms=M p99_ms=P".
    void measure(const std::string& name, const std::function<void()>& body);
    // Prints the same line for times taken elsewhere (another process, say), in milliseconds.
    void report(const std::string& name, std::vector<double> milliseconds);
    // A headless stage at 1080 x 1920 with the game's search paths on the built asset pack,
    // made on first use; each benchmark gets a fresh one.
    stage::testkit::HeadlessStage& stage();

private:
    std::unique_ptr<stage::testkit::HeadlessStage> _stage;
};

struct Registration {
    Registration(const char* name, void (*run)(Bench&));
};

}  // namespace festoria_bench

// Defines and registers `static void NAME(festoria_bench::Bench& bench)`, run as "NAME".
#define FESTORIA_BENCH(NAME)                                                            \
    static void NAME(festoria_bench::Bench& bench);                                     \
    static const festoria_bench::Registration NAME##_registration{#NAME, &NAME};        \
    static void NAME(festoria_bench::Bench& bench)
