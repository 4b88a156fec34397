#include "Scenario.h"

#include "SimDevice.h"

#include "engine/SessionRecorder.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>

namespace sim {

std::string ScenarioError::Describe() const {
    if (line <= 0) {
        return file + ": " + message;
    }
    return file + ":" + std::to_string(line) + ": " + message;
}

namespace {

// A malformed line: thrown inside the parser only, caught per line and turned into a ScenarioError.
struct LineError {
    std::string message;
};

// Never returns, so callers can go on after a check as if the value were good.
[[noreturn]] void Fail(std::string message) {
    throw LineError{std::move(message)};
}

std::string Quote(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

struct Token {
    std::string value; // unquoted and unescaped
    // Offsets into the line, with `end` one past the last character and the quotes included. In `a
    // "b c"` the second token runs from 2 to 7 while its value is the three characters between the
    // quotes.
    std::size_t begin = 0;
    std::size_t end = 0;
    bool quoted = false;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Splits a line into tokens separated by blanks. A token that starts with a double quote runs to
// the closing quote (\" and \\ inside); a `#` that starts a token starts a comment.
std::vector<Token> Tokenize(std::string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && IsSpace(line[i])) {
            ++i;
        }
        // The `#` is tested only where a token would start, so `a#b` stays one token while `tap 1
        // 2 # note` gives three.
        if (i >= line.size() || line[i] == '#') {
            return tokens;
        }
        Token token;
        token.begin = i;
        if (line[i] == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The character after the backslash replaces it and goes straight into the value,
                // past the closing-quote test above, so an escaped quote does not end the text.
                if (c == '\\') {
                    if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                        Fail("only \\\" and \\\\ may follow a backslash inside quotes");
                    }
                    c = line[i++];
                }
                token.value += c;
            }
            if (!closed) {
                Fail("the quoted text has no closing quote");
            }
            // Rejects `"a"b`, which would otherwise split into two tokens with no blank between
            // them.
            if (i < line.size() && !IsSpace(line[i])) {
                Fail("a quoted text must be followed by a blank or the end of the line");
            }
        } else {
            // A quote in the middle of a bare token is an ordinary character: `a"b` is kept as
            // written.
            while (i < line.size() && !IsSpace(line[i])) {
                token.value += line[i++];
            }
        }
        token.end = i;
        tokens.push_back(std::move(token));
    }
}

// The whole token must be used up: `12x` stops at the x and fails. A minus sign is read, but
// from_chars takes no leading plus, so `+5` is refused. 2147483648 gets the message about size
// instead.
int ParseInt(const Token& token, std::string_view what) {
    int value = 0;
    const char* first = token.value.data();
    const char* last = first + token.value.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        Fail(std::string(what) + " " + Quote(token.value) + " does not fit a 32-bit integer");
    }
    if (ec != std::errc() || end != last) {
        Fail(std::string(what) + " " + Quote(token.value) + " is not a whole number");
    }
    return value;
}

// The type sets the range: 1e39 is too large as a float but fine as a double. The general format
// takes both `0.5` and `1e3`.
template <class T> T ParseReal(const Token& token, std::string_view what) {
    T value = 0;
    const char* first = token.value.data();
    const char* last = first + token.value.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        Fail(std::string(what) + " " + Quote(token.value) + " is out of range");
    }
    // from_chars reads "inf" and "nan"; a scenario never means them.
    if (ec != std::errc() || end != last || !std::isfinite(value)) {
        Fail(std::string(what) + " " + Quote(token.value) + " is not a number");
    }
    return value;
}

float ParseFloat(const Token& token, std::string_view what) {
    return ParseReal<float>(token, what);
}

// A number of frames from 0 to kMaxFrames.
int ParseFrameCount(const Token& token, std::string_view what) {
    const int frames = ParseInt(token, what);
    if (frames < 0) {
        Fail(std::string(what) + " " + Quote(token.value) + " is negative");
    }
    if (frames > kMaxFrames) {
        Fail(std::string(what) + " " + Quote(token.value) + " is more than " + std::to_string(kMaxFrames));
    }
    return frames;
}

// What the lines so far have done: the order later lines are checked against.
struct ParseState {
    bool started = false;
    bool paused = false;
    bool quit = false;  // the app was closed (`quit`)
    bool ended = false; // `end` was read
    int commands = 0;   // commands read so far
    int version = 0;    // a recording's version; 0: a scenario written by hand
};

