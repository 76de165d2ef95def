/*
 * Turns tune text into a Score in two stages. Parser reads the text line by line, strips comments,
 * and hands header words (title, tempo, meter, voice) to their handlers. Between "section" and
 * "end", each line is a voice line whose tokens become Notes timed from the section's start, and a
 * finished section is stored by name. A "play" line then appends copies of stored sections to each
 * voice, shifted by the running score length and optionally transposed. Names are looked up as
 * each line is read, so voices must be declared before a section uses them, and sections must be
 * written before a play line names them.
 */
#include "score.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace {

constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 300;
// Also the upper bound for velocities, volume and pan, which share MIDI's 0..127 data range.
constexpr int kMaxKey = 127;
// Every drums voice shares this channel, and melodic voices skip over it.
constexpr int kDrumChannel = 9;
constexpr int kChannels = 16;
// Added to the current velocity for a '>' note, capped at kMaxKey.
constexpr int kAccent = 20;
// Cap on the "*N" count of both section lines and play items.
constexpr int kMaxRepeat = 64;
constexpr int kMaxTranspose = 24;

// Drum names of a drums voice and the General MIDI percussion keys they play.
struct Drum {
    char name;
    int key;
};
// ParseDrum takes the first entry whose letter matches, so each letter has to appear only once.
constexpr Drum kDrums[] = {
    {'k', 36},  // bass drum
    {'x', 37},  // side stick
    {'s', 38},  // snare
    {'a', 39},  // hand clap
    {'h', 42},  // closed hi-hat
    {'l', 45},  // low tom
    {'p', 44},  // pedal hi-hat
    {'o', 46},  // open hi-hat
    {'m', 47},  // middle tom
    {'c', 49},  // crash cymbal
    {'t', 50},  // high tom
    {'y', 51},  // ride cymbal
    {'b', 53},  // ride bell
    {'n', 54},  // tambourine
    {'w', 56},  // cowbell
    {'z', 70},  // shaker (maracas)
};

// Semitones of the note letters above C.
int LetterSemitone(char letter)
{
    // Only lowercase letters are recognised; anything else gives -1, which ParsePitch takes as
    // "not a pitch".
    switch (letter) {
    case 'c': return 0;
    case 'd': return 2;
    case 'e': return 4;
    case 'f': return 5;
    case 'g': return 7;
    case 'a': return 9;
    case 'b': return 11;
    default: return -1;
    }
}

// Ticks of a length letter: whole, half, quarter, eighth, sixteenth.
long LengthTicks(char letter)
{
    // With 96 ticks to the quarter: w=384, h=192, q=96, e=48, s=24. A zero return marks an unknown
    // letter.
    switch (letter) {
    case 'w': return 4L * kTicksPerQuarter;
    case 'h': return 2L * kTicksPerQuarter;
    case 'q': return kTicksPerQuarter;
    case 'e': return kTicksPerQuarter / 2;
    case 's': return kTicksPerQuarter / 4;
    default: return 0;
    }
}

// Accepts an optional sign followed by digits, six characters at most, so std::stoi cannot
// overflow. The value is stored before the range check, so callers must rely only on the return.
bool ParseInt(const std::string& text, int low, int high, int& value)
{
    if (text.empty() || text.size() > 6) return false;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t j = i; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return false;
    value = std::stoi(text);
    return value >= low && value <= high;
}

// A length: a letter, then an optional dot (half as long again) and an
// optional 3 (a triplet: two thirds). Consumes the whole rest of the text.
bool ParseLength(const std::string& text, long& ticks)
{
    // The dot must come before the 3. Examples: "q." is 96+48=144, "e3" is 48*2/3=32, "q.3" is
    // 144*2/3=96. Trailing characters make the call fail.
    if (text.empty()) return false;
    ticks = LengthTicks(text[0]);
    if (!ticks) return false;
    size_t i = 1;
    if (i < text.size() && text[i] == '.') {
        ticks += ticks / 2;
        ++i;
    }
    if (i < text.size() && text[i] == '3') {
        ticks = ticks * 2 / 3;
        ++i;
    }
    return i == text.size();
}

