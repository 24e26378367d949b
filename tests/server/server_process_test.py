#!/usr/bin/env python3
"""The real velkaro-server process, over loopback sockets.

Usage: server_process_test.py PATH/TO/velkaro-server [unittest arguments]
Every test starts its own server on a free port and waits on reads with
time-outs, never on fixed sleeps."""
import os
import queue
import re
import select
import signal
import socket
import subprocess
import sys
import threading
import time
import unittest

SERVER = None
WAIT = 5.0  # the longest any single expected event may take


def loopback_ipv6():
    """Whether this machine has IPv6 on loopback at all."""
    try:
        with socket.socket(socket.AF_INET6, socket.SOCK_STREAM) as s:
            s.bind(("::1", 0))
        return True
    except OSError:
        return False


class PortTaken(Exception):
    """The port a test picked was taken by another process before the server bound it."""


class Server:
    def __init__(self, *args, env=None):
        environment = dict(os.environ)
        environment.pop("VELKARO_SERVER_PORT", None)
        environment.update(env or {})
        if "--port" not in args and "VELKARO_SERVER_PORT" not in environment:
            args = ("--port", "0", *args)  # a free port, never the default one
        self.process = subprocess.Popen([SERVER, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        env=environment, text=True)
        self.log = queue.Queue()
        self.seen = []
        self.pump = threading.Thread(target=self._pump, daemon=True)
        self.pump.start()
        try:
            line = self.wait_log(r"listening on port (\d+) \((.*)\)")
        except AssertionError:
            if self.process.poll() is not None and "Address already in use" in self.process.stderr.read():
                raise PortTaken()
            raise
        self.port = int(line.group(1))
        self.ipv6 = "IPv6" in line.group(2)

    def _pump(self):
        for line in self.process.stdout:
            self.log.put(line.rstrip("\n"))

    def wait_log(self, pattern):
        """Waits for a log line matching pattern (lines seen before count too)."""
        for line in self.seen:
            if (m := re.search(pattern, line)):
                return m
        deadline = time.monotonic() + WAIT
        while True:
            try:
                line = self.log.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                raise AssertionError(f"no log line like {pattern!r}; seen {self.seen}")
            self.seen.append(line)
            if (m := re.search(pattern, line)):
                return m

    def connect(self, host="127.0.0.1", source=None, hello=True):
        return Client(host, self.port, source, hello)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.pump.join(timeout=WAIT)
        self.process.stdout.close()
        self.process.stderr.close()


class Client:
    def __init__(self, host, port, source=None, hello=True):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        if source:
            self.sock.bind((source, 0))
        self.sock.settimeout(WAIT)
        self.sock.connect((host, port))
        self.buffer = b""
        if hello:
            self.write(b"chess\n")

    def write(self, data):
        self.sock.sendall(data)

    def line(self, text):
        self.write(text.encode() + b"\n")

    def read(self, count=1):
        """The next `count` messages, each without its CR LF."""
        out = []
        while len(out) < count:
            if b"\r\n" in self.buffer:
                message, self.buffer = self.buffer.split(b"\r\n", 1)
                out.append(message)
                continue
            data = self.sock.recv(65536)
            if not data:
                raise AssertionError(f"closed after {out}, tail {self.buffer!r}")
            self.buffer += data
        return out

    def texts(self, count=1):
        return [m.decode() for m in self.read(count)]

    def closed(self):
        """Whether the server closes the connection (all messages before it are read)."""
        try:
            while True:
                data = self.sock.recv(65536)
                if not data:
                    return True
                self.buffer += data
        except ConnectionResetError:
            return True
        except socket.timeout:
            return False

    def nothing_pending(self):
        """Nothing more arrives: checked by a round trip that answers with a known message."""
        self.line("code")
        got = self.texts(1)[0]
        return got.startswith("speak|Your game code is") or got == "speak|You have no game yet."

    def close(self):
        self.sock.close()


class ServerTest(unittest.TestCase):
    args = ()

    def setUp(self):
        self.server = Server(*self.args)
        self.clients = []

    def tearDown(self):
        for c in self.clients:
            c.close()
        self.server.stop()

    def client(self, *args, **kwargs):
        c = self.server.connect(*args, **kwargs)
        self.clients.append(c)
        return c

    def host(self, host_address="127.0.0.1"):
        c = self.client(host_address)
        c.line("new")
        spoken = c.texts()[0]
        m = re.fullmatch(r"speak\|Your game code is ([1-9]\d{5})\.", spoken)
        self.assertIsNotNone(m, spoken)
        return c, m.group(1)

    def pair(self, guest_address="127.0.0.1"):
        host, code = self.host()
        guest = self.client(guest_address)
        guest.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])
        self.assertTrue(guest.texts()[0].startswith("speak|You have joined"))
        return host, guest, code