class LineParser {
public:
    LineParser(std::string_view line, std::vector<Token> tokens, ParseState& state)
        : line_(line), tokens_(std::move(tokens)), state_(state), started_(state.started),
          paused_(state.paused) {}

    Command Parse(int lineNumber) {
        Command c;
        c.line = lineNumber;
        const std::string& word = tokens_[0].value;
        if (state_.ended) {
            Fail("a command after end: nothing may follow the end of a recording");
        }
        if (ParseRecorded(c, word)) {
            return c;
        }
        if (word == "set") {
            ParseSet(c);
        } else if (word == "start") {
            ParseStart(c);
        } else if (word == "device") {
            Arity(3, "device NAME VALUE");
            c.op = Op::Device;
            c.subject = tokens_[1].value;
            c.written = tokens_[2].value;
            if (std::string problem = CheckDeviceSetting(c.subject, c.written); !problem.empty()) {
                Fail(problem);
            }
        } else if (word == "frames") {
            ParseFrames(c);
        } else if (word == "step") {
            NeedsScene("step");
            Arity(2, "step SECONDS");
            c.op = Op::Step;
            c.frameSeconds = FrameLength(tokens_[1]);
        } else if (word == "touch") {
            ParseTouch(c);
        } else if (word == "wait") {
            ParseWait(c);
        } else if (word == "tap") {
            NeedsScene("tap");
            Arity(3, "tap X Y");
            c.op = Op::Tap;
            c.from = Point(1);
        } else if (word == "swipe") {
            ParseSwipe(c);
        } else if (word == "key") {
            ParseKey(c);
        } else if (word == "press") {
            NeedsScene("press");
            Arity(2, "press PATH");
            c.op = Op::Press;
            c.subject = Path(1);
        } else if (word == "hold") {
            ParseHold(c);
        } else if (word == "pause" || word == "resume") {
            NeedsScene(word);
            Arity(1, word);
            const bool pause = word == "pause";
            if (pause == paused_) {
                Fail(pause ? "pause while the app is already in the background"
                           : "resume while the app is not in the background");
            }
            paused_ = pause;
            c.op = pause ? Op::Pause : Op::Resume;
        } else if (word == "background") {
            ParseBackground(c);
        } else if (word == "expect") {
            ParseExpect(c);
        } else if (word == "dump") {
            ParseDump(c);
        } else {
            Fail("unknown command " + Quote(word) +
                 " (the commands: set, start, device, frames, step, wait, tap, swipe, touch, key, press, "
                 "hold, pause, resume, background, expect, dump; in recordings also version, seed, "
                 "game, developer, restorepoint, window, down, move, up, hover, keydown, keyup, steps, "
                 "answer, "
                 "quit, "
                 "end)");
        }
        return c;
    }

private:
    void Arity(std::size_t count, std::string_view usage) const {
        if (tokens_.size() != count) {
            Fail(std::string(tokens_.size() < count ? "too few" : "too many") + " values: the form is " +
                 std::string(usage));
        }
    }
    // From `least` to `most` tokens, the command's word included.
    void SizeBetween(std::size_t least, std::size_t most, std::string_view usage) const {
        if (tokens_.size() < least || tokens_.size() > most) {
            Arity(tokens_.size() < least ? least : most, usage);
        }
    }
    // One of `words`, for `what`.
    std::string OneOf(std::size_t at, std::string_view what,
                      std::initializer_list<std::string_view> words) const {
        const std::string& word = tokens_[at].value;
        std::string list;
        for (std::string_view allowed : words) {
            if (word == allowed) {
                return word;
            }
            list += (list.empty() ? "" : ", ") + std::string(allowed);
        }
        Fail(std::string(what) + " takes " + list + ", not " + Quote(word));
    }
    // A whole number from 0 up.
    int Count(std::size_t at, std::string_view what) const {
        const int count = ParseInt(tokens_[at], what);
        if (count < 0) {
            Fail(std::string(what) + " " + Quote(tokens_[at].value) + " is negative");
        }
        return count;
    }
    // Tokens `from` up to `to` (not included) as the line has them.
    std::string Span(std::size_t from, std::size_t to) const {
        return std::string(line_.substr(tokens_[from].begin, tokens_[to - 1].end - tokens_[from].begin));
    }
    engine::Vector3 Point3(std::size_t at) const {
        return {ParseFloat(tokens_[at], "the x value"), ParseFloat(tokens_[at + 1], "the y value"),
                ParseFloat(tokens_[at + 2], "the z value")};
    }
    // A colour channel from 0 to 1.
    float Channel(std::size_t at, std::string_view name) const {
        const float value = ParseFloat(tokens_[at], "the " + std::string(name) + " channel");
        if (value < 0 || value > 1) {
            Fail("the " + std::string(name) + " channel " + Quote(tokens_[at].value) +
                 " is not between 0 and 1");
        }
        return value;
    }
    void AtLeast(std::size_t count, std::string_view usage) const {
        if (tokens_.size() < count) {
            Fail("too few values: the form is " + std::string(usage));
        }
    }
    void NeedsScene(std::string_view what) const {
        if (!started_) {
            Fail(std::string(what) + " before start: the scene is not running yet");
        }
        if (state_.quit) {
            Fail(std::string(what) + " after quit: the app is closed");
        }
    }
    void BeforeStart(std::string_view what) const {
        if (started_) {
            Fail(std::string(what) + " after start: it is given before the scene starts");
        }
    }

