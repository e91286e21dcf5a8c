#pragma once
// The names of the events that touch components dispatch; each is spelled as its own name.

inline constexpr const char* ComponentTouchBegan = "ComponentTouchBegan";
inline constexpr const char* ComponentTouchMove = "ComponentTouchMove";
// The finger has rested on the piece for a moment after a small move.
inline constexpr const char* ComponentTouchMoveStand = "ComponentTouchMoveStand";
// Every move of a piece kept inside its targets, whether it moved or not.
inline constexpr const char* ComponentTouchMoveALL = "ComponentTouchMoveALL";
// Every move of a piece that tracks the target under it.
inline constexpr const char* ComponentTouchMoveInRect = "ComponentTouchMoveInRect";
inline constexpr const char* ComponentTouchEnd = "ComponentTouchEnd";
inline constexpr const char* ComponentTouchCancle = "ComponentTouchCancle";