class Game(ServerTest):
    def test_whole_game_relayed_in_order(self):
        # The guest comes over IPv6 where the machine has it; the server must then serve it.
        self.assertEqual(self.server.ipv6, loopback_ipv6())
        guest_address = "::1" if self.server.ipv6 else "127.0.0.1"
        host, code = self.host()
        host.line("code")
        self.assertEqual(host.texts(), [f"speak|Your game code is {code}."])
        guest = self.client(guest_address)
        guest.line("code")
        self.assertEqual(guest.texts(), ["speak|You have no game yet."])
        guest.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])
        self.assertEqual(guest.texts(), ["speak|You have joined the game. Your friend chooses the variant and the colours."])
        # Several lines in one write, one line split over writes, CR LF or LF.
        host.write(b"send board|black|standard\nsend speak|Knight at g1 to f3.\r\nsend play|sel")
        host.write(b"ect.ogg\nsend quit\nsend joined\nsend \njoined\n|x\nsend move|g1|f3\n")
        # "send " then a line feed relays an empty message; "joined" and "|x" alone are no commands.
        self.assertEqual(guest.texts(5), ["board|black|standard", "speak|Knight at g1 to f3.", "play|select.ogg",
                                          "", "move|g1|f3"])
        guest.write("send speak|Caf\u00e9 \u265e\n".encode())
        self.assertEqual(host.texts(), ["speak|Caf\u00e9 \u265e"])
        self.assertTrue(guest.nothing_pending())
        guest.line("quit")
        self.assertEqual(host.texts(), ["quit"])
        self.assertEqual(guest.texts(), ["quit"])
        # The log names the game by a number; its code, the key to it, is never written.
        for event in (r"connection 1 from 127\.0\.0\.1 accepted", r"connection 1 opened game number 1$",
                      r"connection 2 joined game number 1$", r"connection 2 left game number 1$"):
            self.server.wait_log(event)
        for line in self.server.seen:
            self.assertRegex(line, r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z ")
            self.assertNotIn(code, line)

    def test_failed_joins_speak_then_quit(self):
        host, guest, code = self.pair()
        cases = [("join", "speak|You gave no game code."),
                 ("join x1", "speak|A game code has six digits."),
                 ("join 42", "speak|There is no game with code 42."),
                 ("join " + code, f"speak|Game {code} already has two players.")]
        for line, spoken in cases:
            with self.subTest(line=line):
                other = self.client(source="127.0.0.3")
                other.line(line)
                self.assertEqual(other.texts(2), [spoken, "quit"])
        self.assertTrue(host.nothing_pending())

    def test_joins_are_rate_limited(self):
        host, code = self.host()
        guesser = self.client()
        for _ in range(5):
            guesser.line("join 999999" if code != "999999" else "join 999998")
            self.assertEqual(guesser.texts(2)[1], "quit")
        guesser.line("join " + code)  # even the right code waits now
        self.assertEqual(guesser.texts(2), ["speak|Too many attempts to join. Please wait a minute and try again.", "quit"])
        # A fresh connection from the same address shares the address's count...
        again = self.client()
        again.line("join " + code)
        self.assertEqual(again.texts(2)[0], "speak|Too many attempts to join. Please wait a minute and try again.")
        # ...and another address is not held back.
        other = self.client(source="127.0.0.2")
        other.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])

    def test_second_new_replaces_the_game(self):
        host, guest, code = self.pair()
        host.line("new")
        second = host.texts()[0]
        self.assertNotIn(code, second)
        self.assertEqual(guest.texts(2), ["speak|Your friend has left the game.", "quit"])

    def test_partner_leaving_is_told(self):
        for how in ("close", "shutdown-write"):
            with self.subTest(how=how):
                host, guest, code = self.pair()
                if how == "close":
                    guest.close()
                else:
                    guest.sock.shutdown(socket.SHUT_WR)
                self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])
                self.server.wait_log(r"closed: closed by the client")


