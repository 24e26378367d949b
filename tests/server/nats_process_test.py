#!/usr/bin/env python3
"""Several velkaro-server processes sharing one pool of games through a real
nats-server (JetStream on, its store in a temporary folder), all on loopback.

Usage: nats_process_test.py PATH/TO/velkaro-server [unittest arguments]
Skips when nats-server is not installed. Waits are reads with time-outs."""
import queue
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import server_process_test as base
from server_process_test import Server, WAIT

NATS = shutil.which("nats-server")
LEFT = ["speak|Your friend has left the game.", "quit"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class NatsServer:
    def __init__(self, store=None, port=None):
        self.store = store or tempfile.mkdtemp(prefix="velkaro-nats-")
        self.port = port or free_port()
        self.process = subprocess.Popen([NATS, "-a", "127.0.0.1", "-p", str(self.port), "-js", "-sd", self.store],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.log = queue.Queue()
        threading.Thread(target=lambda: [self.log.put(line) for line in self.process.stderr], daemon=True).start()
        deadline = time.monotonic() + WAIT
        seen = []
        while not any("Server is ready" in line for line in seen):
            try:
                seen.append(self.log.get(timeout=max(0.01, deadline - time.monotonic())))
            except queue.Empty:
                raise AssertionError(f"nats-server did not start: {seen}")
        self.url = f"nats://127.0.0.1:{self.port}"

    def halt(self):
        """Stops the NATS server, keeping its store for a restart."""
        if self.process.poll() is None:
            self.process.terminate()
        self.process.wait(timeout=WAIT)
        self.process.stderr.close()

    def restart(self):
        """The same server again: same port, same store (the codes it kept)."""
        self.halt()
        self.__init__(store=self.store, port=self.port)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stderr.close()
        shutil.rmtree(self.store, ignore_errors=True)


@unittest.skipUnless(NATS, "nats-server is not installed (scripts/install-deps.sh test installs it)")
class Nodes(unittest.TestCase):
    """Three velkaro-server processes on one nats-server."""
    env = {}

    def setUp(self):
        self.nats = NatsServer()
        self.addCleanup(self.nats.stop)
        self.nodes = []
        for _ in range(3):
            node = Server("--nats", self.nats.url, env=self.env)
            self.addCleanup(node.stop)
            node.name = node.wait_log(r"sharing games through NATS as node (\w+)").group(1)
            self.nodes.append(node)
        self.clients = []
        self.addCleanup(lambda: [c.close() for c in self.clients])

    def client(self, node, source=None):
        # Each client its own loopback address unless told: joins are limited
        # per address across the whole pool, and the tests join many times.
        if source is None:
            self.sources = getattr(self, "sources", 0) + 1
            source = f"127.0.{1 + self.sources // 250}.{1 + self.sources % 250}"
        c = self.nodes[node].connect(source=source)
        self.clients.append(c)
        return c

    def host(self, node):
        c = self.client(node)
        c.line("new")
        spoken = c.texts()[0]
        m = re.fullmatch(r"speak\|Your game code is ([1-9]\d{5})\.", spoken)
        self.assertIsNotNone(m, spoken)
        return c, m.group(1)

    def pair(self, host_node, guest_node):
        host, code = self.host(host_node)
        guest = self.client(guest_node)
        guest.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])
        self.assertEqual(guest.texts(), ["speak|You have joined the game. Your friend chooses the variant and the colours."])
        return host, guest, code

    def eventually(self, attempt, done, bound=WAIT * 4):
        """Repeats `attempt` until `done` holds of its answer or `bound` seconds pass; returns the last answer."""
        deadline = time.monotonic() + bound
        while True:
            got = attempt()
            if done(got) or time.monotonic() > deadline:
                return got
            time.sleep(0.25)

    def wait_log_within(self, node, pattern, bound):
        deadline = time.monotonic() + bound
        while True:
            try:
                return node.wait_log(pattern)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise

    def new_on(self, node):
        host = self.client(node)
        return lambda: (host.line("new"), host.texts()[0])[1]

    def join_on(self, node, code):
        def attempt():
            guest = self.client(node)
            guest.line("join " + code)
            return guest.texts(2)[0]
        return attempt