// A pitch at the front of text ("c4", "f#3", "bb2"); the rest is left in rest.
bool ParsePitch(const std::string& text, int& key, std::string& rest)
{
    // Key is 12*(octave+1)+semitone+accidental. Example: "f#3" gives 12*4+5+1=54, "c4" gives 60,
    // "bb2" gives 36+11-1=46. The octave is a single digit, and "g#9" (128) is refused by the
    // range check.
    if (text.empty()) return false;
    const int semitone = LetterSemitone(text[0]);
    if (semitone < 0) return false;
    size_t i = 1;
    int accidental = 0;
    // A 'b' right after the letter is a flat, not the note B.
    if (i < text.size() && (text[i] == '#' || text[i] == 'b')) accidental = text[i++] == '#' ? 1 : -1;
    if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    const int octave = text[i++] - '0';
    key = 12 * (octave + 1) + semitone + accidental;
    rest = text.substr(i);
    return key >= 0 && key <= kMaxKey;
}

// Reads a one-letter drum name and leaves whatever follows in rest.
bool ParseDrum(const std::string& text, int& key, std::string& rest)
{
    if (text.empty()) return false;
    for (const Drum& drum : kDrums) {
        if (drum.name != text[0]) continue;
        key = drum.key;
        rest = text.substr(1);
        return true;
    }
    return false;
}

// A comment starts with a '#' at the start of a word; a '#' inside a word is
// a sharp.
size_t CommentStart(const std::string& line)
{
    // Returns line.size() when there is no comment, so the erase in Run removes nothing. For
    // example, "c#4" keeps its sharp, while "c4q #x" is cut before the '#'.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return i;
    return line.size();
}

// A section: notes per voice, in ticks from the section's start.
struct Section {
    // Set at "end" to the longest voice's length, which every voice in the section must then
    // equal.
    long length = 0;
    std::map<int, std::vector<Note>> notes;  // by voice index
    // Ticks written so far by each voice. This is also the cursor where that voice's next token
    // starts, because Tokens binds it by reference.
    std::map<int, long> voiceLength;
};

// Holds the state that carries across lines. One Parser is used per ParseScore call.
class Parser {
public:
    explicit Parser(Score& score) : score_(score) {}

    // Errors found inside a line come back as "line N: message", while errors found at the end of
    // the text carry no line number.
    bool Run(const std::string& text, std::string& error)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            ++lineNumber_;
            line.erase(CommentStart(line));
            if (!Line(line)) {
                error = "line " + std::to_string(lineNumber_) + ": " + message_;
                return false;
            }
        }
        if (inSection_) return Fail(error, "section \"" + sectionName_ + "\" has no \"end\"");
        if (score_.length == 0) return Fail(error, "nothing to play: no \"play\" line");
        return true;
    }