class ShortLines(ServerTest):
    args = ("--max-line", "100",)

    def test_max_line_sets_the_longest_line(self):
        host, guest, code = self.pair()
        guest.write(b"send " + b"a" * 95 + b"\n")  # 100 bytes before the line feed
        self.assertEqual(host.read(), [b"a" * 95])
        guest.write(b"send " + b"a" * 96 + b"\n")
        self.assertTrue(guest.closed())
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])
        self.server.wait_log(r"closed: line too long")


class Limits(ServerTest):
    args = ("--max-connections", "4", "--max-per-address", "3")

    def test_long_line_closes_only_that_connection(self):
        cases = ((8192, b"\r\n", False), (8192, b"\n", False), (8193, b"\r\n", True), (8193, b"\n", True),
                 (100000, b"\n", True))
        for size, end, closes in cases:
            with self.subTest(size=size, end=end):
                host, guest, code = self.pair()
                guest.write(b"send " + b"a" * (size - 5) + end)
                if closes:
                    self.assertTrue(guest.closed())
                    self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])
                    self.server.wait_log(r"closed: line too long")
                else:
                    self.assertEqual(host.read(), [b"a" * (size - 5)])
                    guest.line("quit")
                    self.assertEqual(host.texts(), ["quit"])
                for c in (host, guest):
                    c.close()
                    self.clients.remove(c)

    def test_bad_bytes_never_reach_the_partner_half_framed(self):
        host, guest, code = self.pair()
        guest.write(b"send speak|\xff\xfe\nsend speak|a\x00b\nsend \xc3\nsend speak|ok\nsend speak|no line feed")
        self.assertEqual(host.read(), [b"speak|ok"])
        guest.close()
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])

    def test_connection_caps(self):
        first = [self.client() for _ in range(3)]
        for c in first:
            self.assertTrue(c.nothing_pending())
        refused = self.client()
        self.assertEqual(refused.texts(2), ["speak|The server is busy. Please try again later.", "quit"])
        self.assertTrue(refused.closed())
        self.server.wait_log(r"connection 4 from 127\.0\.0\.1 refused: too many connections")
        self.client(source="127.0.0.2")
        self.server.wait_log(r"from 127\.0\.0\.2 accepted")
        full = self.client(source="127.0.0.3")
        self.assertEqual(full.texts(2)[0], "speak|The server is busy. Please try again later.")
        # A place that frees up can be taken again.
        first[0].close()
        self.server.wait_log(r"connection 1 closed")
        self.assertTrue(self.client(source="127.0.0.3").nothing_pending())


def write_behind(client, data):
    """Writes on a thread of its own: the server may stop reading the writer
    for a while (back-pressure), and the test reads meanwhile."""
    def write():
        client.sock.settimeout(None)
        try:
            client.sock.sendall(data)
        except OSError:
            pass  # cut off, which the test checks
    thread = threading.Thread(target=write, daemon=True)
    thread.start()
    return thread


class SlowReader(ServerTest):
    args = ("--stall-seconds", "1")

    def test_reader_that_does_not_drain_is_cut_off(self):
        host, stuck, code = self.pair()
        stuck.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        other_host, other_guest, _ = self.pair()
        chunk = b"send speak|" + b"x" * 8000 + b"\n"
        write_behind(host, chunk * 128 * 8)  # 8 MiB, far more than the socket buffers hold
        # Another game goes on meanwhile, until the stuck reader is cut off.
        deadline = time.monotonic() + 4 * WAIT
        while not select.select([host.sock], [], [], 0)[0]:
            self.assertLess(time.monotonic(), deadline, "the reader that takes nothing is never cut off")
            other_host.line("send speak|still here")
            self.assertEqual(other_guest.texts(), ["speak|still here"])
        self.server.wait_log(r"connection 2 closed: too slow to read its messages")
        host.sock.settimeout(WAIT)
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])

    def test_burst_of_short_lines_reaches_a_reader_that_keeps_up(self):
        # 200,000 lines of 12 bytes in one go (2.3 MiB), read at full speed:
        # every one arrives, and neither player is cut off.
        host, guest, code = self.pair()
        count = 200000
        writer = write_behind(host, b"send play|a\n" * count)
        got = guest.read(count)
        self.assertEqual(got.count(b"play|a"), count)
        writer.join(WAIT)
        host.sock.settimeout(WAIT)
        self.assertTrue(host.nothing_pending())
        self.assertTrue(guest.nothing_pending())
        self.assertNotIn("too slow", " ".join(self.server.seen))