class Pool(Nodes):
    def test_game_across_processes_relayed_in_order(self):
        for host_node, guest_node in ((0, 1), (2, 0), (1, 1)):
            with self.subTest(host=host_node, guest=guest_node):
                host, guest, code = self.pair(host_node, guest_node)
                guest.line("code")
                self.assertEqual(guest.texts(), [f"speak|Your game code is {code}."])
                host.write(b"send board|black|standard\nsend quit\nsend speak|Knight at g1 to f3.\n"
                           b"send joined\nsend speak|\xff\nsend move|g1|f3\n")
                self.assertEqual(guest.texts(3), ["board|black|standard", "speak|Knight at g1 to f3.", "move|g1|f3"])
                guest.write("send speak|Caf\u00e9\nsend quit|now\nsend joined|x\nsend move|e7|e5\n".encode())
                self.assertEqual(host.texts(2), ["speak|Caf\u00e9", "move|e7|e5"])
                # The forged words were dropped, not held back: nothing else is on its way.
                self.assertTrue(guest.nothing_pending())
                self.assertTrue(host.nothing_pending())
                # A third player elsewhere finds the game full.
                third = self.client((guest_node + 1) % 3)
                third.line("join " + code)
                self.assertEqual(third.texts(2), [f"speak|Game {code} already has two players.", "quit"])
                guest.line("quit")
                self.assertEqual(guest.texts(), ["quit"])
                self.assertEqual(host.texts(), ["quit"])
                # The code is free again: joining it now finds no game.
                late = self.client(host_node)
                late.line("join " + code)
                self.assertEqual(late.texts(2), [f"speak|There is no game with code {code}.", "quit"])

    def test_partner_leaving_elsewhere_is_told(self):
        cases = [("close", "guest"), ("close", "host"), ("new", "host"), ("new", "guest")]
        for how, who in cases:
            with self.subTest(how=how, who=who):
                host, guest, code = self.pair(0, 2)
                leaver, stayer = (host, guest) if who == "host" else (guest, host)
                if how == "close":
                    leaver.close()
                else:
                    leaver.line("new")
                    self.assertNotIn(code, leaver.texts()[0])
                self.assertEqual(stayer.texts(2), LEFT)


    def test_process_stopped_tells_partners_elsewhere(self):
        host, guest, code = self.pair(0, 1)
        other_host, other_guest, _ = self.pair(2, 0)
        self.nodes[0].process.send_signal(signal.SIGTERM)
        for c in (host, other_guest):
            self.assertEqual(c.texts(2), ["speak|The server is shutting down.", "quit"])
        self.assertEqual(self.nodes[0].process.wait(timeout=WAIT), 0)
        # Told at once on the way out, not after the 3 s of silence that mark a dead process.
        for c in (guest, other_host):
            c.sock.settimeout(2.0)
        self.assertEqual(guest.texts(2), LEFT)
        self.assertEqual(other_host.texts(2), LEFT)
        guest.line("code")  # the game is over on the guest's process too
        self.assertEqual(guest.texts(), ["speak|You have no game yet."])

    def test_nats_server_lost_mid_game(self):
        host, guest, code = self.pair(0, 1)
        near_host, near_guest, _ = self.pair(2, 2)
        for c in (host, guest):
            c.sock.settimeout(WAIT * 2)
        self.nats.process.kill()
        self.nats.process.wait(timeout=WAIT)
        # Neither process can reach the other: each tells its own player.
        self.assertEqual(host.texts(2), LEFT)
        self.assertEqual(guest.texts(2), LEFT)
        # A game within one process goes on, and a new one is refused at once.
        near_host.line("send move|e2|e4")
        self.assertEqual(near_guest.texts(), ["move|e2|e4"])
        host.sock.settimeout(1.0)
        host.line("new")
        self.assertEqual(host.texts(), ["speak|The server is busy. Please try again later."])

    def test_process_killed_mid_game(self):
        host, guest, code = self.pair(0, 1)
        other_host, other_guest, _ = self.pair(2, 0)
        lone, lone_code = self.host(0)
        host.line("send speak|before")
        self.assertEqual(guest.texts(), ["speak|before"])
        for c in (guest, other_host):  # a dead process is noticed after 3 s of its silence
            c.sock.settimeout(WAIT * 2)
        self.nodes[0].process.send_signal(signal.SIGKILL)
        self.nodes[0].process.wait(timeout=WAIT)
        # Both partners on the living processes are told, whichever side was lost.
        self.assertEqual(guest.texts(2), LEFT)
        self.assertEqual(other_host.texts(2), LEFT)
        self.nodes[1].wait_log(r"lost its partner in game number \d+$")
        # A game whose host was on the dead process is gone, its code free again.
        late = self.client(2)
        late.line("join " + lone_code)
        self.assertEqual(late.texts(2), [f"speak|There is no game with code {lone_code}.", "quit"])
        # The survivors still serve one another.
        host2, guest2, _ = self.pair(1, 2)
        host2.line("send speak|after")
        self.assertEqual(guest2.texts(), ["speak|after"])


