// A JACK client for end-to-end tests: it feeds a different sine into each input
// port of the app under test (input k, from 1, at 110 * (k + 1) Hz), records each
// of its output ports in short windows until two windows in a row agree, and
// prints one line per recorded port:
//
//   rms <port> <value> freq <hz> peak <value> nonfinite <count> heard <input> glitches <count>
//
// rms and freq come from the two windows that agreed. "heard" is the probe input
// whose tone dominates the port (Goertzel at each input's tone; 0 for silence, -1
// when no single input does); freq is then how fast that tone's phase turns, and
// otherwise comes from the interpolated upward zero crossings.
// peak and nonfinite cover everything recorded. Two windows agree when every port
// hears the same input at the same level and neither window holds a glitch; a
// last line counts the glitches seen in the recording:
//
//   glitches: <n> (discontinuities <d>, xruns <x>, missed cycles <m>)
//
// A discontinuity is a jump in a port's tone (a dropped or repeated period, a
// stream relinked) or a hole of a few samples in it; xruns are the server's; a
// missed cycle is one this client was not called for. When no two windows agree
// within --measure-ms, the last two are reported and stderr says so.
//
//   corvane_jack_probe [--client NAME] [--channels N] [--settle-ms MS] [--measure-ms MS]
//                      [--amplitude A] [--full-scale K] [--in-ports P1,P2,..] [--out-ports P1,P2,..]
//
// --full-scale K feeds input K (from 1) at amplitude 1.0 instead of A.
// --in-ports and --out-ports name the app's ports in full where they are not
// NAME:in_k and NAME:out_k (a stream of PipeWire's ALSA plug-in, for example).
//
// With --feed-only it records nothing: it feeds the first N audio inputs of any
// client (a mixer's too) with sines whose levels keep moving, as music does, so
// that every meter keeps changing, for --settle-ms plus --measure-ms. With
// --steady as well the levels stay at A.
//
//   corvane_jack_probe ... --feed-only [--steady]

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int maxChannels = 32;
constexpr int maxEvents = 256;
/** Below this mean square (an rms of 1e-6) a port is silent, as the scripts judge. */
constexpr double silentMeanSquare = 1.0e-12;

/** Where in the recording something happened that no measurement may span. */
struct Events
{
    void note (size_t frame) noexcept
    {
        const auto n = count.load (std::memory_order_relaxed);

        if (n < maxEvents)
        {
            at[n] = frame;
            count.store (n + 1, std::memory_order_release);
        }
    }

    bool anyWithin (size_t begin, size_t end) const noexcept
    {
        const auto n = count.load (std::memory_order_acquire);

        for (int i = 0; i < n; ++i)
            if (at[i] + 1 >= begin && at[i] <= end)
                return true;

        return false;
    }

    size_t at[maxEvents] {};
    std::atomic<int> count { 0 };
};

struct Probe
{
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> feeds, records;
    double sampleRate = 48000.0;
    unsigned long long frame = 0;
    bool movingLevels = false;
    double amplitude = 0.5;
    size_t fullScale = maxChannels;

    // The recording: written by the process callback while measuring, read by the
    // main thread up to recordedFrames.
    std::atomic<bool> measuring { false };
    std::vector<std::vector<float>> recorded;
    size_t capacity = 0;
    std::atomic<size_t> recordedFrames { 0 };
    std::atomic<jack_nframes_t> period { 0 };

    Events xruns, missedCycles;
    jack_nframes_t nextCycleStart = 0;
    bool cycleSeen = false;
};

double frequencyOf (size_t channel) { return 220.0 + 110.0 * (double) channel; }

/** Between -30 and -3 dB, each channel at its own pace. */
double movingGainOf (size_t channel, double seconds)
{
    const auto rate = 0.7 + 0.13 * (double) channel;
    const auto dB = -16.5 + 13.5 * std::sin (2.0 * M_PI * rate * seconds + (double) channel);
    return std::pow (10.0, dB / 20.0);
}

