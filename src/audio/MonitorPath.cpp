/*
 * Renders the monitor section one block at a time. process reads what the router asks for, decides
 * at block start whether a source or pair change can jump at once or must fade, then runs the
 * block in chunks of at most chunkSize samples. Each chunk fills the scratch through renderSettled
 * when nothing is ramping, or through renderMoving sample by sample otherwise, and then adds the
 * tone through renderTone. write then copies the scratch into the buffer, splitting at the sample
 * where the destination switched. The ramps, source and destination persist between blocks, while
 * the tone phase is read from the router at block start and stored back at the end.
 */
#include "audio/MonitorPath.h"

#include <cmath>

namespace
{
// Both lines are written once in the life of the process, whatever happens later.
std::atomic<bool> toneChannelsLogged { false };
std::atomic<bool> toneErrorLogged { false };

bool inBuffer (int64_t channel, int numChannels) noexcept
{
    return channel >= 0 && channel < numChannels;
}

// Returns the read pointer at start for the buffer channel that input maps to. A negative input,
// or a channel outside the buffer, gives nullptr, which callers treat as a silent side.
const float* inputSide (const ChannelMap& map, const juce::AudioBuffer<float>& buffer, int input, int start) noexcept
{
    const auto channel = input >= 0 ? map.bufferForInput (input) : (int64_t) ChannelMap::unmapped;
    return inBuffer (channel, buffer.getNumChannels()) ? buffer.getReadPointer ((int) channel, start) : nullptr;
}

// out = a·ka + b·kb over n samples. A null a clears out first and a null b adds nothing, so a
// missing side reads as silence.
void mix (float* out, const float* a, float ka, const float* b, float kb, int n) noexcept
{
    if (a != nullptr)
        juce::FloatVectorOperations::copyWithMultiply (out, a, ka, n);
    else
        juce::FloatVectorOperations::clear (out, n);

    if (b != nullptr)
        juce::FloatVectorOperations::addWithMultiply (out, b, kb, n);
}

/** Polarity, swap and mono as one matrix: left' = p·left + q·right, right' = q·left + p·right. */
struct Matrix
{
    float p, q;

    // p + q is always 1. Swap 0 and mono 0 give p = 1, q = 0 (straight through), and swap 1 gives
    // p = 0, q = 1. Mono 1 with swap 0 gives h = 0.5 and p = q = 0.5, so each side becomes the
    // average. Ramped values between 0 and 1 blend these linearly.
    Matrix (float swap, float mono) noexcept
    {
        const auto h = 0.5f * mono;
        p = (1.0f - h) * (1.0f - swap) + h * swap;
        q = (1.0f - h) * swap + h * (1.0f - swap);
    }
};
} // namespace

MonitorPath::PairInBuffer MonitorPath::findPair (const ChannelMap& map, int64_t pair, int numChannels) noexcept
{
    PairInBuffer result;

    // A negative pair (none selected) yields the default: both sides -1 and not playable.
    if (pair < 0)
        return result;

    // Pair n uses device outputs 2n and 2n+1; for example pair 1 uses outputs 2 and 3.
    const auto left = map.bufferForOutput (2 * pair);
    const auto right = map.bufferForOutput (2 * pair + 1);

    result.leftOk = inBuffer (left, numChannels);
    result.rightOk = inBuffer (right, numChannels);
    result.left = result.leftOk ? (int) left : -1;
    result.right = result.rightOk ? (int) right : -1;

    // A side counts as fine when it lands in the buffer or is unmapped. A mapped side beyond the
    // buffer makes the whole pair unplayable, and at least one side must land.
    const auto leftFine = result.leftOk || left == ChannelMap::unmapped;
    const auto rightFine = result.rightOk || right == ChannelMap::unmapped;
    result.playable = leftFine && rightFine && (result.leftOk || result.rightOk);
    return result;
}

MonitorPath::Wanted MonitorPath::readWanted() const noexcept
{
    Wanted w;
    const auto left = router.selectedInputChannel.load (std::memory_order_relaxed);
    // A negative selected input means no source, so both sides stay -1.
    w.source = left >= 0 ? Source { left, router.rightInputFor (left) } : Source {};

    const auto pairB = router.speakersBPair.load (std::memory_order_relaxed);
    // Speakers B is used only when it is switched on and has a pair; otherwise the destination is
    // the selected output pair.
    const auto useB = router.speakersB.load (std::memory_order_relaxed) && pairB >= 0;
    w.destination = { useB ? (int64_t) pairB : (int64_t) router.selectedOutputPair.load (std::memory_order_relaxed), useB };
    // Without B the tone follows currentOutputPair, which can differ from selectedOutputPair. In
    // that case the tone plays on a pair apart from the programme.
    w.tonePair = useB ? (int64_t) pairB : (int64_t) currentOutputPair.load (std::memory_order_relaxed);
    w.tone = router.testToneEnabled.load (std::memory_order_relaxed);
    return w;
}