@unittest.skipUnless(NATS, "nats-server is not installed (scripts/install-deps.sh test installs it)")
class Codes(Nodes):
    # Codes from the first 40 numbers only: the three processes draw the same ones often.
    env = {"VELKARO_SERVER_CODE_SPAN": "40"}

    def test_join_limit_counts_joins_on_every_process(self):
        host, code = self.host(0)
        wrong = "join 999999" if code != "999999" else "join 999998"
        for i in range(5):  # five tries from one address, on two processes
            guesser = self.client(i % 2, source="127.0.0.4")
            guesser.line(wrong)
            self.assertEqual(guesser.texts(2)[1], "quit")
        # The third process has heard of all five...
        node = self.nodes[2]
        deadline = time.monotonic() + base.WAIT
        counted = lambda: sum(1 for line in node.seen if re.search(r"join from 127\.0\.0\.4 counted", line))
        while counted() < 5 and time.monotonic() < deadline:
            try:
                node.seen.append(node.log.get(timeout=0.1))
            except queue.Empty:
                pass
        self.assertEqual(counted(), 5, node.seen)
        # ...so even the right code waits there now.
        late = self.client(2, source="127.0.0.4")
        late.line("join " + code)
        self.assertEqual(late.texts(2), ["speak|Too many attempts to join. Please wait a minute and try again.", "quit"])
        other = self.client(2, source="127.0.0.5")
        other.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])

    def test_codes_unique_across_processes(self):
        codes = []
        hosts = [self.client(i % 3) for i in range(30)]
        for round_ in range(3):
            for c in hosts:
                c.line("new")  # a second "new" keeps the first game's code taken until it ends
            for c in hosts:
                spoken = c.texts()[0]
                m = re.fullmatch(r"speak\|Your game code is ([1-9]\d{5})\.", spoken)
                self.assertIsNotNone(m, spoken)
                codes.append(m.group(1))
            live = codes[-len(hosts):]
            self.assertEqual(len(set(live)), len(live), live)