    // start [boot] [noframe]: the game's scene or the boot scene; with noframe, no first frame of
    // its own (a recording's frames follow, each as long as it was).
    void ParseStart(Command& c) {
        std::size_t at = 1;
        c.op = Op::Start;
        if (at < tokens_.size() && tokens_[at].value == "boot") {
            c.subject = "boot";
            ++at;
        }
        if (at < tokens_.size() && tokens_[at].value == "noframe") {
            c.active = true;
            ++at;
        }
        if (at != tokens_.size()) {
            Fail("the form is start [boot] [noframe]: boot plays the boot scene first, noframe plays no "
                 "frame of its own");
        }
        if (started_) {
            Fail("start is given twice: the scene is already running");
        }
        started_ = true;
    }
    engine::Vector2 Point(std::size_t at) const {
        return {ParseFloat(tokens_[at], "the x position"), ParseFloat(tokens_[at + 1], "the y position")};
    }
    std::string Path(std::size_t at) const {
        const std::string& path = tokens_[at].value;
        if (path.empty()) {
            Fail("the scene path is empty");
        }
        return path;
    }
    std::string Key(std::size_t at) const {
        const std::string& key = tokens_[at].value;
        if (key.empty()) {
            Fail("the key is empty");
        }
        return key;
    }
    // The text from token `at` to the end of the line: as written, or one quoted text unquoted.
    std::string Rest(std::size_t at) const {
        if (tokens_.size() == at + 1 && tokens_[at].quoted) {
            return tokens_[at].value;
        }
        for (std::size_t i = at; i < tokens_.size(); ++i) {
            if (tokens_[i].quoted) {
                Fail("quote the whole text or none of it");
            }
        }
        return std::string(line_.substr(tokens_[at].begin, tokens_.back().end - tokens_[at].begin));
    }

    // Keeps the value twice: parsed for use and as it was written. A key set once the scene has
    // started is refused.
    void ParseSet(Command& c) {
        Arity(4, "set int KEY VALUE or set float KEY VALUE");
        const std::string& kind = tokens_[1].value;
        if (kind != "int" && kind != "float") {
            Fail("set takes int or float, not " + Quote(kind));
        }
        if (started_) {
            Fail("set after start: keys are written into the store before the scene starts");
        }
        c.subject = Key(2);
        c.written = tokens_[3].value;
        if (kind == "int") {
            c.op = Op::SetInt;
            c.intValue = ParseInt(tokens_[3], "the value");
        } else {
            c.op = Op::SetFloat;
            c.floatValue = ParseFloat(tokens_[3], "the value");
        }
    }

    void ParseFrames(Command& c) {
        NeedsScene("frames");
        if (tokens_.size() != 2 && tokens_.size() != 3) {
            Arity(tokens_.size() < 2 ? 2 : 3, "frames N [SECONDS]");
        }
        c.op = Op::Frames;
        c.frames = ParseFrameCount(tokens_[1], "the frame count");
        if (tokens_.size() == 3) {
            c.frameSeconds = FrameLength(tokens_[2]);
        }
    }

    // A frame's length in seconds, from 0 to kMaxFrameSeconds.
    static float FrameLength(const Token& token) {
        const float seconds = ParseFloat(token, "the frame length");
        if (seconds < 0) {
            Fail("the frame length " + Quote(token.value) + " is negative");
        }
        if (seconds > kMaxFrameSeconds) {
            Fail("the frame length " + Quote(token.value) + " is more than 1 s");
        }
        return seconds;
    }

