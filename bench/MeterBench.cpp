// One 16 ms tick plus the painting it asks for, for a window's worth of meters:
// 32 segment meters of strip size and 32 track-row bars. With signal every meter
// moves; in silence, once the decay has reached the floor, nothing is painted.

#include "channels/IntegratedOutputMeter.h"
#include "channels/MiniMeter.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace
{
struct MeterWindow
{
    MeterWindow()
    {
        for (int i = 0; i < 32; ++i)
        {
            auto& segments = meters.emplace_back (std::make_unique<IntegratedOutputMeter>());
            segments->setBounds (0, 0, 150, 150);
            auto& bar = meters.emplace_back (std::make_unique<MiniMeter>());
            bar->setBounds (0, 0, 200, 10);
        }
    }

    /** Returns how many meters were painted. */
    int tickAndPaint()
    {
        int painted = 0;

        for (auto& meter : meters)
        {
            if (! meter->advance())
                continue;

            juce::Graphics g (canvas);
            meter->paintEntireComponent (g, false);
            ++painted;
        }

        return painted;
    }

    juce::Image canvas { juce::Image::ARGB, 200, 150, true };
    std::vector<std::unique_ptr<AudioMeterBase>> meters;
};

void BM_MeterTickWithSignal (benchmark::State& state)
{
    MeterWindow window;
    juce::Random random (42);
    long painted = 0;

    for (auto _ : state)
    {
        for (auto& meter : window.meters)
            meter->getLevelWord().raise (0.05f + 0.5f * random.nextFloat());

        painted += window.tickAndPaint();
    }

    state.counters["painted_per_tick"] = (double) painted / (double) state.iterations();
}

void BM_MeterTickInSilence (benchmark::State& state)
{
    MeterWindow window;

    for (auto& meter : window.meters)
        meter->getLevelWord().raise (0.5f);

    for (int tick = 0; tick < 400; ++tick) // the decay and the held peaks run out
        window.tickAndPaint();

    long painted = 0;

    for (auto _ : state)
        painted += window.tickAndPaint();

    state.counters["painted_per_tick"] = (double) painted / (double) state.iterations();
}
} // namespace

BENCHMARK (BM_MeterTickWithSignal)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeterTickInSilence)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