float MonitorPath::trimOf (bool speakersB) const noexcept
{
    return (speakersB ? router.trimB : router.trimA).load (std::memory_order_relaxed);
}

// Trim is aimed at the set of the destination playing now, not the wanted one. A pending set
// change keeps the old trim until the destination switches and the trim is snapped.
void MonitorPath::aimControls (const Wanted&, int length) noexcept
{
    polarityLeft.aim (router.polarityLeft.load (std::memory_order_relaxed) ? -1.0f : 1.0f, length);
    polarityRight.aim (router.polarityRight.load (std::memory_order_relaxed) ? -1.0f : 1.0f, length);
    swap.aim (router.swap.load (std::memory_order_relaxed) ? 1.0f : 0.0f, length);
    mono.aim (router.mono.load (std::memory_order_relaxed) ? 1.0f : 0.0f, length);
    gain.aim (router.gain.load (std::memory_order_relaxed), length);
    trim.aim (trimOf (destination.speakersB), length);
    monitor.aim (router.getMonitorFactor(), length);
}

bool MonitorPath::isSilent (const Source& s, const ChannelMap& map, int numChannels) const noexcept
{
    // True when neither side of the source maps into the buffer, so there is nothing audible to
    // fade out.
    const auto there = [&] (int input)
    { return input >= 0 && inBuffer (map.bufferForInput (input), numChannels); };
    return ! there (s.left) && ! there (s.right);
}

// Settled means no pending source or destination change and no ramp moving, so renderSettled can
// use constant factors for the whole chunk.
bool MonitorPath::isSettled (const Wanted& w) const noexcept
{
    return source == w.source && destination == w.destination && ! sourceLevel.isMoving() && ! destinationLevel.isMoving()
           && ! polarityLeft.isMoving() && ! polarityRight.isMoving() && ! swap.isMoving() && ! mono.isMoving()
           && ! gain.isMoving() && ! trim.isMoving() && ! monitor.isMoving();
}

//==============================================================================
void MonitorPath::process (const ChannelMap& map, const juce::AudioSourceChannelInfo& info, LevelWord* output) noexcept
{
    auto& buffer = *info.buffer;
    const auto numChannels = buffer.getNumChannels();
    const auto sampleRate = router.sampleRate.load (std::memory_order_relaxed);
    // Ramp length is 10 ms in samples: at 48 kHz, lround(480) gives 480, and a zero or tiny rate
    // still gives 1.
    const auto length = juce::jmax (1, (int) std::lround (sampleRate / 100.0));
    auto w = readWanted();

    if (w.tone)
    {
        const auto q = w.tonePair;

        if (! toneChannelsLogged.exchange (true))
            juce::Logger::writeToLog ("TEST TONE: Writing to channels " + juce::String (2 * q) + " and " + juce::String (2 * q + 1)
                                      + " (pair " + juce::String (q) + "), buffer has " + juce::String (numChannels) + " channels");

        // An unplayable tone pair disables the tone for this block only; the router flag is
        // untouched and the check repeats every block.
        if (! findPair (map, q, numChannels).playable)
        {
            if (! toneErrorLogged.exchange (true))
                juce::Logger::writeToLog ("TEST TONE ERROR: Channels " + juce::String (2 * q) + "/" + juce::String (2 * q + 1)
                                          + " out of bounds (buffer has " + juce::String (numChannels) + " channels)");
            w.tone = false;
        }

        w.tone = w.tone && info.numSamples > 0;
    }

    if (! started)
    {
        // The first block plays what is asked at once: there is nothing to fade from.
        started = true;
        source = w.source;
        destination = w.destination;
        sourceLevel.snap (1.0f);
        destinationLevel.snap (1.0f);
        aimControls (w, length);

        for (auto* r : { &polarityLeft, &polarityRight, &swap, &mono, &gain, &trim, &monitor })
            r->snap (r->getTarget());
    }

    // A source or pair that plays nothing is left at once; else it fades out first.
    if (! (source == w.source) && isSilent (source, map, numChannels))
    {
        // The level starts at 0 here, and the aim below, now toward 1, fades the new source in.
        source = w.source;
        sourceLevel.snap (0.0f);
    }

    // Otherwise a pending source aims its level at 0. renderMoving swaps sources once the level
    // reaches 0 and then fades back up.
    sourceLevel.aim (source == w.source ? 1.0f : 0.0f, length);

    if (! (destination == w.destination) && ! findPair (map, destination.pair, numChannels).playable)
    {
        destination = w.destination;
        destinationLevel.snap (0.0f);
        // Snapped along with the destination, so the new set starts at its own trim instead of
        // ramping from the old one.
        trim.snap (trimOf (destination.speakersB));
    }

    destinationLevel.aim (destination == w.destination ? 1.0f : 0.0f, length);
    aimControls (w, length);

    // The shared phase is read once. tonePhase then runs on through the chunks, and startPhase is
    // kept for the compare at the end.
    const auto startPhase = router.testTonePhase.load (std::memory_order_relaxed);
    tonePhase = startPhase;
    // Radians per sample: 1 kHz at 48 kHz gives 2π/48 ≈ 0.131, and a zero rate gives no advance.
    toneIncrement = sampleRate > 0.0 ? juce::MathConstants<double>::twoPi * router.testToneFrequency / sampleRate : 0.0;

    float sum = 0.0f;

    // The block runs in chunks of at most chunkSize, each offset by startSample; for example 600
    // samples run as 256, 256 and 88.
    for (int done = 0; done < info.numSamples; done += chunkSize)
        sum += processChunk (w, map, buffer, info.startSample + done, juce::jmin (chunkSize, info.numSamples - done), length);

    // The meter gets the block RMS of the programme's left side, and only while the current pair's
    // left side lies in the buffer.
    if (output != nullptr && info.numSamples > 0 && findPair (map, destination.pair, numChannels).leftOk)
        output->raise (std::sqrt (sum / (float) info.numSamples));

    // A restart stored by the message thread during this block must win.
    if (w.tone)
    {
        // If the compare fails, expected receives the stored value and nothing is written.
        auto expected = startPhase;
        router.testTonePhase.compare_exchange_strong (expected, tonePhase, std::memory_order_relaxed);
    }
}