    // touch X Y SECONDS X Y SECONDS ...: a finger's whole path, one frame a step, at least two.
    void ParseTouch(Command& c) {
        NeedsScene("touch");
        const std::size_t values = tokens_.size() - 1;
        if (values < 6 || values % 3 != 0) {
            Fail("a touch is two or more steps of three values each, not " + std::to_string(values) +
                 " values: the form is touch X Y SECONDS X Y SECONDS ...");
        }
        if (values / 3 > static_cast<std::size_t>(kMaxFrames)) {
            Fail("a touch of more than " + std::to_string(kMaxFrames) + " steps");
        }
        c.op = Op::Touch;
        for (std::size_t at = 1; at < tokens_.size(); at += 3) {
            c.path.push_back({Point(at), FrameLength(tokens_[at + 2])});
        }
    }

    void ParseWait(Command& c) {
        NeedsScene("wait");
        Arity(2, "wait SECONDS");
        c.op = Op::Wait;
        c.frames = FramesIn(tokens_[1]);
    }

    // The frames in `seconds` at 60 a second.
    int FramesIn(const Token& token) const {
        const double seconds = ParseReal<double>(token, "the time");
        if (seconds < 0) {
            Fail("the time " + Quote(token.value) + " is negative");
        }
        const double frames = std::round(seconds * 60.0);
        // Compared while still a double, because converting a value too large for an int would be
        // undefined.
        if (frames > kMaxFrames) {
            Fail("the time " + Quote(token.value) + " is too long (more than " + std::to_string(kMaxFrames) +
                 " frames)");
        }
        return static_cast<int>(frames);
    }

    // A trip to the background: the device's clock moves on by the time away, no frame is played.
    void ParseBackground(Command& c) {
        NeedsScene("background");
        Arity(2, "background SECONDS");
        if (paused_) {
            Fail("background while the app is already in the background");
        }
        c.op = Op::Background;
        c.awaySeconds = ParseReal<double>(tokens_[1], "the time away");
        if (c.awaySeconds < 0) {
            Fail("the time away " + Quote(tokens_[1].value) + " is negative");
        }
    }

    void ParseHold(Command& c) {
        NeedsScene("hold");
        Arity(3, "hold PATH SECONDS");
        c.op = Op::Hold;
        c.subject = Path(1);
        c.frames = FramesIn(tokens_[2]);
    }

    // The optional tolerance at token `at`.
    std::optional<float> Tolerance(std::size_t at) const {
        if (tokens_.size() <= at) {
            return std::nullopt;
        }
        const float tolerance = ParseFloat(tokens_[at], "the tolerance");
        if (tolerance < 0) {
            Fail("the tolerance " + Quote(tokens_[at].value) + " is negative");
        }
        return tolerance;
    }

    // true or false, for `what`.
    bool Flag(std::size_t at, std::string_view what) const {
        const std::string& flag = tokens_[at].value;
        if (flag != "true" && flag != "false") {
            Fail(std::string(what) + " takes true or false, not " + Quote(flag));
        }
        return flag == "true";
    }

    void ParseSwipe(Command& c) {
        NeedsScene("swipe");
        Arity(6, "swipe X1 Y1 X2 Y2 N");
        c.op = Op::Swipe;
        c.from = Point(1);
        c.to = Point(3);
        // Not ParseFrameCount, which would let 0 through; a swipe needs at least one held frame.
        c.frames = ParseInt(tokens_[5], "the number of held frames");
        if (c.frames < 1) {
            Fail("a swipe is held for at least one frame, not " + tokens_[5].value);
        }
        if (c.frames > kMaxFrames) {
            Fail("the number of held frames " + Quote(tokens_[5].value) + " is more than " +
                 std::to_string(kMaxFrames));
        }
    }

    void ParseKey(Command& c) {
        NeedsScene("key");
        Arity(2, "key space|right|up");
        const std::string& name = tokens_[1].value;
        c.op = Op::Key;
        if (name == "space") {
            c.key = engine::Key::Space;
        } else if (name == "right") {
            c.key = engine::Key::Right;
        } else if (name == "up") {
            c.key = engine::Key::Up;
        } else {
            Fail("unknown key " + Quote(name) + " (the keys: space, right, up)");
        }
    }