void record (Probe& p, jack_nframes_t numFrames)
{
    const auto at = p.recordedFrames.load (std::memory_order_relaxed);
    const auto cycleStart = jack_last_frame_time (p.client);

    if (p.cycleSeen && cycleStart != p.nextCycleStart)
        p.missedCycles.note (at);

    p.cycleSeen = true;
    p.nextCycleStart = cycleStart + numFrames;
    p.period.store (numFrames, std::memory_order_relaxed);

    const auto n = std::min ((size_t) numFrames, p.capacity - at);

    for (size_t ch = 0; ch < p.records.size(); ++ch)
    {
        const auto* in = static_cast<const float*> (jack_port_get_buffer (p.records[ch], numFrames));
        std::copy (in, in + n, p.recorded[ch].begin() + (std::ptrdiff_t) at);
    }

    p.recordedFrames.store (at + n, std::memory_order_release);
}

int process (jack_nframes_t numFrames, void* arg)
{
    auto& p = *static_cast<Probe*> (arg);

    for (size_t ch = 0; ch < p.feeds.size(); ++ch)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (p.feeds[ch], numFrames));
        const auto gain = p.movingLevels ? movingGainOf (ch, (double) p.frame / p.sampleRate) : (ch == p.fullScale ? 1.0 : p.amplitude);

        for (jack_nframes_t k = 0; k < numFrames; ++k)
            out[k] = (float) (gain * std::sin (2.0 * M_PI * frequencyOf (ch) * (double) (p.frame + k) / p.sampleRate));
    }

    p.frame += numFrames;

    if (p.measuring.load())
        record (p, numFrames);
    else
        p.cycleSeen = false;

    return 0;
}

int noteXrun (void* arg)
{
    auto& p = *static_cast<Probe*> (arg);

    if (p.measuring.load())
        p.xruns.note (p.recordedFrames.load (std::memory_order_acquire));

    return 0;
}

//==============================================================================
/** What one port carried over a stretch of the recording. */
struct Measurement
{
    double meanSquare = 0.0;
    double freq = 0.0;
    int heard = 0;
    int jumps = 0;
};

float finiteOrZero (float x) { return std::isfinite (x) ? x : 0.0f; }

/** The tone's energy in the stretch, as the sum of squares of a sine would be. */
double goertzelEnergy (const float* x, size_t n, double hz, double sampleRate)
{
    const auto coefficient = 2.0 * std::cos (2.0 * M_PI * hz / sampleRate);
    double s1 = 0.0, s2 = 0.0;

    for (size_t i = 0; i < n; ++i)
    {
        const auto s0 = (double) finiteOrZero (x[i]) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }

    return 2.0 * (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / (double) n;
}

/** One segment of a port demodulated at w (radians a sample) through a Hann window,
    which keeps the other inputs' tones out: its phase and magnitude at that tone. */
std::complex<double> segmentPhasor (const float* x, std::ptrdiff_t start, size_t segment, double w)
{
    std::complex<double> z;

    for (size_t m = 0; m < segment; ++m)
    {
        const auto n = start + (std::ptrdiff_t) m;
        const auto hann = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) m / (double) segment);
        z += hann * (double) finiteOrZero (x[n]) * std::polar (1.0, -w * (double) n);
    }

    return z;
}

/** Steps in the phase or level of a tone along a stretch: a dropped or repeated
    period, a relinked stream. The stretch is cut into segments, each demodulated
    at the tone through a Hann window (which keeps the other inputs' tones out):
    a steady tone gives every segment the same phase and magnitude, whatever its
    shape (a clipped sine too). A step of 10 degrees or 5% between neighbours is a
    jump; one that straddles a boundary shows at two and is counted once. */