float MonitorPath::processChunk (const Wanted& w, const ChannelMap& map, juce::AudioBuffer<float>& buffer, int start, int n, int length) noexcept
{
    // The destination is captured before rendering because renderMoving may switch it. write sends
    // the samples before switchAt to this old pair.
    const auto before = destination;
    auto switchAt = -1;

    if (isSettled (w))
        renderSettled (w, inputSide (map, buffer, source.left, start), inputSide (map, buffer, source.right, start), n);
    else
        switchAt = renderMoving (w, map, buffer, start, n, length);

    auto sum = 0.0f;

    // The sum is taken before renderTone, so a tone that overwrites outLeft on the routed pair is
    // not metered.
    for (int k = 0; k < n; ++k)
        sum += outLeft[(size_t) k] * outLeft[(size_t) k];

    if (w.tone)
        renderTone (w, n);

    write (w, map, buffer, before, switchAt, start, n);
    return sum;
}

void MonitorPath::renderSettled (const Wanted& w, const float* left, const float* right, int n) noexcept
{
    // No ramp is moving here, so each factor is a constant for the whole chunk.
    const Matrix m (swap.getCurrent(), mono.getCurrent());
    const auto trimmed = trim.getCurrent() * monitor.getCurrent();
    const auto ends = trimmed * destinationLevel.getCurrent();
    const auto post = sourceLevel.getCurrent() * gain.getCurrent() * ends;
    const auto pl = polarityLeft.getCurrent() * post;
    const auto pr = polarityRight.getCurrent() * post;

    mix (outLeft.data(), left, m.p * pl, right, m.q * pr, n);
    mix (outRight.data(), left, m.q * pl, right, m.p * pr, n);

    if (w.tone)
        juce::FloatVectorOperations::fill (toneFactor.data(), w.tonePair == w.destination.pair ? ends : trimmed, n);
}