    void ParseExpect(Command& c) {
        AtLeast(2, "expect int|float|has|nothas|text|active|interactable|fill|log|sound|nosound|camera|"
                   "position|whole|color|animator|haptic|particles|sky|flushes|count ...");
        const std::string& what = tokens_[1].value;
        if (what == "int") {
            Arity(4, "expect int KEY VALUE");
            c.op = Op::ExpectInt;
            c.subject = Key(2);
            c.written = tokens_[3].value;
            c.intValue = ParseInt(tokens_[3], "the value");
        } else if (what == "float") {
            if (tokens_.size() != 4 && tokens_.size() != 5) {
                Arity(tokens_.size() < 4 ? 4 : 5, "expect float KEY VALUE [TOLERANCE]");
            }
            c.op = Op::ExpectFloat;
            c.subject = Key(2);
            c.written = tokens_[3].value;
            c.floatValue = ParseFloat(tokens_[3], "the value");
            c.tolerance = Tolerance(4);
        } else if (what == "has" || what == "nothas") {
            Arity(3, "expect " + what + " KEY");
            c.op = what == "has" ? Op::ExpectHas : Op::ExpectNotHas;
            c.subject = Key(2);
        } else if (what == "text") {
            NeedsScene("expect text");
            AtLeast(4, "expect text PATH TEXT");
            c.op = Op::ExpectText;
            c.subject = Path(2);
            c.written = Rest(3);
        } else if (what == "active" || what == "interactable") {
            NeedsScene("expect " + what);
            Arity(4, "expect " + what + " PATH true|false");
            c.op = what == "active" ? Op::ExpectActive : Op::ExpectInteractable;
            c.subject = Path(2);
            c.active = Flag(3, "expect " + what);
        } else if (what == "fill") {
            NeedsScene("expect fill");
            if (tokens_.size() != 4 && tokens_.size() != 5) {
                Arity(tokens_.size() < 4 ? 4 : 5, "expect fill PATH VALUE [TOLERANCE]");
            }
            c.op = Op::ExpectFill;
            c.subject = Path(2);
            c.written = tokens_[3].value;
            c.floatValue = ParseFloat(tokens_[3], "the value");
            c.tolerance = Tolerance(4);
        } else if (what == "log") {
            AtLeast(3, "expect log TEXT");
            c.op = Op::ExpectLog;
            c.subject = Rest(2);
            if (c.subject.empty()) {
                Fail("the text to look for is empty");
            }
        } else if (what == "sound" || what == "nosound") {
            ParseSoundExpectation(c, what == "sound");
        } else if (!ParseSightExpectation(c, what)) {
            Fail(
                "unknown expectation " + Quote(what) +
                " (the kinds: int, float, has, nothas, text, active, interactable, fill, log, sound, "
                "nosound, camera, position, whole, color, animator, haptic, particles, sky, flushes, count)");
        }
    }

    // What the player sees beyond texts: false when `what` is none of these kinds.
    bool ParseSightExpectation(Command& c, const std::string& what) {
        if (what == "camera") {
            ParseCameraExpectation(c);
        } else if (what == "position") {
            NeedsScene("expect position");
            SizeBetween(6, 7, "expect position PATH X Y Z [TOLERANCE]");
            c.op = Op::ExpectPosition;
            c.subject = Path(2);
            c.point = Point3(3);
            c.written = Span(3, 6);
            c.tolerance = Tolerance(6);
        } else if (what == "whole") {
            NeedsScene("expect whole");
            Arity(3, "expect whole PATH");
            c.op = Op::ExpectWholeRows;
            c.subject = Path(2);
        } else if (what == "color") {
            NeedsScene("expect color");
            SizeBetween(7, 8, "expect color PATH R G B A [TOLERANCE]");
            c.op = Op::ExpectColor;
            c.subject = Path(2);
            c.color = {Channel(3, "red"), Channel(4, "green"), Channel(5, "blue"), Channel(6, "alpha")};
            c.written = Span(3, 7);
            c.tolerance = Tolerance(7);
        } else if (what == "animator") {
            ParseAnimatorExpectation(c);
        } else if (what == "haptic") {
            NeedsScene("expect haptic");
            Arity(3, "expect haptic heavy|medium|success|warning|failure|none");
            c.op = Op::ExpectHaptic;
            c.name = OneOf(2, "expect haptic", {"heavy", "medium", "success", "warning", "failure", "none"});
        } else if (what == "particles") {
            NeedsScene("expect particles");
            SizeBetween(4, 5, "expect particles PATH playing|stopped [ALIVE]");
            c.op = Op::ExpectParticles;
            c.subject = Path(2);
            c.active = OneOf(3, "expect particles", {"playing", "stopped"}) == "playing";
            if (tokens_.size() == 5) {
                c.count = Count(4, "the number of particles alive");
            }
        } else if (what == "sky") {
            NeedsScene("expect sky");
            Arity(3, "expect sky day|night");
            c.op = Op::ExpectSky;
            c.name = OneOf(2, "expect sky", {"day", "night"});
        } else if (what == "flushes") {
            NeedsScene("expect flushes");
            Arity(3, "expect flushes N");
            c.op = Op::ExpectFlushes;
            c.count = Count(2, "the number of flushes");
        } else if (what == "count") {
            NeedsScene("expect count");
            Arity(4, "expect count PATH N");
            c.op = Op::ExpectCount;
            c.subject = Path(2);
            c.count = Count(3, "the number of objects");
        } else {
            return false;
        }
        return true;
    }

