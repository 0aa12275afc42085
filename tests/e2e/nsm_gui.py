#!/usr/bin/env python3
"""Stands in for a session manager's GUI in the end-to-end tests: announces itself
to the server at SERVER_PORT from one loopback socket, writes every message the
server sends to LOG (one per line: address and arguments), and sends the commands
written to the FIFO COMMANDS from the same socket, one per line: the address and
then tab-separated arguments, each "s:text", "i:number" or "f:number".

    nsm_gui.py SERVER_PORT LOG COMMANDS
"""

import os
import select
import socket
import struct
import sys


def pad(data):
    return data + b"\0" * (4 - len(data) % 4)


def encode(address, arguments):
    tags, payload = ",", b""
    for argument in arguments:
        kind, _, value = argument.partition(":")
        tags += kind
        if kind == "s":
            payload += pad(value.encode())
        elif kind == "i":
            payload += struct.pack(">i", int(value))
        elif kind == "f":
            payload += struct.pack(">f", float(value))
        else:
            raise ValueError(argument)
    return pad(address.encode()) + pad(tags.encode()) + payload


def read_string(data, at):
    end = data.index(b"\0", at)
    return data[at:end].decode(), (end + 4) & ~3


def decode(data):
    address, at = read_string(data, 0)
    tags, at = read_string(data, at)
    values = []
    for kind in tags[1:]:
        if kind == "s":
            value, at = read_string(data, at)
        elif kind == "i":
            value, at = struct.unpack(">i", data[at:at + 4])[0], at + 4
        elif kind == "f":
            value, at = round(struct.unpack(">f", data[at:at + 4])[0], 3), at + 4
        else:
            value = "?" + kind
        values.append(str(value))
    return " ".join([address] + values)


def main():
    server = ("127.0.0.1", int(sys.argv[1]))
    log = open(sys.argv[2], "a", buffering=1)
    commands = os.open(sys.argv[3], os.O_RDWR | os.O_NONBLOCK)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind(("127.0.0.1", 0))
    sock.sendto(encode("/nsm/gui/gui_announce", []), server)
    pending = b""
    while True:
        ready, _, _ = select.select([sock, commands], [], [])
        if sock in ready:
            data, _ = sock.recvfrom(65536)
            log.write(decode(data) + "\n")
        if commands in ready:
            pending += os.read(commands, 65536)
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                parts = line.decode().split("\t")
                if parts[0]:
                    sock.sendto(encode(parts[0], parts[1:]), server)


if __name__ == "__main__":
    main()