int countJumps (const float* x, std::ptrdiff_t from, std::ptrdiff_t to, size_t segment, double hz, double sampleRate)
{
    const auto w = 2.0 * M_PI * hz / sampleRate;
    std::complex<double> previous;
    bool havePrevious = false, lastWasStep = false;
    int jumps = 0;

    for (auto start = from; start + (std::ptrdiff_t) segment <= to; start += (std::ptrdiff_t) segment)
    {
        const auto z = segmentPhasor (x, start, segment, w);

        if (havePrevious)
        {
            const auto step = std::abs (std::arg (z * std::conj (previous))) > 10.0 * M_PI / 180.0
                              || std::abs (std::abs (z) - std::abs (previous)) > 0.05 * std::max (std::abs (z), std::abs (previous));

            if (step && ! lastWasStep)
                ++jumps;

            lastWasStep = step;
        }

        previous = z;
        havePrevious = true;
    }

    return jumps;
}

/** Samples that leave the tone for a moment: a hole of a few samples, a click. Too
    short to move a segment's phase or level, they still add zero crossings and
    clicks. A sine of hz meets x[n+1] + x[n-1] = 2 cos(w) x[n] at every sample; a
    step of 2% of full scale from that is a hole, and a run of them counts once.
    Samples at the stretch's peak are left out: a clipped sine bends there. */
int countHoles (const float* x, size_t n, double hz, double sampleRate)
{
    const auto c = 2.0 * std::cos (2.0 * M_PI * hz / sampleRate);
    double peak = 0.0;

    for (size_t i = 0; i < n; ++i)
        peak = std::max (peak, std::abs ((double) finiteOrZero (x[i])));

    const auto atPeak = [&] (size_t i)
    { return std::abs ((double) finiteOrZero (x[i])) >= 0.98 * peak; };
    int holes = 0;
    bool inHole = false;

    for (size_t i = 1; i + 1 < n; ++i)
    {
        const auto off = ! (atPeak (i - 1) || atPeak (i) || atPeak (i + 1))
                         && std::abs ((double) finiteOrZero (x[i + 1]) + (double) finiteOrZero (x[i - 1]) - c * (double) finiteOrZero (x[i])) > 0.02;

        if (off && ! inHole)
            ++holes;

        inHole = off;
    }

    return holes;
}

/** The frequency of a tone near hz, from how fast its phase turns against hz from one
    segment to the next. Counting zero crossings instead, any ripple on the tone near
    zero adds crossings; this follows only the tone. Good within half a segment's
    rate of hz (25 Hz for segments of 20 ms at 48 kHz). */
double toneFrequency (const float* x, size_t n, size_t segment, double hz, double sampleRate)
{
    const auto w = 2.0 * M_PI * hz / sampleRate;
    std::complex<double> previous, turns;

    for (size_t start = 0; start + segment <= n; start += segment)
    {
        const auto z = segmentPhasor (x, (std::ptrdiff_t) start, segment, w);

        if (start > 0)
            turns += z * std::conj (previous);

        previous = z;
    }

    return hz + std::arg (turns) * sampleRate / (2.0 * M_PI * (double) segment);
}

/** What a port carried from begin to end, checked for jumps from a segment
    before begin (where there is one) so that a jump at the start counts too. */
