// Sends a burst of "/output/pair" messages (int argument 0, 1, 2, ... modulo 64)
// to a UDP port on this machine, as fast as it can.
//
//   corvane_osc_flood PORT COUNT

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf (stderr, "usage: corvane_osc_flood PORT COUNT\n");
        return 2;
    }

    const auto port = std::atoi (argv[1]);
    const auto count = std::atoi (argv[2]);
    const auto fd = ::socket (AF_INET, SOCK_DGRAM, 0);

    sockaddr_in target {};
    target.sin_family = AF_INET;
    target.sin_port = htons ((uint16_t) port);
    target.sin_addr.s_addr = htonl (INADDR_LOOPBACK);

    // "/output/pair" padded to 16 bytes, ",i" padded to 4, then the big-endian int32.
    unsigned char datagram[24] = {};
    std::memcpy (datagram, "/output/pair", 12);
    std::memcpy (datagram + 16, ",i", 2);

    int sent = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto value = htonl ((uint32_t) (i % 64));
        std::memcpy (datagram + 20, &value, 4);
        sent += ::sendto (fd, datagram, sizeof (datagram), 0, (sockaddr*) &target, sizeof (target)) == (ssize_t) sizeof (datagram) ? 1 : 0;
    }

    ::close (fd);
    std::printf ("sent %d\n", sent);
    return 0;
}
