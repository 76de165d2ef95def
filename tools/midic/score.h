#pragma once

#include <string>
#include <vector>

// A tune as written in data/music/*.tune (the notation is described in
// data/music/README.md), compiled into timed notes per voice.

// Time is counted in ticks of a 96th of a quarter note: every note length of
// the notation, dotted and triplet ones too, is a whole number of ticks.
constexpr int kTicksPerQuarter = 96;

struct Note {
    long start;   // ticks from the start of the tune
    long length;  // ticks the note sounds
    int key;      // MIDI key number 0..127 (the drum for a drums voice)
    int velocity;
};

struct Voice {
    std::string name;
    bool drums = false;
    int program = 1;  // General MIDI instrument number, 1..128
    int volume = 100;
    int pan = 64;
    int gate = 90;  // percent of its written length a note sounds
    int velocity = 90;
    int channel = 0;  // 0..15; drums on 9
    std::vector<Note> notes;
};

struct Score {
    std::string title;
    int tempo = 120;  // quarter notes per minute
    int beatsPerBar = 4;
    int beatUnit = 4;
    long length = 0;  // ticks
    std::vector<Voice> voices;

    double Seconds() const { return double(length) / kTicksPerQuarter * 60.0 / tempo; }
};

// Compiles the text of a tune; false with a message naming the line on error.
bool ParseScore(const std::string& text, Score& score, std::string& error);