Measurement measure (const std::vector<float>& port, size_t begin, size_t end, const std::vector<double>& tones, double sampleRate)
{
    Measurement m;
    const auto* x = port.data() + begin;
    const auto n = end - begin;

    if (n == 0)
    {
        m.meanSquare = -1.0;
        return m;
    }

    double sum = 0.0;
    double firstCrossing = -1.0, lastCrossing = -1.0;
    int crossings = 0;

    for (size_t i = 0; i < n; ++i)
    {
        const auto v = (double) finiteOrZero (x[i]);
        sum += v * v;

        if (i > 0 && x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const auto at = (double) (i - 1) + (double) -x[i - 1] / (double) (x[i] - x[i - 1]);
            firstCrossing = crossings == 0 ? at : firstCrossing;
            lastCrossing = at;
            ++crossings;
        }
    }

    m.meanSquare = sum / (double) n;

    if (crossings >= 2)
        m.freq = (double) (crossings - 1) * sampleRate / (lastCrossing - firstCrossing);

    if (m.meanSquare < silentMeanSquare)
        return m;

    // The input whose tone holds most of the energy; only one that holds most of it
    // is heard.
    size_t best = 0;
    double bestShare = 0.0;

    for (size_t t = 0; t < tones.size(); ++t)
    {
        const auto share = goertzelEnergy (x, n, tones[t], sampleRate) / sum;

        if (share > bestShare)
        {
            best = t;
            bestShare = share;
        }
    }

    m.heard = bestShare >= 0.5 ? (int) best + 1 : -1;

    // A tone that is barely there has no phase to follow.
    if (bestShare < 0.3)
        return m;

    const auto segment = std::max ((size_t) 16, n / 5);

    if (m.heard > 0)
        m.freq = toneFrequency (x, n, segment, tones[best], sampleRate);

    const auto from = begin >= segment ? -(std::ptrdiff_t) segment : 0;
    m.jumps = countJumps (port.data() + begin, from, (std::ptrdiff_t) n, segment, tones[best], sampleRate);

    // Only a tone heard alone follows the recurrence; a mix of inputs does not.
    if (m.heard > 0)
        m.jumps += countHoles (x, n, tones[best], sampleRate);

    return m;
}

bool sameLevel (const Measurement& a, const Measurement& b)
{
    if (a.meanSquare < silentMeanSquare || b.meanSquare < silentMeanSquare)
        return a.meanSquare < silentMeanSquare && b.meanSquare < silentMeanSquare;

    const auto ra = std::sqrt (a.meanSquare), rb = std::sqrt (b.meanSquare);
    return std::abs (ra - rb) <= 0.02 * std::max (ra, rb);
}

//==============================================================================
bool waitForPort (jack_client_t* client, const std::string& name, int timeoutMs)
{
    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        if (jack_port_by_name (client, name.c_str()) != nullptr)
            return true;

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    return false;
}

std::vector<std::string> splitList (const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;

    while (start <= list.size())
    {
        const auto comma = list.find (',', start);
        items.push_back (list.substr (start, comma == std::string::npos ? std::string::npos : comma - start));

        if (comma == std::string::npos)
            break;

        start = comma + 1;
    }

    return items;
}

/** The first count audio inputs of a client, in the order it made them. */
std::vector<std::string> waitForInputs (jack_client_t* client, const std::string& owner, int count, int timeoutMs)
{
    std::vector<std::string> names;

    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        names.clear();

        if (const auto** ports = jack_get_ports (client, ("^" + owner + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput))
        {
            for (int i = 0; ports[i] != nullptr && (int) names.size() < count; ++i)
                names.emplace_back (ports[i]);

            jack_free (ports);
        }

        if ((int) names.size() == count)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (50));
    }

    return names;
}

/** Records windows until two in a row agree on every port or the deadline passes;
    prints what the ports carried. */