class SmallQueue(ServerTest):
    args = ("--max-queued", "65536")

    def test_flooder_is_slowed_not_its_partner(self):
        # The reader looks away for a second while its friend sends 16 MiB,
        # more than the sockets' buffers hold, with a queue of 64 KiB allowed:
        # the server stops reading the flooder rather than cutting the reader
        # off, and the reader then gets every line.
        host, guest, code = self.pair()
        count, line = 16384, b"speak|" + b"x" * 1016
        write_behind(host, (b"send " + line + b"\n") * count)
        time.sleep(1)
        got, lines = b"", 0
        while lines < count:
            data = guest.sock.recv(1 << 20)
            self.assertTrue(data, f"the reader was cut off after {lines} lines")
            got += data
            lines += data.count(b"\n")
        self.assertEqual(got, (line + b"\r\n") * count)
        self.assertTrue(guest.nothing_pending())
        self.assertNotIn("too slow", " ".join(self.server.seen))


class Idle(ServerTest):
    args = ("--idle-timeout", "1")

    def test_idle_connection_closed_active_one_kept(self):
        host, guest, code = self.pair()
        talker = self.client()
        start = time.monotonic()
        # The talker speaks every 0.3 s; the game's players say nothing.
        while time.monotonic() - start < 2.5:
            self.assertTrue(talker.nothing_pending())
            time.sleep(0.3)
        self.assertTrue(guest.closed())
        self.assertTrue(host.closed())
        self.server.wait_log(r"connection 1 closed: idle")
        self.assertTrue(talker.nothing_pending())


class Shutdown(ServerTest):
    def test_sigterm_tells_everyone_and_exits_cleanly(self):
        host, guest, code = self.pair()
        lone, _ = self.host()
        quiet = self.client()
        self.assertTrue(quiet.nothing_pending())
        self.server.process.send_signal(signal.SIGTERM)
        for c in (host, guest, lone, quiet):
            self.assertEqual(c.texts(2), ["speak|The server is shutting down.", "quit"])
            self.assertTrue(c.closed())
        self.assertEqual(self.server.process.wait(timeout=WAIT), 0)
        for who in range(1, 5):
            self.server.wait_log(rf"connection {who} closed: server shutting down")


class Port(unittest.TestCase):
    @staticmethod
    def free_port():
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            return s.getsockname()[1]

    def test_port_from_environment_and_command_line(self):
        # A port picked free may be taken by a test running beside this one
        # before the server binds it: then the case is tried on new ports.
        cases = [("environment", lambda env_port, arg_port: ((), env_port)),
                 ("command line over environment", lambda env_port, arg_port: (("--port", str(arg_port)), arg_port))]
        for name, case in cases:
            with self.subTest(name):
                for attempt in range(5):
                    env_port, arg_port = self.free_port(), self.free_port()
                    args, expected = case(env_port, arg_port)
                    try:
                        server = Server(*args, env={"VELKARO_SERVER_PORT": str(env_port)})
                        break
                    except PortTaken:
                        continue
                else:
                    self.fail("every port picked was taken")
                try:
                    self.assertEqual(server.port, expected)
                    c = server.connect()
                    self.assertTrue(c.nothing_pending())
                    c.close()
                finally:
                    server.stop()

    def test_bad_option_fails(self):
        result = subprocess.run([SERVER, "--port", "70000"], capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(result.returncode, 2)
        self.assertIn("--port", result.stderr)


if __name__ == "__main__":
    SERVER = sys.argv.pop(1)
    unittest.main()
