#include "support/FakeOpener.h"

#include <cstdlib>
#include <thread>

FakeOpener::FakeOpener()
{
    records.getFile().createDirectory();

    const auto* path = std::getenv ("PATH");
    hadPath = path != nullptr;
    previousPath = hadPath ? path : "";

    // Placing the fake's directory first means it is found before any real opener. When PATH was
    // unset, PATH becomes the fake's directory alone.
    const std::string fake (CORVANE_TEST_FAKE_OPENER_DIR);
    ::setenv ("PATH", (fake + (hadPath ? ":" + previousPath : std::string())).c_str(), 1);
    ::setenv ("CORVANE_FAKE_OPENER_RECORDS", records.getFile().getFullPathName().toRawUTF8(), 1);
}

FakeOpener::~FakeOpener()
{
    // PATH is restored exactly, including being unset if it was unset before.
    if (hadPath)
        ::setenv ("PATH", previousPath.c_str(), 1);
    else
        ::unsetenv ("PATH");

    ::unsetenv ("CORVANE_FAKE_OPENER_RECORDS");
    records.getFile().deleteRecursively();
}

juce::Array<FakeOpener::Call> FakeOpener::waitForCalls (int count) const
{
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    juce::Array<juce::File> done;

    for (;;)
    {
        done = records.getFile().findChildFiles (juce::File::findFiles, false, "*.args");

        // When the deadline passes, whatever records exist are returned, possibly fewer than
        // count, so callers must check the size.
        if (done.size() >= count || juce::Time::getMillisecondCounter() > deadline)
            break;

        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }

    juce::Array<Call> calls;

    for (const auto& file : done)
    {
        Call call;
        // The record's file name, without its extension, is taken as the pid.
        call.pid = file.getFileNameWithoutExtension().getIntValue();

        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto* text = static_cast<const char*> (bytes.getData());

        // Arguments are separated by NUL bytes. Bytes after the last NUL are not taken as an
        // argument.
        for (size_t start = 0, i = 0; i < bytes.getSize(); ++i)
            if (text[i] == 0)
            {
                call.arguments.add (juce::String::fromUTF8 (text + start, (int) (i - start)));
                start = i + 1;
            }

        // The matching .info file gives one entry per line, with blank lines dropped.
        call.info.addLines (file.withFileExtension ("info").loadFileAsString());
        call.info.removeEmptyStrings();
        calls.add (call);
    }

    return calls;
}