void measureUntilAgreed (Probe& probe, int measureMs)
{
    const auto channels = probe.records.size();
    std::vector<double> tones;

    for (size_t ch = 0; ch < probe.feeds.size(); ++ch)
        tones.push_back (frequencyOf (ch));

    // Windows of 100 ms hold a whole number of periods of every tone (110 Hz apart).
    const auto windowMs = std::clamp (measureMs / 2, 10, 100);
    const auto window = (size_t) std::max (1.0, probe.sampleRate * windowMs / 1000.0);
    const auto maxWindows = (size_t) std::max (2, measureMs / windowMs);
    // A window is looked at once a period beyond it is recorded too: an xrun or a
    // missed cycle at its end is known by then.
    probe.capacity = maxWindows * window + 16384;
    probe.recorded.assign (channels, std::vector<float> (probe.capacity, 0.0f));

    std::vector<std::vector<Measurement>> windows;
    std::vector<bool> eventFree;
    int discontinuities = 0;
    bool agreed = false;
    const auto wallDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (measureMs + 2000);

    probe.measuring = true;

    while (! agreed && windows.size() < maxWindows && std::chrono::steady_clock::now() < wallDeadline)
    {
        const auto have = probe.recordedFrames.load (std::memory_order_acquire);
        const auto margin = std::min ((size_t) probe.period.load(), (size_t) 16384);

        if ((windows.size() + 1) * window + margin > have)
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
            continue;
        }

        const auto begin = windows.size() * window;
        auto& w = windows.emplace_back();
        int mostJumps = 0;

        for (size_t ch = 0; ch < channels; ++ch)
        {
            w.push_back (measure (probe.recorded[ch], begin, begin + window, tones, probe.sampleRate));
            mostJumps = std::max (mostJumps, w.back().jumps);
        }

        // A glitch hits every port at once: counted once.
        discontinuities += mostJumps;
        const auto lo = begin > margin ? begin - margin : 0;
        eventFree.push_back (mostJumps == 0 && ! probe.xruns.anyWithin (lo, begin + window + margin)
                             && ! probe.missedCycles.anyWithin (lo, begin + window + margin));

        if (windows.size() >= 2 && eventFree[windows.size() - 1] && eventFree[windows.size() - 2])
        {
            const auto& a = windows[windows.size() - 2];
            agreed = true;

            for (size_t ch = 0; ch < channels; ++ch)
                agreed = agreed && a[ch].heard == w[ch].heard && sameLevel (a[ch], w[ch]);
        }
    }

    probe.measuring = false;
    std::this_thread::sleep_for (std::chrono::milliseconds (50));

    const auto end = windows.size() * window;
    const auto begin = end >= 2 * window ? end - 2 * window : 0;
    const auto xruns = probe.xruns.count.load(), missed = probe.missedCycles.count.load();

    if (! agreed)
        std::fprintf (stderr, "probe: no two windows agreed within %d ms (%zu windows measured)\n", measureMs, windows.size());

    for (size_t ch = 0; ch < channels; ++ch)
    {
        const auto m = measure (probe.recorded[ch], begin, end, tones, probe.sampleRate);
        const auto* all = probe.recorded[ch].data();
        float peak = 0.0f;
        unsigned long long nonFinite = 0;
        int jumps = 0;

        for (size_t i = 0; i < end; ++i)
        {
            if (std::isfinite (all[i]))
                peak = std::max (peak, std::abs (all[i]));
            else
                ++nonFinite;
        }

        for (const auto& w : windows)
            jumps += w[ch].jumps;

        std::printf ("rms out_%zu %.6f freq %.1f peak %.6f nonfinite %llu heard %d glitches %d\n",
                     ch + 1,
                     m.meanSquare >= 0.0 ? std::sqrt (m.meanSquare) : -1.0,
                     m.freq,
                     (double) peak,
                     nonFinite,
                     m.heard,
                     jumps);
    }

    std::printf ("glitches: %d (discontinuities %d, xruns %d, missed cycles %d)\n", discontinuities + xruns + missed, discontinuities, xruns, missed);
}
} // namespace