@unittest.skipUnless(NATS, "nats-server is not installed (scripts/install-deps.sh test installs it)")
class OneCode(Nodes):
    """Every process draws the one code 100000: a code left taken shows at once,
    as "new" elsewhere then finds no code free."""
    env = {"VELKARO_SERVER_CODE_SPAN": "1"}

    def assert_code_free(self, node):
        host = self.client(node)
        host.line("new")
        self.assertEqual(host.texts(), ["speak|Your game code is 100000."])

    def test_client_gone_while_new_waits(self):
        c = self.client(0)
        c.line("new")
        c.close()  # before the NATS server has answered
        self.nodes[0].wait_log(r"connection \d+ closed: closed by the client")
        self.assertEqual([line.split(" ", 1)[1] for line in self.nodes[0].seen[-3:-1]],
                         ["connection 1 opened game number 1", "connection 1 left game number 1"])
        self.assert_code_free(1)

    def kill_with_a_full_game(self):
        host, guest, code = self.pair(0, 0)
        self.nodes[0].process.send_signal(signal.SIGKILL)
        self.nodes[0].process.wait(timeout=WAIT)
        return code

    def test_code_of_a_full_game_on_a_killed_process_is_swept(self):
        code = self.kill_with_a_full_game()
        # The living process with the lowest name sweeps it, unasked, once the dead one falls silent.
        sweeper = min(self.nodes[1:], key=lambda node: node.name)
        self.wait_log_within(sweeper, r"Z codes of games on dead processes freed: 1$", WAIT * 3)
        self.assert_code_free(2)

    def test_code_of_a_full_game_on_a_killed_process_is_taken_again(self):
        code = self.kill_with_a_full_game()
        # Busy while the dead process still counts as alive (3 s), then the code is free.
        got = self.eventually(self.new_on(1), lambda text: "busy" not in text)
        self.assertEqual(got, f"speak|Your game code is {code}.")

    def test_code_of_a_full_game_on_a_killed_process_is_no_game(self):
        code = self.kill_with_a_full_game()
        full = f"speak|Game {code} already has two players."
        got = self.eventually(self.join_on(2, code), lambda text: text != full)
        self.assertEqual(got, f"speak|There is no game with code {code}.")
        self.assert_code_free(1)

    def test_stopped_while_new_waits(self):
        c = self.client(0)
        c.line("new")
        self.nodes[0].process.send_signal(signal.SIGTERM)
        self.assertEqual(self.nodes[0].process.wait(timeout=WAIT), 0)
        messages = []
        while not c.closed() or c.buffer:
            messages += c.texts()
        self.assertEqual(messages[-2:], ["speak|The server is shutting down.", "quit"])
        self.assert_code_free(1)


@unittest.skipUnless(NATS, "nats-server is not installed (scripts/install-deps.sh test installs it)")
class Outage(Nodes):
    """Two codes only, 100000 and 100001: both are free only if neither game left its code behind."""
    env = {"VELKARO_SERVER_CODE_SPAN": "2"}

    def test_games_ended_while_nats_is_stopped_free_their_codes(self):
        host, guest, _ = self.pair(0, 0)
        far_host, far_guest, _ = self.pair(1, 2)
        started = time.monotonic()
        self.nats.halt()
        # The game within one process goes on and ends while the codes are out of reach...
        host.line("send move|e2|e4")
        self.assertEqual(guest.texts(), ["move|e2|e4"])
        guest.line("quit")
        self.assertEqual(guest.texts(), ["quit"])
        self.assertEqual(host.texts(), ["quit"])
        # ...and the one across processes ends when each hears nothing of the other.
        for c in (far_host, far_guest):
            c.sock.settimeout(WAIT * 2)
            self.assertEqual(c.texts(2), LEFT)
        time.sleep(max(0.0, 10 - (time.monotonic() - started)))
        self.nats.restart()
        # Back, the processes erase the codes they could not: both may be taken again.
        codes = set()
        for node in (0, 1):
            got = self.eventually(self.new_on(node), lambda text: "busy" not in text)
            m = re.fullmatch(r"speak\|Your game code is (\d+)\.", got)
            self.assertIsNotNone(m, got)
            codes.add(m.group(1))
        self.assertEqual(codes, {"100000", "100001"})


@unittest.skipUnless(NATS, "nats-server is not installed")
class Unreachable(unittest.TestCase):
    def test_no_nats_server_fails_to_start(self):
        result = subprocess.run([base.SERVER, "--port", "0", "--nats", f"nats://127.0.0.1:{free_port()}"],
                                capture_output=True, text=True, timeout=WAIT * 2)
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot connect to NATS", result.stderr)


if __name__ == "__main__":
    base.SERVER = sys.argv.pop(1)
    if not NATS:
        print("SKIP: nats-server is not installed; the tests of several processes did not run")
    unittest.main()