    void ParseCameraExpectation(Command& c) {
        NeedsScene("expect camera");
        SizeBetween(6, 7, "expect camera position|rotation X Y Z [TOLERANCE]");
        const bool position = OneOf(2, "expect camera", {"position", "rotation"}) == "position";
        c.op = position ? Op::ExpectCameraPosition : Op::ExpectCameraRotation;
        c.point = Point3(3);
        c.written = Span(3, 6);
        c.tolerance = Tolerance(6);
    }

    void ParseAnimatorExpectation(Command& c) {
        NeedsScene("expect animator");
        AtLeast(4, "expect animator PATH bool|trigger|state ...");
        c.subject = Path(2);
        const std::string kind = OneOf(3, "expect animator PATH", {"bool", "trigger", "state"});
        if (kind == "state") {
            Arity(5, "expect animator PATH state NAME");
            c.op = Op::ExpectAnimatorState;
        } else if (kind == "bool") {
            Arity(6, "expect animator PATH bool NAME true|false");
            c.op = Op::ExpectAnimatorBool;
            c.active = Flag(5, "expect animator PATH bool NAME");
        } else {
            Arity(6, "expect animator PATH trigger NAME TIMES");
            c.op = Op::ExpectAnimatorTrigger;
            c.count = Count(5, "the number of times fired");
        }
        c.name = tokens_[4].value;
        if (c.name.empty()) {
            Fail("the animator's " + kind + " name is empty");
        }
    }

    // A name is required for sound and optional for nosound.
    void ParseSoundExpectation(Command& c, bool heard) {
        NeedsScene(heard ? "expect sound" : "expect nosound");
        if (heard) {
            Arity(3, "expect sound NAME");
        } else if (tokens_.size() > 3) {
            Arity(3, "expect nosound [NAME]");
        }
        c.op = heard ? Op::ExpectSound : Op::ExpectNoSound;
        if (tokens_.size() == 3) {
            c.subject = tokens_[2].value;
            // An empty subject is how a nosound without a name is stored, so a name written as
            // `""` must not pass for one.
            if (c.subject.empty()) {
                Fail("the sound's name is empty");
            }
        }
    }

    void ParseDump(Command& c) {
        AtLeast(2, "dump keys|tree|positions");
        const std::string& what = tokens_[1].value;
        if (what == "keys" || what == "tree") {
            Arity(2, "dump " + what);
        }
        if (what == "keys") {
            c.op = Op::DumpKeys;
        } else if (what == "tree") {
            NeedsScene("dump tree");
            c.op = Op::DumpTree;
        } else if (what == "positions") {
            NeedsScene("dump positions");
            Arity(3, "dump positions PATH");
            c.op = Op::DumpPositions;
            c.subject = Path(2);
        } else {
            Fail("dump takes keys, tree or positions, not " + Quote(what));
        }
    }

