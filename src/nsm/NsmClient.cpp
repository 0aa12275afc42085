/*
 * Speaks the session-manager protocol as OSC over UDP: the constructor resolves the manager named
 * by NSM_URL and binds a socket, announce() blocks until the manager accepts, refuses or times
 * out, and startListening() then polls the socket every 20 ms from a timer. Only datagrams from
 * the manager's address and port are decoded; each message is dispatched by address, open and save
 * going to the onOpen and onSave hooks and their outcomes going back as /reply or /error. The
 * announced, refused and opened flags gate which messages count and which reports are sent.
 */
#include "nsm/NsmClient.h"

#include "remote/osc/OSCDatagramCodec.h"

namespace
{
constexpr int pollMs = 20;
constexpr int maxDatagram = 65536;

void log (const juce::String& text)
{
    juce::Logger::writeToLog ("Session manager: " + text);
}

bool hasStrings (const RemoteMessage& message, size_t count)
{
    if (message.arguments.size() < count)
        return false;

    for (size_t k = 0; k < count; ++k)
        if (message.arguments[k].type != 's')
            return false;

    return true;
}

juce::String stringAt (const RemoteMessage& message, size_t index)
{
    return index < message.arguments.size() && message.arguments[index].type == 's' ? message.arguments[index].text : juce::String();
}
} // namespace

NsmClient::NsmClient (const NsmUrl& serverToUse)
    : server (serverToUse), serverAddress (serverToUse.resolveAddress())
{
    // The socket stays null here, so announce() returns noAnswer and every send does nothing;
    // problem says why.
    if (serverAddress.isEmpty())
    {
        problem = "cannot resolve " + server.host;
        return;
    }

    socket = std::make_unique<juce::DatagramSocket> (false);

    // A manager on this computer is answered on loopback only, not on every interface.
    const auto local = serverAddress.startsWith ("127.");

    // Port 0 lets the system pick any free port.
    if (! (local ? socket->bindToPort (0, "127.0.0.1") : socket->bindToPort (0)))
    {
        problem = "cannot open a UDP socket";
        socket.reset();
    }
}

NsmClient::~NsmClient()
{
    // Stops polling before the members go away, so no tick reaches a half-destroyed client.
    stopTimer();
}

std::optional<NsmUrl> NsmClient::fromEnvironment (juce::String& why)
{
    const auto text = juce::SystemStats::getEnvironmentVariable ("NSM_URL", {});

    if (text.isEmpty())
        return {};

    auto url = NsmUrl::parse (text);

    // An unset variable gives an empty result with why untouched; a malformed one gives an empty
    // result with why set.
    if (! url)
        why = "NSM_URL is no UDP address: " + text;

    return url;
}

//==============================================================================
NsmClient::Announced NsmClient::announce (const juce::String& executable, int processId, int timeoutMs)
{
    if (socket == nullptr)
        return Announced::noAnswer;

    send ("/nsm/server/announce", { RemoteArgument::string (applicationName), RemoteArgument::string (capabilities), RemoteArgument::string (executable), RemoteArgument::int32 (apiMajor), RemoteArgument::int32 (apiMinor), RemoteArgument::int32 (processId) });

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! announced && ! refused)
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (now >= deadline)
        {
            // Example: a timeoutMs of 1500 is reported as "1 s", since the seconds are whole.
            problem = "no answer to the announce within " + juce::String (timeoutMs / 1000) + " s";
            return Announced::noAnswer;
        }

        // Waits at most the time left; a false return just loops back to the deadline check.
        receiveOne ((int) (deadline - now));
    }

    // refused is set only while not yet announced, so the loop ends with just one of the two flags
    // true.
    if (refused)
        return Announced::refused;

    // The window comes only with the open: until then there is none to show.
    reportGuiShown (false);
    return Announced::accepted;
}

void NsmClient::startListening()
{
    startTimer (pollMs);
}

void NsmClient::timerCallback()
{
    // Everything waiting now, but no longer than one batch: the window keeps its turn.
    for (int k = 0; k < 64 && receiveOne (0); ++k)
    {
    }
}

bool NsmClient::receiveOne (int timeoutMs)
{
    if (socket == nullptr || socket->waitUntilReady (true, timeoutMs) != 1)
        return false;

    // 65536 bytes holds any UDP payload, so no datagram is cut short.
    juce::HeapBlock<char> buffer (maxDatagram);
    juce::String senderAddress;
    int senderPort = 0;
    const auto size = socket->read (buffer.get(), maxDatagram, false, senderAddress, senderPort);

    if (size <= 0)
        return false;

    // Only the manager may open, save or show: anyone else on this host could send.
    if (senderAddress == serverAddress && senderPort == server.port)
        handleDatagram (buffer.get(), (size_t) size);

    return true;
}

void NsmClient::handleDatagram (const void* data, size_t size)
{
    std::vector<RemoteMessage> messages;

    // A datagram that fails to decode is dropped whole; one that decodes may hold several
    // messages, handled in order.
    if (! OSCDatagramCodec::decode (data, size, messages))
        return;

    for (const auto& message : messages)
        handle (message);
}

