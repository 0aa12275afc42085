// One 16 ms tick plus the painting it asks for, for a window's worth of meters:
// 32 segment meters of strip size and 32 track-row bars. With signal every meter
// moves; in silence, once the decay has reached the floor, nothing is painted.
//
// The frame benchmarks paint a window's meters as the framework does on a tick:
// 32 channel strips of the size the 800 x 600 window gives them, the output meter
// and 32 track-row bars, each painted only where its tick asked for a repaint.
// Their time per iteration is the cost of one frame.

#include "channels/ChannelStrip.h"
#include "channels/IntegratedOutputMeter.h"
#include "channels/MiniMeter.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <cmath>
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

//==============================================================================
struct WindowFrame
{
    /** In the default window 32 inputs get strips of side 93, and 8 inputs 189. */
    WindowFrame (int inputs, int stripSide)
    {
        for (int i = 0; i < inputs; ++i)
        {
            auto& strip = meters.emplace_back (std::make_unique<ChannelStrip> (i, "Track " + juce::String (i + 1)));
            strip->setBounds (0, 0, stripSide, stripSide);
            auto& bar = meters.emplace_back (std::make_unique<MiniMeter>());
            bar->setBounds (0, 0, 40, 6);
        }

        auto& output = meters.emplace_back (std::make_unique<IntegratedOutputMeter>());
        output->setBounds (0, 0, 150, 216);
    }

    /** Levels that move as music does: each channel between -30 and -3 dB at its own pace. */
    void raiseMovingLevels (int frame)
    {
        const auto seconds = 0.016 * (double) frame;

        for (size_t i = 0; i < meters.size(); ++i)
        {
            const auto channel = (double) (i / 2);
            const auto dB = -16.5 + 13.5 * std::sin (2.0 * juce::MathConstants<double>::pi * (0.7 + 0.13 * channel) * seconds + channel);
            meters[i]->getLevelWord().raise ((float) std::pow (10.0, dB / 20.0));
        }
    }

    /** One tick of every meter and the painting of what it asked to repaint. */
    void tickAndPaint()
    {
        for (auto& meter : meters)
        {
            const auto area = meter->tick();

            if (area.isEmpty())
                continue;

            juce::Graphics g (canvas);
            g.reduceClipRegion (area);
            meter->paintEntireComponent (g, false);
            ++painted;
            paintedPixels += area.getWidth() * area.getHeight();
        }
    }

    juce::Image canvas { juce::Image::ARGB, 200, 216, true };
    std::vector<std::unique_ptr<AudioMeterBase>> meters;
    long painted = 0;
    long paintedPixels = 0;
};

void BM_WindowFrameWithSignal (benchmark::State& state)
{
    WindowFrame window ((int) state.range (0), (int) state.range (1));
    int frame = 0;

    for (auto _ : state)
    {
        window.raiseMovingLevels (frame++);
        window.tickAndPaint();
    }

    state.counters["painted_per_frame"] = (double) window.painted / (double) state.iterations();
    state.counters["pixels_per_frame"] = (double) window.paintedPixels / (double) state.iterations();
}

void BM_WindowFrameInSilence (benchmark::State& state)
{
    WindowFrame window ((int) state.range (0), (int) state.range (1));

    for (int frame = 0; frame < 400; ++frame) // the decay and the held peaks run out
    {
        if (frame < 10)
            window.raiseMovingLevels (frame);

        window.tickAndPaint();
    }

    window.painted = 0;
    window.paintedPixels = 0;

    for (auto _ : state)
        window.tickAndPaint();

    state.counters["painted_per_frame"] = (double) window.painted / (double) state.iterations();
}

/** A whole meter painted at once, as on hover, selection or resize. */
template <typename Meter>
void BM_FullPaint (benchmark::State& state, std::unique_ptr<Meter> meter, int w, int h)
{
    meter->setBounds (0, 0, w, h);
    meter->getLevelWord().raise (0.3f);
    meter->advance();
    juce::Image canvas (juce::Image::ARGB, w, h, true);

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        meter->paintEntireComponent (g, false);
    }
}

void BM_FullPaintStrip (benchmark::State& state)
{
    const auto side = (int) state.range (0);
    BM_FullPaint (state, std::make_unique<ChannelStrip> (0, "Track"), side, side);
}

void BM_FullPaintOutputMeter (benchmark::State& state)
{
    BM_FullPaint (state, std::make_unique<IntegratedOutputMeter>(), 150, 216);
}
} // namespace

BENCHMARK (BM_MeterTickWithSignal)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_MeterTickInSilence)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WindowFrameWithSignal)->Args ({ 32, 93 })->Args ({ 8, 189 })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_WindowFrameInSilence)->Args ({ 32, 93 })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FullPaintStrip)->Arg (93)->Arg (189)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FullPaintOutputMeter)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