int MonitorPath::renderMoving (const Wanted& w, const ChannelMap& map, const juce::AudioBuffer<float>& buffer, int start, int n, int length) noexcept
{
    auto* left = inputSide (map, buffer, source.left, start);
    auto* right = inputSide (map, buffer, source.right, start);
    const auto toneOnPair = w.tonePair == w.destination.pair;
    auto switchAt = -1;

    for (int k = 0; k < n; ++k)
    {
        // The swap waits until the old source's level has reached 0 and stopped, so the old source
        // has fully faded. The new input pointers are then fetched and the level is aimed back at
        // 1.
        if (! (source == w.source) && sourceLevel.getCurrent() == 0.0f && ! sourceLevel.isMoving())
        {
            source = w.source;
            left = inputSide (map, buffer, source.left, start);
            right = inputSide (map, buffer, source.right, start);
            sourceLevel.aim (1.0f, length);
        }

        // w is fixed for the block, so the destination can switch at most once per chunk, and
        // switchAt records that sample for write.
        if (! (destination == w.destination) && destinationLevel.getCurrent() == 0.0f && ! destinationLevel.isMoving())
        {
            destination = w.destination;
            switchAt = k;
            trim.snap (trimOf (destination.speakersB));
            destinationLevel.aim (1.0f, length);
        }

        // Every ramp advances one sample here; a ramp that has stopped just returns its current
        // value.
        const Matrix m (swap.next(), mono.next());
        const auto ends = trim.next() * monitor.next();
        const auto level = destinationLevel.next();
        const auto post = sourceLevel.next() * gain.next() * ends * level;
        const auto pl = polarityLeft.next() * post;
        const auto pr = polarityRight.next() * post;
        const auto l = left != nullptr ? left[k] * pl : 0.0f;
        const auto r = right != nullptr ? right[k] * pr : 0.0f;

        outLeft[(size_t) k] = m.p * l + m.q * r;
        outRight[(size_t) k] = m.q * l + m.p * r;
        toneFactor[(size_t) k] = toneOnPair ? ends * level : ends;
    }

    return switchAt;
}

//==============================================================================
float MonitorPath::toneSample (double& phase, double increment) const noexcept
{
    // The router flag is read per sample, so switching the tone off takes effect mid-block,
    // without a fade.
    if (! router.testToneEnabled.load (std::memory_order_relaxed))
        return 0.0f;

    const auto x = (float) (std::sin (phase) * (double) router.testToneAmplitude);
    phase += increment;

    // One subtraction keeps the phase in range as long as the increment stays below 2π, that is,
    // while the tone frequency is below the sample rate.
    if (phase >= juce::MathConstants<double>::twoPi)
        phase -= juce::MathConstants<double>::twoPi;

    return x;
}

void MonitorPath::renderTone (const Wanted& w, int n) noexcept
{
    const auto onPair = w.tonePair == w.destination.pair;

    for (int k = 0; k < n; ++k)
    {
        // toneFactor comes from the render pass of the same chunk, so the tone follows the same
        // per-sample trim, monitor factor and fade.
        const auto x = toneSample (tonePhase, toneIncrement) * toneFactor[(size_t) k];

        // On the routed pair the tone takes the place of the programme.
        if (onPair)
            outLeft[(size_t) k] = outRight[(size_t) k] = x;
        else
            toneOut[(size_t) k] = x;
    }
}

void MonitorPath::write (const Wanted& w, const ChannelMap& map, juce::AudioBuffer<float>& buffer, Destination before, int switchAt, int start, int n) noexcept
{
    // A cleared buffer means every input read was silent. Without the tone all outputs would be
    // zero, so the buffer is left as it is.
    if (buffer.hasBeenCleared() && ! w.tone)
        return;

    const auto numChannels = buffer.getNumChannels();
    const auto now = findPair (map, destination.pair, numChannels);
    // The old pair is looked up only when a switch happened in this chunk; otherwise both halves
    // use the same pair.
    const auto was = switchAt >= 0 ? findPair (map, before.pair, numChannels) : now;
    const auto toneApart = w.tone && w.tonePair != w.destination.pair;
    const auto tone = toneApart ? findPair (map, w.tonePair, numChannels) : PairInBuffer {};

    // Every channel is cleared over the chunk's range first, so any channel not written below
    // stays silent and the input is replaced.
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::clear (buffer.getWritePointer (ch, start), n);

    // put skips a side at -1 (not in the buffer) and an empty range.
    const auto put = [&] (int channel, const float* from, int first, int last)
    {
        if (channel >= 0 && last > first)
            juce::FloatVectorOperations::copy (buffer.getWritePointer (channel, start) + first, from + first, last - first);
    };

    // With a switch at k, samples [0,k) go to the old pair and [k,n) go to the new one. For
    // example, switchAt 100 with n 256 gives the old pair 100 samples and the new pair 156.
    // Without a switch, split is 0 and the whole chunk goes to the current pair.
    const auto split = switchAt >= 0 ? switchAt : 0;

    if (was.playable)
    {
        put (was.left, outLeft.data(), 0, split);
        put (was.right, outRight.data(), 0, split);
    }

    if (now.playable)
    {
        put (now.left, outLeft.data(), split, n);
        put (now.right, outRight.data(), split, n);
    }

    if (tone.playable)
    {
        // Both sides of a separate tone pair get the same mono tone from toneOut.
        put (tone.left, toneOut.data(), 0, n);
        put (tone.right, toneOut.data(), 0, n);
    }
}