private:
    bool Fail(std::string& error, const std::string& message)
    {
        error = message;
        return false;
    }
    bool Error(const std::string& message)
    {
        message_ = message;
        return false;
    }

    // Blank and comment-only lines have no first word and are skipped. Inside a section, any line
    // other than "end" is treated as a voice line, so header words there fail for lack of a colon.
    bool Line(const std::string& line)
    {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) return true;
        if (inSection_) return first == "end" ? EndSection() : SectionLine(line);
        if (first == "title") return Title(line);
        if (first == "tempo") return Tempo(words);
        if (first == "meter") return Meter(words);
        if (first == "voice") return VoiceLine(words);
        if (first == "section") return BeginSection(words);
        if (first == "play") return Play(words);
        return Error("unknown word \"" + first + "\"");
    }

    bool Title(const std::string& line)
    {
        // Reads the raw line after the word rather than using the stream, so the title keeps its
        // inner spaces. Trailing spaces left by comment removal are trimmed below.
        const size_t start = line.find_first_not_of(" \t", line.find("title") + 5);
        score_.title = start == std::string::npos ? "" : line.substr(start);
        while (!score_.title.empty() && std::isspace(static_cast<unsigned char>(score_.title.back())))
            score_.title.pop_back();
        return true;
    }

    // Only the first word after "tempo" is read; any further words on the line are ignored.
    bool Tempo(std::istringstream& words)
    {
        std::string value;
        if (!(words >> value) || !ParseInt(value, kMinTempo, kMaxTempo, score_.tempo))
            return Error("tempo must be " + std::to_string(kMinTempo) + " to " + std::to_string(kMaxTempo));
        return true;
    }

    bool Meter(std::istringstream& words)
    {
        std::string value;
        const size_t slash = (words >> value) ? value.find('/') : std::string::npos;
        // Example: "6/8" gives 6 beats of unit 8. The bit test accepts only powers of two, so with
        // the 1..16 range the unit is 1, 2, 4, 8 or 16.
        if (slash == std::string::npos || !ParseInt(value.substr(0, slash), 1, 16, score_.beatsPerBar) ||
            !ParseInt(value.substr(slash + 1), 1, 16, score_.beatUnit) ||
            (score_.beatUnit & (score_.beatUnit - 1)) != 0)
            return Error("meter must look like 4/4 or 6/8");
        return true;
    }

    // Example: 4/4 gives 4*4*96/4=384 ticks, and 6/8 gives 6*384/8=288.
    long BarTicks() const { return long(score_.beatsPerBar) * 4 * kTicksPerQuarter / score_.beatUnit; }

    // Options may come in any order. Each is a name followed by a value, except "drums". Program,
    // gate and velocity start at 1, while volume and pan start at 0.
    bool VoiceLine(std::istringstream& words)
    {
        Voice voice;
        if (!(words >> voice.name)) return Error("a voice needs a name");
        if (FindVoice(voice.name) >= 0) return Error("voice \"" + voice.name + "\" is declared twice");
        std::string option;
        while (words >> option) {
            if (option == "drums") {
                voice.drums = true;
                continue;
            }
            std::string value;
            int* field = option == "program"    ? &voice.program
                         : option == "volume"   ? &voice.volume
                         : option == "pan"      ? &voice.pan
                         : option == "gate"     ? &voice.gate
                         : option == "velocity" ? &voice.velocity
                                                : nullptr;
            if (!field) return Error("unknown voice option \"" + option + "\"");
            const int low = field == &voice.program || field == &voice.gate || field == &voice.velocity ? 1 : 0;
            const int high = field == &voice.program ? 128 : field == &voice.gate ? 100 : kMaxKey;
            if (!(words >> value) || !ParseInt(value, low, high, *field))
                return Error(option + " must be " + std::to_string(low) + " to " + std::to_string(high));
        }
        if (voice.drums) {
            voice.channel = kDrumChannel;
        } else {
            // Melodic voices take channels in declaration order, with 9 skipped: 0..8, then
            // 10..15, so at most 15 fit. Drums voices do not use up a channel.
            voice.channel = nextChannel_ == kDrumChannel ? ++nextChannel_ : nextChannel_;
            if (voice.channel >= kChannels) return Error("too many voices for the sixteen MIDI channels");
            ++nextChannel_;
        }
        score_.voices.push_back(voice);
        return true;
    }

    int FindVoice(const std::string& name) const
    {
        for (size_t i = 0; i < score_.voices.size(); ++i)
            if (score_.voices[i].name == name) return int(i);
        return -1;
    }

    // Clears the per-section velocity and tie state, so each section starts at every voice's
    // declared velocity and a tie cannot reach into an earlier section. A repeated section name is
    // refused.
    bool BeginSection(std::istringstream& words)
    {
        if (!(words >> sectionName_)) return Error("a section needs a name");
        if (sections_.count(sectionName_)) return Error("section \"" + sectionName_ + "\" is written twice");
        section_ = Section{};
        velocity_.clear();
        lastChordStart_.clear();
        inSection_ = true;
        return true;
    }

    // Voices that wrote nothing in the section are absent from voiceLength and stay silent for its
    // span.
    bool EndSection()
    {
        inSection_ = false;
        long length = 0;
        for (const auto& entry : section_.voiceLength) length = std::max(length, entry.second);
        for (const auto& entry : section_.voiceLength)
            if (entry.second != length)
                return Error("in section \"" + sectionName_ + "\" voice \"" + score_.voices[entry.first].name +
                             "\" is shorter than the others");
        // A section whose only voice lines hold no tokens also ends up here, since their lengths
        // are 0.
        if (length == 0) return Error("section \"" + sectionName_ + "\" is empty");
        section_.length = length;
        sections_[sectionName_] = section_;
        return true;
    }

    // "name: tokens" or "name*N: tokens" (the tokens N times over).
    bool SectionLine(const std::string& line)
    {
        // Example: "bass*2: c2q r h q |" parses the tokens once and runs them twice. A voice may
        // have several lines in one section, and each line continues where the last one stopped.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) return Error("expected \"voice: notes\" or \"end\"");
        std::istringstream head(line.substr(0, colon));
        std::string name, extra;
        head >> name;
        // The part before the colon must be a single word, so "bass drum: ..." is refused.
        if (head >> extra) return Error("expected \"voice: notes\"");
        int times = 1;
        const size_t star = name.find('*');
        if (star != std::string::npos) {
            if (!ParseInt(name.substr(star + 1), 1, kMaxRepeat, times)) return Error("bad repeat count");
            name.erase(star);
        }
        const int voice = FindVoice(name);
        if (voice < 0) return Error("unknown voice \"" + name + "\"");
        std::vector<std::string> tokens;
        std::istringstream words(line.substr(colon + 1));
        for (std::string token; words >> token;) tokens.push_back(token);
        for (int t = 0; t < times; ++t)
            if (!Tokens(voice, tokens)) return false;
        return true;
    }

    // Advances the voice's cursor token by token. A '|' checks that the bar since the previous '|'
    // (or the start of this pass) holds exactly BarTicks. Every pass must also end on a bar
    // boundary, whether or not it has a trailing '|'.
    bool Tokens(int voiceIndex, const std::vector<std::string>& tokens)
    {
        const Voice& voice = score_.voices[size_t(voiceIndex)];
        long& at = section_.voiceLength[voiceIndex];
        std::vector<Note>& notes = section_.notes[voiceIndex];
        // The velocity is set on the voice's first use within a section. Later "vN" tokens then
        // persist through the rest of that section, across lines and repeats.
        if (!velocity_.count(voiceIndex)) velocity_[voiceIndex] = voice.velocity;
        long barStart = at;
        for (const std::string& token : tokens) {
            if (token == "|") {
                if (at - barStart != BarTicks()) return Error("a bar of voice \"" + voice.name + "\" does not add up");
                barStart = at;
                continue;
            }
            if (token[0] == 'v' && token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1]))) {
                if (!ParseInt(token.substr(1), 1, kMaxKey, velocity_[voiceIndex])) return Error("bad velocity");
                continue;
            }
            long length;
            // Example: after "c4+e4q", the token "-h" adds 192 ticks to both notes of that chord.
            // After a rest, the start index equals notes.size(), so nothing is lengthened and the
            // silence simply grows.
            if (token[0] == '-') {
                if (!ParseLength(token.substr(1), length)) return Error("bad tie \"" + token + "\"");
                if (!lastChordStart_.count(voiceIndex)) return Error("a tie needs a note or rest before it");
                for (size_t i = lastChordStart_[voiceIndex]; i < notes.size(); ++i) notes[i].length += length;
                at += length;
                continue;
            }
            if (token[0] == 'r') {
                if (!ParseLength(token.substr(1), length)) return Error("bad rest \"" + token + "\"");
                // Marks an empty chord, so a following tie extends the rest and no note.
                lastChordStart_[voiceIndex] = notes.size();
                at += length;
                continue;
            }
            if (!Chord(voiceIndex, token, at, notes, length)) return false;
            at += length;
        }
        // The last bar may be left without a closing '|' as long as it is complete.
        if (at != barStart && at - barStart != BarTicks())
            return Error("the last bar of voice \"" + voice.name + "\" does not add up");
        return true;
    }

    // "c4+e4+g4h", ">k+hq": notes sounding together, the length after the
    // last one, an accent mark in front.
    bool Chord(int voiceIndex, const std::string& token, long at, std::vector<Note>& notes, long& length)
    {
        const Voice& voice = score_.voices[size_t(voiceIndex)];
        const bool accent = token[0] == '>';
        std::string rest = accent ? token.substr(1) : token;
        int velocity = std::min(kMaxKey, velocity_[voiceIndex] + (accent ? kAccent : 0));
        if (voice.drums) velocity = std::max(1, velocity * voice.volume / kMaxKey);
        std::vector<int> keys;
        // Each '+' continues the chord, and only the last note carries the length. For
        // "c4+e4+g4h", successive rests are "+e4+g4h", "+g4h" and "h". "c4q+e4" fails because
        // "q+e4" is not a length.
        for (;;) {
            int key;
            std::string after;
            const bool ok = voice.drums ? ParseDrum(rest, key, after) : ParsePitch(rest, key, after);
            if (!ok) return Error("bad note \"" + token + "\"");
            keys.push_back(key);
            if (after.empty() || after[0] != '+') {
                if (!ParseLength(after, length)) return Error("bad length in \"" + token + "\"");
                break;
            }
            rest = after.substr(1);
        }
        // Records the index of the chord's first note, so a following tie lengthens all the notes
        // pushed below.
        lastChordStart_[voiceIndex] = notes.size();
        for (int key : keys) notes.push_back(Note{at, length, key, velocity});
        return true;
    }

    // "play intro verse*2 verse+2 ...": sections in order, repeated, and
    // moved up or down by semitones (drums stay).
    bool Play(std::istringstream& words)
    {
        for (std::string item; words >> item;) {
            int times = 1, transpose = 0;
            const size_t sign = item.find_first_of("+-");
            if (sign != std::string::npos) {
                if (!ParseInt(item.substr(sign), -kMaxTranspose, kMaxTranspose, transpose))
                    return Error("bad transposition in \"" + item + "\"");
                item.erase(sign);
            }
            const size_t star = item.find('*');
            if (star != std::string::npos) {
                if (!ParseInt(item.substr(star + 1), 1, kMaxRepeat, times)) return Error("bad repeat count");
                item.erase(star);
            }
            const auto found = sections_.find(item);
            if (found == sections_.end()) return Error("unknown section \"" + item + "\"");
            for (int t = 0; t < times; ++t)
                if (!Append(found->second, transpose)) return false;
        }
        return true;
    }

    // Copies the section's notes, shifting them to start at the current end of the score. Melodic
    // voices are transposed and drums are not. The score length then grows by the section length,
    // so the next append follows on directly.
    bool Append(const Section& section, int transpose)
    {
        for (const auto& entry : section.notes) {
            Voice& voice = score_.voices[size_t(entry.first)];
            for (Note note : entry.second) {
                note.start += score_.length;
                if (!voice.drums) note.key += transpose;
                // The check runs for drum notes too, though drum keys are left unchanged.
                if (note.key < 0 || note.key > kMaxKey) return Error("a transposed note leaves the MIDI range");
                voice.notes.push_back(note);
            }
        }
        score_.length += section.length;
        return true;
    }

    Score& score_;
    int lineNumber_ = 0;
    std::string message_;
    // Next free melodic channel, advanced in VoiceLine.
    int nextChannel_ = 0;
    bool inSection_ = false;
    std::string sectionName_;
    Section section_;
    // Sections that reached a successful "end", keyed by name. Play looks names up here.
    std::map<std::string, Section> sections_;
    std::map<int, int> velocity_;           // the current velocity of each voice in a section
    std::map<int, size_t> lastChordStart_;  // where each voice's last chord begins, for ties
};

}  // namespace

// Resets the score first, so defaults such as tempo 120 and 4/4 apply and nothing from a previous
// call remains. If parsing fails, score holds whatever was built before the error.
bool ParseScore(const std::string& text, Score& score, std::string& error)
{
    score = Score{};
    return Parser(score).Run(text, error);
}