    // The lines a recording adds; false when `word` is none of them.
    bool ParseRecorded(Command& c, const std::string& word) {
        if (word == "version") {
            ParseVersion(c);
        } else if (word == "seed") {
            BeforeStart("seed");
            Arity(2, "seed N");
            c.op = Op::Seed;
            c.seed = ParseSeed(tokens_[1]);
        } else if (word == "developer") {
            BeforeStart("developer");
            Arity(2, "developer true|false");
            c.op = Op::Developer;
            c.active = Flag(1, "developer");
        } else if (word == "window") {
            ParseWindow(c);
        } else if (word == "down" || word == "move" || word == "up" || word == "hover") {
            NeedsScene(word);
            Arity(3, word + " X Y");
            c.op = word == "down"   ? Op::PointerDown
                   : word == "move" ? Op::PointerMove
                   : word == "up"   ? Op::PointerUp
                                    : Op::PointerHover;
            c.from = Point(1);
        } else if (word == "keydown" || word == "keyup") {
            NeedsScene(word);
            Arity(2, word + " space|right|left|up|down|escape|return|backspace|f1");
            c.op = word == "keydown" ? Op::KeyDown : Op::KeyUp;
            c.key = AnyKey(tokens_[1].value);
        } else if (word == "steps") {
            ParseSteps(c);
        } else if (word == "answer") {
            ParseAnswer(c);
        } else if (word == "game") {
            BeforeStart("game");
            Arity(2, "game FINGERPRINT");
            c.op = Op::Game;
            c.subject = tokens_[1].value;
            if (c.subject.size() != 16 ||
                c.subject.find_first_not_of("0123456789abcdef") != std::string::npos) {
                Fail("the game data's fingerprint " + Quote(c.subject) + " is not 16 hex digits");
            }
        } else if (word == "restorepoint") {
            BeforeStart("restorepoint");
            Arity(3, "restorepoint NAME TEXT");
            c.op = Op::RestorePoint;
            c.subject = tokens_[1].value;
            if (c.subject.empty()) {
                Fail("the restore point's name is empty");
            }
            c.written = tokens_[2].quoted ? tokens_[2].value : HexText(tokens_[2].value);
        } else if (word == "quit") {
            NeedsScene("quit");
            Arity(1, "quit");
            state_.quit = true;
            c.op = Op::Quit;
        } else if (word == "end") {
            Arity(1, "end");
            state_.ended = true;
            c.op = Op::End;
        } else {
            return false;
        }
        return true;
    }

    void ParseVersion(Command& c) {
        Arity(2, "version N");
        if (state_.commands > 0) {
            Fail("version comes first: it is the recording's first line");
        }
        const int version = ParseInt(tokens_[1], "the version");
        if (version > engine::kRecordingVersion) {
            Fail("the recording was made by a newer version of the game (recording version " +
                 std::to_string(version) + "; this runner replays versions 1 to " +
                 std::to_string(engine::kRecordingVersion) + "): replay it with that version or a later one");
        }
        if (version < 1) {
            Fail("there is no recording version " + Quote(tokens_[1].value) + " (the first is 1)");
        }
        state_.version = version;
        c.op = Op::Version;
        c.intValue = version;
    }

    static std::uint64_t ParseSeed(const Token& token) {
        std::uint64_t seed = 0;
        const char* first = token.value.data();
        const char* last = first + token.value.size();
        auto [end, ec] = std::from_chars(first, last, seed);
        if (ec != std::errc() || end != last) {
            Fail("the seed " + Quote(token.value) + " is not a whole number from 0 to 18446744073709551615");
        }
        return seed;
    }

    // window W H: the window's size in pixels; 0 0 when the platform has not said.
    void ParseWindow(Command& c) {
        Arity(3, "window WIDTH HEIGHT");
        c.op = Op::Window;
        c.windowW = ParseInt(tokens_[1], "the width");
        c.windowH = ParseInt(tokens_[2], "the height");
        const bool unknown = c.windowW == 0 && c.windowH == 0;
        if (!unknown && (c.windowW < 1 || c.windowH < 1 || c.windowW > kMaxWindowPixels ||
                         c.windowH > kMaxWindowPixels)) {
            Fail("the window " + Span(1, 3) + " is not 0 0 or two sizes from 1 to " +
                 std::to_string(kMaxWindowPixels));
        }
    }

    static engine::Key AnyKey(const std::string& name) {
        static constexpr std::pair<std::string_view, engine::Key> kKeys[] = {
            {"space", engine::Key::Space},   {"right", engine::Key::Right},
            {"left", engine::Key::Left},     {"up", engine::Key::Up},
            {"down", engine::Key::Down},     {"escape", engine::Key::Escape},
            {"return", engine::Key::Return}, {"backspace", engine::Key::Backspace},
            {"f1", engine::Key::F1},
        };
        for (const auto& [word, key] : kKeys) {
            if (name == word) {
                return key;
            }
        }
        Fail("unknown key " + Quote(name) +
             " (the keys: space, right, left, up, down, escape, return, "
             "backspace, f1)");
    }

    // steps S S*N ...: one frame of each length S, or N frames of it.
    void ParseSteps(Command& c) {
        NeedsScene("steps");
        AtLeast(2, "steps SECONDS[*N] ...");
        c.op = Op::Steps;
        long long total = 0;
        for (std::size_t at = 1; at < tokens_.size(); ++at) {
            const std::string& text = tokens_[at].value;
            const std::size_t star = text.find('*');
            FrameRun run;
            run.seconds = FrameLength(Token{text.substr(0, star), 0, 0, false});
            if (star != std::string::npos) {
                run.count = ParseInt(Token{text.substr(star + 1), 0, 0, false}, "the number of frames");
                if (run.count < 1) {
                    Fail("the number of frames in " + Quote(text) + " is less than 1");
                }
            }
            total += run.count;
            if (total > kMaxFrames) {
                Fail("steps of more than " + std::to_string(kMaxFrames) + " frames");
            }
            c.runs.push_back(run);
        }
    }