void NsmClient::handle (const RemoteMessage& message)
{
    const auto& address = message.address;
    // The first argument if it is a string, else empty; replies and errors name the request they
    // answer there.
    const auto about = stringAt (message, 0);

    if (address == "/reply" && about == "/nsm/server/announce")
    {
        announced = true;
        managerName = stringAt (message, 2);
        managerCapabilities = stringAt (message, 3);
        log ("announced to " + managerName + " (" + managerCapabilities + "): " + stringAt (message, 1));
    }
    else if (address == "/error" && about == "/nsm/server/announce")
    {
        // An error after acceptance only updates problem: it cannot turn an accepted announce into
        // a refusal.
        refused = ! announced;
        const auto code = message.arguments.size() > 1 ? message.arguments[1].integer : 0;
        problem = "the announce was refused (" + juce::String (code) + "): " + stringAt (message, 2);
    }
    else if (! announced)
    {
        // Nothing but the announce's answer means anything before it.
    }
    else if (address == "/nsm/client/open")
    {
        handleOpen (message);
    }
    else if (address == "/nsm/client/save")
    {
        handleSave();
    }
    else if (address == "/nsm/client/show_optional_gui")
    {
        if (onShowGui)
            onShowGui();
    }
    else if (address == "/nsm/client/hide_optional_gui")
    {
        if (onHideGui)
            onHideGui();
    }
    else if (address == "/nsm/client/session_is_loaded")
    {
        log ("the session is loaded");
    }
    else if (address == "/reply" || address == "/error")
    {
        // For example an /error about /nsm/server/save logs "error to /nsm/server/save: " and its
        // third argument, the text after path and code.
        log (address.substring (1) + " to " + about + ": " + stringAt (message, address == "/error" ? 2 : 1));
    }
}

void NsmClient::handleOpen (const RemoteMessage& message)
{
    // Path, display name and client id must be the first three arguments, all strings.
    if (! hasStrings (message, 3))
    {
        reply ("/nsm/client/open", { general, "expected a path, a display name and a client id" }, {});
        return;
    }

    // Without the switch capability the manager opens once; another state would need a restart.
    if (opened)
    {
        reply ("/nsm/client/open", { notNow, "Audio Corvane opens one session per start" }, {});
        return;
    }

    const auto path = stringAt (message, 0);
    displayName = stringAt (message, 1);
    clientId = stringAt (message, 2);
    log ("open " + path + " as " + clientId + " in session " + displayName);

    // opened stays false on failure, so the manager may send the open again.
    const auto outcome = onOpen ? onOpen (path, displayName, clientId) : Outcome { general, "not ready" };
    opened = ! outcome.failed();
    reply ("/nsm/client/open", outcome, "Opened");
}

void NsmClient::handleSave()
{
    if (! opened)
    {
        reply ("/nsm/client/save", { noSessionOpen, "nothing is open yet" }, {});
        return;
    }

    const auto why = onSave ? onSave() : juce::String ("not ready");
    // An empty string from onSave means success; any other text becomes the /error message with
    // code general.
    reply ("/nsm/client/save", why.isEmpty() ? Outcome {} : Outcome { general, why }, "Saved");

    // Only a successful save tells the manager the state is clean.
    if (why.isEmpty())
        reportDirty (false);
}

//==============================================================================
void NsmClient::reportDirty (bool dirty)
{
    // Before an open there is nothing to be dirty, so nothing is sent.
    if (opened)
        send (dirty ? "/nsm/client/is_dirty" : "/nsm/client/is_clean", {});
}

void NsmClient::reportGuiShown (bool shown)
{
    if (announced)
        send (shown ? "/nsm/client/gui_is_shown" : "/nsm/client/gui_is_hidden", {});
}

void NsmClient::requestSessionSave()
{
    if (announced && managerCanSaveSession())
        send ("/nsm/server/save", {});
}

void NsmClient::reply (const juce::String& path, const Outcome& outcome, const juce::String& success)
{
    if (outcome.failed())
    {
        log (path + " failed (" + juce::String (outcome.code) + "): " + outcome.message);
        // An error carries the request path, the code and the text, the same order handle() reads
        // from an incoming /error.
        send ("/error", { RemoteArgument::string (path), RemoteArgument::int32 (outcome.code), RemoteArgument::string (outcome.message) });
        return;
    }

    send ("/reply", { RemoteArgument::string (path), RemoteArgument::string (success) });
}

void NsmClient::send (const juce::String& address, std::vector<RemoteArgument> arguments)
{
    if (socket == nullptr)
        return;

    const auto datagram = OSCDatagramCodec::encode ({ address, std::move (arguments) });

    // A failed write is logged and not retried.
    if (socket->write (serverAddress, server.port, datagram.getData(), (int) datagram.getSize()) < 0)
        log ("could not send " + address);
}
