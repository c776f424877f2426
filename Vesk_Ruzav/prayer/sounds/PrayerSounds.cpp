// Writes the prayer sounds into the folder given as the only argument: two calm melodic calls to prayer
// and a short double beep, synthesised here (soft harmonic tones with gentle envelopes, gliding between
// the notes of a mode), as 22.05 kHz mono 16-bit PCM WAV files. The output is the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int sampleRate = 22050;
constexpr double pi = 3.14159265358979323846;

// One sung note: its pitch (semitones from the tonic, fractions for the modes' neutral steps), how long
// it lasts in beats, and whether it ends a phrase (a breath follows).
struct Note {
    double step;
    double beats;
    bool breath = false;
};

struct Voice {
    double tonicHz;
    double secondsPerBeat;
    double breathSeconds;
    double vibratoHz;
    double vibratoCents;
    // Gain of the 2nd and 3rd harmonics over the fundamental.
    double second;
    double third;
};

double frequencyOf(const Voice& voice, double step) { return voice.tonicHz * std::pow(2.0, step / 12.0); }

// A melodic line: the pitch glides over the first 12 % of each note, every phrase swells in and fades
// out, and a quiet drone on the tonic holds the mode underneath.
std::vector<double> sing(const Voice& voice, const std::vector<Note>& line)
{
    struct Span {
        double start, end, step, from;
        bool phraseStart, phraseEnd;
    };
    std::vector<Span> spans;
    double t = 0.5;
    double previous = line.empty() ? 0 : line.front().step;
    bool phraseStart = true;
    for (const Note& note : line) {
        const double length = note.beats * voice.secondsPerBeat;
        spans.push_back({t, t + length, note.step, phraseStart ? note.step : previous, phraseStart, note.breath});
        t += length + (note.breath ? voice.breathSeconds : 0.0);
        previous = note.step;
        phraseStart = note.breath;
    }
    const double total = t + 1.0;
    std::vector<double> out(static_cast<size_t>(total * sampleRate), 0.0);

    double phase = 0;
    size_t span = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double time = double(i) / sampleRate;
        while (span < spans.size() && time >= spans[span].end + (spans[span].phraseEnd ? voice.breathSeconds : 0.0))
            ++span;
        // Drone: the tonic an octave down, faint, fading in and out with the whole call.
        const double whole = std::min({1.0, time / 1.5, (total - time) / 1.5});
        double sample = 0.06 * std::max(0.0, whole) * std::sin(2 * pi * frequencyOf(voice, -12) * time);
        if (span < spans.size() && time >= spans[span].start && time < spans[span].end) {
            const Span& s = spans[span];
            const double into = time - s.start;
            const double length = s.end - s.start;
            const double glide = std::min(1.0, into / (0.12 * length));
            const double step = s.from + (s.step - s.from) * (0.5 - 0.5 * std::cos(pi * glide));
            const double vibrato = voice.vibratoCents / 100.0 * std::sin(2 * pi * voice.vibratoHz * time)
                * std::min(1.0, into / 0.4);
            const double hz = frequencyOf(voice, step + vibrato);
            phase += 2 * pi * hz / sampleRate;
            double envelope = 1.0;
            if (s.phraseStart)
                envelope = std::min(envelope, into / 0.25);
            if (s.phraseEnd)
                envelope = std::min(envelope, (length - into) / std::min(0.8, 0.6 * length));
            envelope = std::max(0.0, envelope);
            sample += 0.5 * envelope
                * (std::sin(phase) + voice.second * std::sin(2 * phase) + voice.third * std::sin(3 * phase))
                / (1.0 + voice.second + voice.third);
        }
        out[i] = sample;
    }
    return out;
}

std::vector<double> doubleBeep()
{
    std::vector<double> out(static_cast<size_t>(0.55 * sampleRate), 0.0);
    for (double start : {0.02, 0.27}) {
        const double length = 0.16;
        for (size_t i = 0; i < size_t(length * sampleRate); ++i) {
            const double t = double(i) / sampleRate;
            const double envelope = std::min({1.0, t / 0.01, (length - t) / 0.04});
            const double sample = envelope * (0.45 * std::sin(2 * pi * 880 * t) + 0.1 * std::sin(2 * pi * 1760 * t));
            out[size_t(start * sampleRate) + i] += sample;
        }
    }
    return out;
}

void put16(std::string& bytes, uint16_t value)
{
    bytes.push_back(char(value & 0xff));
    bytes.push_back(char(value >> 8));
}

void put32(std::string& bytes, uint32_t value)
{
    put16(bytes, uint16_t(value & 0xffff));
    put16(bytes, uint16_t(value >> 16));
}

bool writeWav(const std::string& path, const std::vector<double>& samples)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    const double gain = peak > 0 ? 0.8 / peak : 0;
    std::string bytes;
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    bytes += "RIFF";
    put32(bytes, 36 + dataSize);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, 1); // mono
    put32(bytes, sampleRate);
    put32(bytes, sampleRate * 2);
    put16(bytes, 2);
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataSize);
    for (double s : samples)
        put16(bytes, uint16_t(int16_t(std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767))));
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        if (!file)
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// A slow call in a mode with an augmented second (steps 0, 1, 4, 5, 7, 8, 10, 12), rising from the
// tonic, dwelling on the fifth and coming home.
std::vector<Note> makkahLine()
{
    return {{0, 2},    {1, 1},   {4, 2},   {5, 1},  {4, 3, true},                  //
            {4, 1},    {5, 1},   {7, 3},   {8, 1},  {7, 1},   {5, 1}, {4, 3, true}, //
            {7, 1.5},  {8, 1},   {10, 1},  {12, 3}, {10, 1},  {8, 1}, {7, 3, true}, //
            {5, 1},    {4, 1},   {1, 1.5}, {0, 4, true}};
}

// A quicker, brighter call in a mode with neutral thirds and sevenths (steps 0, 2, 3.5, 5, 7, 9, 10.5,
// 12), in a higher register.
std::vector<Note> madinahLine()
{
    return {{0, 1},    {2, 1},    {3.5, 2},  {2, 1},    {0, 2, true},                  //
            {5, 1},    {7, 2},    {9, 1},    {7, 1},    {5, 1}, {3.5, 2, true},         //
            {7, 1},    {9, 1},    {10.5, 1}, {12, 3},   {10.5, 1}, {9, 1}, {7, 2, true}, //
            {5, 1},    {3.5, 1},  {2, 1},    {0, 4, true}};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const Voice makkah{146.83, 0.5, 0.7, 5.0, 18, 0.35, 0.12};
    const Voice madinah{196.00, 0.42, 0.55, 5.6, 14, 0.28, 0.08};
    const bool ok = writeWav(folder + "/AdhanMakkah.wav", sing(makkah, makkahLine()))
        && writeWav(folder + "/AdhanMadinah.wav", sing(madinah, madinahLine()))
        && writeWav(folder + "/PrayerBeep.wav", doubleBeep());
    if (!ok) {
        std::fprintf(stderr, "could not write the prayer sounds into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
