#pragma once
// Layouts are designed for a 1280 x 720 landscape screen and scaled uniformly to fit.

inline constexpr float kDesignWidth = 1280.0f;
inline constexpr float kDesignHeight = 720.0f;

/// The UI scale for a window of w x h points: the smaller of w/1280 and h/720.
inline float ComputeMainScale(float w, float h) {
    float sx = w / kDesignWidth;
    float sy = h / kDesignHeight;
    return sx < sy ? sx : sy;
}
