#pragma once
// Whether several fingers at once reach the game (the decoration scenes switch it on for the
// pinch-and-turn gestures, and off again when they leave).

class EventMotionCotrol {
public:
    static void setMultTouch(bool enabled);
};