int main (int argc, char** argv)
{
    std::string target = "AudioCorvane";
    int channels = 8, settleMs = 500, measureMs = 1000;
    double amplitude = 0.5;
    int fullScale = 0;
    std::vector<std::string> inPorts, outPorts;
    bool feedOnly = false, steady = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string flag = argv[i];

        if (flag == "--feed-only" || flag == "--steady")
        {
            (flag == "--steady" ? steady : feedOnly) = true;
            continue;
        }

        if (i + 1 == argc)
            break;

        if (flag == "--client")
            target = argv[i + 1];
        else if (flag == "--channels")
            channels = std::atoi (argv[i + 1]);
        else if (flag == "--settle-ms")
            settleMs = std::atoi (argv[i + 1]);
        else if (flag == "--measure-ms")
            measureMs = std::atoi (argv[i + 1]);
        else if (flag == "--amplitude")
            amplitude = std::atof (argv[i + 1]);
        else if (flag == "--full-scale")
            fullScale = std::atoi (argv[i + 1]);
        else if (flag == "--in-ports")
            inPorts = splitList (argv[i + 1]);
        else if (flag == "--out-ports")
            outPorts = splitList (argv[i + 1]);

        ++i;
    }

    if (! inPorts.empty() || ! outPorts.empty())
    {
        if (inPorts.size() != outPorts.size())
        {
            std::fprintf (stderr, "probe: --in-ports and --out-ports need as many ports each\n");
            return 2;
        }

        channels = (int) inPorts.size();
    }

    if (channels < 1 || channels > maxChannels)
    {
        std::fprintf (stderr, "probe: --channels must be 1 to %d\n", maxChannels);
        return 2;
    }

    Probe probe;
    probe.amplitude = amplitude;
    probe.fullScale = fullScale >= 1 ? (size_t) (fullScale - 1) : (size_t) maxChannels;
    jack_status_t status {};
    probe.client = jack_client_open ("corvane_probe", JackNoStartServer, &status);

    if (probe.client == nullptr)
    {
        std::fprintf (stderr, "probe: cannot open a JACK client (status 0x%x)\n", (unsigned) status);
        return 2;
    }

    probe.sampleRate = jack_get_sample_rate (probe.client);
    probe.movingLevels = feedOnly && ! steady;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto index = std::to_string (ch + 1);
        probe.feeds.push_back (jack_port_register (probe.client, ("feed_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));

        if (! feedOnly)
            probe.records.push_back (jack_port_register (probe.client, ("record_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
    }

    jack_set_process_callback (probe.client, process, &probe);
    jack_set_xrun_callback (probe.client, noteXrun, &probe);

    if (jack_activate (probe.client) != 0)
    {
        std::fprintf (stderr, "probe: cannot activate\n");
        return 2;
    }

    if (feedOnly)
    {
        const auto inputs = waitForInputs (probe.client, target, channels, 10000);

        for (size_t ch = 0; ch < inputs.size(); ++ch)
            jack_connect (probe.client, jack_port_name (probe.feeds[ch]), inputs[ch].c_str());

        if ((int) inputs.size() < channels)
            std::fprintf (stderr, "probe: %s has only %d audio inputs\n", target.c_str(), (int) inputs.size());

        std::this_thread::sleep_for (std::chrono::milliseconds (settleMs + measureMs));
        jack_deactivate (probe.client);
        jack_client_close (probe.client);
        return (int) inputs.size() == channels ? 0 : 1;
    }

    int failures = 0;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto index = std::to_string (ch + 1);
        const auto appIn = inPorts.empty() ? target + ":in_" + index : inPorts[(size_t) ch];
        const auto appOut = outPorts.empty() ? target + ":out_" + index : outPorts[(size_t) ch];

        if (! waitForPort (probe.client, appIn, 10000) || ! waitForPort (probe.client, appOut, 10000))
        {
            std::fprintf (stderr, "probe: %s has no port %s or %s\n", target.c_str(), appIn.c_str(), appOut.c_str());
            ++failures;
            continue;
        }

        jack_connect (probe.client, jack_port_name (probe.feeds[(size_t) ch]), appIn.c_str());
        jack_connect (probe.client, appOut.c_str(), jack_port_name (probe.records[(size_t) ch]));
    }

    std::this_thread::sleep_for (std::chrono::milliseconds (settleMs));
    measureUntilAgreed (probe, measureMs);

    jack_deactivate (probe.client);
    jack_client_close (probe.client);
    return failures == 0 ? 0 : 1;
}
