#pragma once

#include "toolkit/skin/skin.h"

// The skin's defaults, each written once: what the built-in skin holds
// (Reset) and what a description file that lacks a key gives.

// The ten named colours: their [COLORS] keys, the built-in values (equal to
// the description file's defaults) and the fields they set, in the order the
// description file is read.

struct ColorKey {
    const char* key;
    const char* defaultValue;
    int Skin::*field;
};

constexpr int kColorCount = 10;
extern const ColorKey kColorKeys[kColorCount];

// How a metric's value in the description file becomes the stored one: as
// it is, or milliseconds turned into GUI clock ticks (an animation length or
// the menu delay).
enum class MetricUnit { Number, AnimationMs, MenuDelayMs };

// The integer metrics: their keys, the description file's default, the
// built-in value (stored as it is: lengths and the delay already in ticks,
// for the default GUI clock) and the field they set.
struct MetricKey {
    const char* section;
    const char* key;
    int fileDefault;
    MetricUnit unit;
    int builtin;
    int Skin::*field;
};

constexpr int kMetricCount = 28;
extern const MetricKey kMetricKeys[kMetricCount];

// The [Skin] focus value that stops the focus following the mouse.
constexpr int kFocusStaysPut = 1;
// A tile size the drawing works out itself.
constexpr int kAutomaticThickness = -1;
