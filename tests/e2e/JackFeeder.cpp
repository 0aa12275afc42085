// A JACK client for end-to-end tests and benchmarks that only feeds: a sine into
// each of the first N audio inputs of a client (any client: the app, a mixer, a
// meter bridge), until it is stopped or --seconds have passed.
//
//   corvane_jack_feeder [--client NAME] [--channels N] [--moving] [--seconds S]
//
// Input k (from 1) gets 110 * (k + 1) Hz. Without --moving each input keeps a level
// of its own, printed at start as "level <k> <rms>" lines: the RMS in the middle of
// segment s of a 24-segment meter from -60 to 0 dB, where s runs 22, 19, ..., 1 over
// eight inputs and starts again. With --moving the levels move between -30 and -3 dB,
// each input at its own pace, as music does, so that every meter keeps changing.

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int maxChannels = 128;

std::atomic<bool> stopRequested { false };

struct Feeder
{
    std::vector<jack_port_t*> ports;
    std::vector<double> rms;
    double sampleRate = 48000.0;
    unsigned long long frame = 0;
    bool moving = false;
};

double frequencyOf (size_t channel) { return 110.0 * (double) (channel + 2); }

/** The RMS at the middle of one segment of the meters' scale (-60 dB at 0, 0 dB at 24). */
double fixedRmsOf (size_t channel)
{
    const auto segment = 22.0 - 3.0 * (double) (channel % 8);
    const auto dB = 60.0 * (segment + 0.5) / 24.0 - 60.0;
    return std::pow (10.0, dB / 20.0);
}

double movingRmsOf (size_t channel, double seconds)
{
    const auto rate = 0.7 + 0.13 * (double) channel;
    const auto dB = -16.5 + 13.5 * std::sin (2.0 * M_PI * rate * seconds + (double) channel);
    return std::pow (10.0, dB / 20.0);
}

int process (jack_nframes_t numFrames, void* arg)
{
    auto& f = *static_cast<Feeder*> (arg);

    for (size_t ch = 0; ch < f.ports.size(); ++ch)
    {
        auto* out = static_cast<float*> (jack_port_get_buffer (f.ports[ch], numFrames));
        const auto rms = f.moving ? movingRmsOf (ch, (double) f.frame / f.sampleRate) : f.rms[ch];
        const auto amplitude = rms * std::sqrt (2.0);

        for (jack_nframes_t k = 0; k < numFrames; ++k)
            out[k] = (float) (amplitude * std::sin (2.0 * M_PI * frequencyOf (ch) * (double) (f.frame + k) / f.sampleRate));
    }

    f.frame += numFrames;
    return 0;
}

/** The first count audio inputs of a client, in the order it made them. */
std::vector<std::string> waitForInputs (jack_client_t* client, const std::string& owner, int count, int timeoutMs)
{
    std::vector<std::string> names;

    for (int waited = 0; waited < timeoutMs; waited += 50)
    {
        names.clear();

        if (const auto** found = jack_get_ports (client, ("^" + owner + ":").c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput))
        {
            for (int i = 0; found[i] != nullptr && (int) names.size() < count; ++i)
                names.emplace_back (found[i]);

            jack_free (found);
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
    int channels = 8;
    double seconds = 3600.0;
    Feeder feeder;

    for (int i = 1; i < argc; ++i)
    {
        const std::string flag = argv[i];

        if (flag == "--moving")
            feeder.moving = true;
        else if (i + 1 < argc && flag == "--client")
            target = argv[++i];
        else if (i + 1 < argc && flag == "--channels")
            channels = std::atoi (argv[++i]);
        else if (i + 1 < argc && flag == "--seconds")
            seconds = std::atof (argv[++i]);
    }

    if (channels < 1 || channels > maxChannels)
    {
        std::fprintf (stderr, "feeder: --channels must be 1 to %d\n", maxChannels);
        return 2;
    }

    jack_status_t status {};
    auto* client = jack_client_open ("corvane_feeder", JackNoStartServer, &status);

    if (client == nullptr)
    {
        std::fprintf (stderr, "feeder: cannot open a JACK client (status 0x%x)\n", (unsigned) status);
        return 2;
    }

    feeder.sampleRate = jack_get_sample_rate (client);

    for (int ch = 0; ch < channels; ++ch)
    {
        feeder.ports.push_back (jack_port_register (client, ("feed_" + std::to_string (ch + 1)).c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0));
        feeder.rms.push_back (fixedRmsOf ((size_t) ch));

        if (! feeder.moving)
            std::printf ("level %d %.6f\n", ch + 1, feeder.rms.back());
    }

    std::fflush (stdout);
    jack_set_process_callback (client, process, &feeder);

    if (jack_activate (client) != 0)
    {
        std::fprintf (stderr, "feeder: cannot activate\n");
        return 2;
    }

    const auto inputs = waitForInputs (client, target, channels, 10000);

    for (size_t ch = 0; ch < inputs.size(); ++ch)
        jack_connect (client, jack_port_name (feeder.ports[ch]), inputs[ch].c_str());

    if ((int) inputs.size() < channels)
    {
        std::fprintf (stderr, "feeder: %s has only %d audio inputs\n", target.c_str(), (int) inputs.size());
        jack_client_close (client);
        return 1;
    }

    std::signal (SIGTERM, [] (int)
                 { stopRequested = true; });
    std::signal (SIGINT, [] (int)
                 { stopRequested = true; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double> (seconds);

    while (! stopRequested && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (50));

    jack_deactivate (client);
    jack_client_close (client);
    return 0;
}