    // answer http|clipboard|file ok|error TEXT, or answer region eea|outside|unknown: a late
    // answer of the device, heard at the start of the next frame.
    void ParseAnswer(Command& c) {
        NeedsScene("answer");
        AtLeast(3, "answer http|clipboard|file ok|error TEXT, or answer region eea|outside|unknown");
        c.op = Op::Answer;
        c.subject = OneOf(1, "answer", {"http", "clipboard", "file", "region"});
        if (c.subject == "region") {
            Arity(3, "answer region eea|outside|unknown");
            c.name = OneOf(2, "answer region", {"eea", "outside", "unknown"});
            return;
        }
        Arity(4, "answer " + c.subject + " ok|error TEXT");
        c.name = OneOf(2, "answer " + c.subject, {"ok", "error"});
        c.written = tokens_[3].quoted ? tokens_[3].value : HexText(tokens_[3].value);
    }

    // "hex:" and two hex digits a byte: a text with line breaks or control bytes.
    static std::string HexText(const std::string& token) {
        if (token.rfind("hex:", 0) != 0 || token.size() % 2 != 0) {
            Fail("the text " + Quote(token) + " is neither quoted nor hex: and pairs of hex digits");
        }
        std::string text;
        for (std::size_t i = 4; i < token.size(); i += 2) {
            unsigned byte = 0;
            auto [end, ec] = std::from_chars(token.data() + i, token.data() + i + 2, byte, 16);
            if (ec != std::errc() || end != token.data() + i + 2) {
                Fail("the text " + Quote(token) + " holds " + Quote(token.substr(i, 2)) +
                     ", which is no hex byte");
            }
            text += static_cast<char>(byte);
        }
        return text;
    }

    std::string_view line_;
    std::vector<Token> tokens_;
    ParseState& state_;
    // Bound to ParseScenario's variables, so what one line sets is seen by the parser of the next.
    bool& started_;
    bool& paused_;
};

} // namespace

ParseResult ParseScenario(std::string_view text, std::string file) {
    Scenario scenario;
    scenario.file = file;
    ParseState state;
    int lineNumber = 0;
    int lastCommandLine = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        try {
            if (line.find('\0') != std::string_view::npos) {
                Fail("the line holds a NUL character (is this a text file?)");
            }
            std::vector<Token> tokens = Tokenize(line);
            if (tokens.empty()) {
                continue;
            }
            LineParser parser(line, std::move(tokens), state);
            scenario.commands.push_back(parser.Parse(lineNumber));
            ++state.commands;
            lastCommandLine = lineNumber;
        } catch (const LineError& error) {
            return ScenarioError{std::move(file), lineNumber, error.message};
        }
    }
    if (state.version > 0 && !state.ended) {
        return ScenarioError{std::move(file), lastCommandLine,
                             "the recording is cut short: it stops here, without its closing end line"};
    }
    return scenario;
}

ParseResult LoadScenario(const std::filesystem::path& path) {
    const std::string name = path.string();
    std::error_code ec;
    // With an error code the check does not throw. If it fails it answers false, and opening the
    // file below decides.
    if (std::filesystem::is_directory(path, ec)) {
        return ScenarioError{name, 0, "is a folder, not a scenario file"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ScenarioError{name, 0, std::string("cannot be read: ") + std::strerror(errno)};
    }
    // Read in pieces up to the cap rather than trusting a size: pipes (`<(...)`) and devices have
    // none, and /dev/zero never ends.
    std::string text;
    char buffer[1 << 16];
    // The last piece is usually shorter than the buffer, which makes read fail although it
    // delivered bytes; gcount keeps those. The next round delivers none and ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Checked after each piece, so the text passes the cap by at most one buffer before
        // reading stops.
        if (text.size() > kMaxScenarioBytes) {
            return ScenarioError{name, 0,
                                 "is larger than " + std::to_string(kMaxScenarioBytes >> 20) + " MB"};
        }
    }
    // Reaching the end sets the eof and fail bits but not the bad bit, so this catches only a real
    // read error and keeps half a file from being parsed as a whole one.
    if (in.bad()) {
        return ScenarioError{name, 0, "could not be read to the end"};
    }
    return ParseScenario(text, name);
}

} // namespace sim
