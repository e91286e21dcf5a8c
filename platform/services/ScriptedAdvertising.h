#pragma once
// The advertising service as a script says it behaves (`services ads ...`), on the frame clock:
//   none    no advertisement is ever available: every request is refused, nothing follows;
//   fail    every request is refused and loading fails, reported in the next frame;
//   show S  an advertisement is always ready: it appears at once (with a card on the running
//           scene) and closes S seconds later;
//   late S  a request is refused, and the advertisement becomes available S seconds later
//           (reported as loaded); the next request shows it for kLateShowSeconds. Each one
//           shown is used up, so the request after it is late again.
// Loaded, failed, appeared and closed go to the game's advertising delegate with the kind asked
// for. A new answer applies to the requests after it; an advertisement on screen keeps its time.

#include "script/ServiceChoice.h"
#include "services/LaterEvents.h"

#include <optional>

namespace festoria::services {

class ScriptedAdvertising {
public:
    static constexpr double kLateShowSeconds = 3;

    explicit ScriptedAdvertising(script::AdsAnswer answer) { this->answer(answer); }

    void answer(script::AdsAnswer answer);

    bool isShowing() const { return _showingKind.has_value(); }
    bool isInterstitialReady() const;
    // True when the advertisement of `kind` is on screen (already, or now).
    bool show(int kind);

private:
    void startShowing(int kind, double seconds);
    void close();
    // Starts loading for a late answer, unless it is on its way.
    void loadLate(int kind);

    script::AdsAnswer _answer;
    std::optional<int> _showingKind;
    bool _loading = false;
    bool _loaded = false;
    // Loads and failures of an earlier answer are dropped when it changes.
    unsigned _answerCount = 0;
    LaterEvents _later;
};

}  // namespace festoria::services
