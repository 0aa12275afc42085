// A JACK client for end-to-end tests: it feeds a different sine into each input
// port of the app under test, records each of its output ports, and prints the
// RMS of every recorded port, its frequency (from upward zero crossings), its
// largest magnitude and how many samples were not finite, as
// "rms <port> <value> freq <hz> peak <value> nonfinite <count>" lines.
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
// that every meter keeps changing, until --measure-ms has passed.
//
//   corvane_jack_probe ... --feed-only

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int maxChannels = 32;

struct Probe
{
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> feeds, records;
    double sampleRate = 48000.0;
    unsigned long long frame = 0;
    std::atomic<bool> measuring { false };
    bool movingLevels = false;
    double sums[maxChannels] {};
    unsigned long long counted[maxChannels] {};
    unsigned long long upCrossings[maxChannels] {};
    unsigned long long nonFinite[maxChannels] {};
    float peaks[maxChannels] {};
    float last[maxChannels] {};
    double amplitude = 0.5;
    size_t fullScale = maxChannels;
};

double frequencyOf (size_t channel) { return 220.0 + 110.0 * (double) channel; }

/** Between -30 and -3 dB, each channel at its own pace. */
double movingGainOf (size_t channel, double seconds)
{
    const auto rate = 0.7 + 0.13 * (double) channel;
    const auto dB = -16.5 + 13.5 * std::sin (2.0 * M_PI * rate * seconds + (double) channel);
    return std::pow (10.0, dB / 20.0);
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
    {
        for (size_t ch = 0; ch < p.records.size(); ++ch)
        {
            const auto* in = static_cast<const float*> (jack_port_get_buffer (p.records[ch], numFrames));

            for (jack_nframes_t k = 0; k < numFrames; ++k)
            {
                if (! std::isfinite (in[k]))
                {
                    ++p.nonFinite[ch];
                    continue;
                }

                p.peaks[ch] = std::max (p.peaks[ch], std::abs (in[k]));
                p.sums[ch] += (double) in[k] * (double) in[k];

                if (p.last[ch] < 0.0f && in[k] >= 0.0f)
                    ++p.upCrossings[ch];

                p.last[ch] = in[k];
            }

            p.counted[ch] += numFrames;
        }
    }

    return 0;
}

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
} // namespace

int main (int argc, char** argv)
{
    std::string target = "AudioCorvane";
    int channels = 8, settleMs = 500, measureMs = 1000;
    double amplitude = 0.5;
    int fullScale = 0;
    std::vector<std::string> inPorts, outPorts;
    bool feedOnly = false;

    for (int i = 1; i < argc; ++i)
    {
        const std::string flag = argv[i];

        if (flag == "--feed-only")
        {
            feedOnly = true;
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
    probe.movingLevels = feedOnly;

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto index = std::to_string (ch + 1);
        probe.feeds.push_back (jack_port_register (probe.client, ("feed_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));

        if (! feedOnly)
            probe.records.push_back (jack_port_register (probe.client, ("record_" + index).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
    }

    jack_set_process_callback (probe.client, process, &probe);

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
    probe.measuring = true;
    std::this_thread::sleep_for (std::chrono::milliseconds (measureMs));
    probe.measuring = false;
    std::this_thread::sleep_for (std::chrono::milliseconds (50));

    jack_deactivate (probe.client);

    for (int ch = 0; ch < channels; ++ch)
    {
        const auto n = probe.counted[ch];
        const auto rms = n > 0 ? std::sqrt (probe.sums[ch] / (double) n) : -1.0;
        const auto freq = n > 0 ? (double) probe.upCrossings[ch] * probe.sampleRate / (double) n : 0.0;
        std::printf ("rms out_%d %.6f freq %.1f peak %.6f nonfinite %llu\n", ch + 1, rms, freq, (double) probe.peaks[ch], probe.nonFinite[ch]);
    }

    jack_client_close (probe.client);
    return failures == 0 ? 0 : 1;
}
