#!/usr/bin/env python3
"""The real velkaro-server process as it is run: slow and silent connections,
--bind, the metrics, the connection cap from the file limit, and TLS.

Usage: server_ops_test.py PATH/TO/velkaro-server [unittest arguments]"""
import re
import resource
import shutil
import socket
import ssl
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.request

import server_process_test as base
from server_process_test import Server, ServerTest, WAIT


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class SlowLines(ServerTest):
    args = ("--line-seconds", "1")

    def test_unfinished_lines_are_closed_finished_ones_kept(self):
        # Each case its own address: nothing else limits them.
        cases = [("nothing at all", b"", True), ("a first line never ended", b"ch", True),
                 ("a later line never ended", b"chess\nco", True), ("whole lines", b"chess\n", False)]
        clients = []
        for n, (name, data, _) in enumerate(cases):
            c = self.client(source=f"127.0.1.{n + 1}", hello=False)
            c.write(data)
            clients.append(c)
        for c, (name, data, closes) in zip(clients, cases):
            with self.subTest(name):
                if closes:
                    self.assertTrue(c.closed())
                else:
                    self.assertTrue(c.nothing_pending())
        for who in range(1, 4):
            self.server.wait_log(rf"connection {who} closed: line not finished in time")
        # A line sent a byte at a time, each within the limit of the first, is taken.
        kept = clients[3]
        for byte in b"code\n":
            kept.write(bytes([byte]))
        self.assertEqual(kept.texts(), ["speak|You have no game yet."])

    def test_partner_of_a_slow_sender_hears_it_left(self):
        host, guest, code = self.pair()
        guest.write(b"send speak|half")
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])


class Bind(unittest.TestCase):
    def test_bind_serves_that_address_only(self):
        server = Server("--bind", "127.0.0.1")
        self.addCleanup(server.stop)
        c = server.connect("127.0.0.1")
        self.addCleanup(c.close)
        self.assertTrue(c.nothing_pending())
        with self.assertRaises(ConnectionRefusedError):
            server.connect("127.0.0.2")
        server.wait_log(r"listening on port \d+ \(127\.0\.0\.1\)")

    def test_bad_address_fails(self):
        result = subprocess.run([base.SERVER, "--port", "0", "--bind", "not-an-address"], capture_output=True,
                                text=True, timeout=WAIT)
        self.assertEqual(result.returncode, 1)
        self.assertIn("not-an-address", result.stderr)


class FileLimit(unittest.TestCase):
    def test_connection_cap_follows_the_file_limit(self):
        cases = [(200, 136), (1024, 960), (40, 16)]
        for soft, cap in cases:
            with self.subTest(soft=soft):
                def limit(soft=soft):
                    # The hard limit too, or the server raises the soft one to it.
                    resource.setrlimit(resource.RLIMIT_NOFILE, (soft, soft))
                process = subprocess.Popen([base.SERVER, "--port", "0"], stdout=subprocess.PIPE, text=True,
                                           preexec_fn=limit)
                try:
                    line = process.stdout.readline()
                    self.assertRegex(line, rf"at most {cap} connections$")
                finally:
                    process.kill()
                    process.wait()
                    process.stdout.close()


def scrape(port, path="/metrics"):
    with urllib.request.urlopen(f"http://127.0.0.1:{port}{path}", timeout=WAIT) as answer:
        return answer.read().decode()


def samples(text):
    out = {}
    for line in text.splitlines():
        if line and not line.startswith("#"):
            name, value = line.rsplit(" ", 1)
            out[name] = int(value)
    return out


class MetricsPort(ServerTest):
    def setUp(self):
        self.metrics_port = free_port()
        self.args = ("--metrics-port", str(self.metrics_port))
        super().setUp()

    def test_metrics_count_what_happened(self):
        host, guest, code = self.pair()
        lone, lone_code = self.host()
        for n in range(3):
            host.line(f"send speak|{n}")
        self.assertEqual(guest.texts(3), ["speak|0", "speak|1", "speak|2"])
        guest.close()
        self.clients.remove(guest)
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])
        self.server.wait_log(r"connection 2 closed: closed by the client")
        got = samples(scrape(self.metrics_port))
        self.assertEqual(got["velkaro_connections"], 2)
        self.assertEqual(got["velkaro_games"], 1)
        self.assertEqual(got["velkaro_public_games"], 0)
        self.assertEqual(got["velkaro_lines_relayed_total"], 3)
        self.assertEqual(got['velkaro_disconnections_total{reason="closed by the client"}'], 1)
        self.assertEqual(got["velkaro_resumes_total"], 0)
        text = scrape(self.metrics_port)
        self.assertIn("# TYPE velkaro_lines_relayed_total counter", text)
        self.assertNotIn(code, text)
        self.assertNotIn(lone_code, text)

    def test_only_metrics_and_only_on_loopback(self):
        with self.assertRaises(urllib.error.HTTPError) as refused:
            scrape(self.metrics_port, "/")
        self.assertEqual(refused.exception.code, 404)
        with socket.create_connection(("127.0.0.1", self.metrics_port), timeout=WAIT) as s:
            s.sendall(b"POST /metrics HTTP/1.0\r\n\r\n")
            self.assertTrue(s.recv(100).startswith(b"HTTP/1.0 400 "))
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.2", self.metrics_port), timeout=WAIT)


class Certificate:
    """A self-signed certificate for 127.0.0.1 and localhost, made by openssl."""

    def __init__(self, folder, name):
        self.cert = f"{folder}/{name}.pem"
        self.key = f"{folder}/{name}.key"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                        "/CN=localhost", "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost",
                        "-keyout", self.key, "-out", self.cert], check=True, capture_output=True, timeout=60)


@unittest.skipUnless(shutil.which("openssl"), "openssl is not installed")
class Tls(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="velkaro-tls-")
        cls.mine = Certificate(cls.folder, "server")
        cls.stranger = Certificate(cls.folder, "stranger")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        self.server = Server("--tls-cert", self.mine.cert, "--tls-key", self.mine.key)
        self.addCleanup(self.server.stop)
        self.server.wait_log(r"with TLS")

    def tls_client(self, trusted, source):
        context = ssl.create_default_context(cafile=trusted)
        c = base.Client("127.0.0.1", self.server.port, source, hello=False)
        self.addCleanup(c.close)
        c.sock = context.wrap_socket(c.sock, server_hostname="127.0.0.1")
        c.line("chess")
        return c

    def test_game_over_tls(self):
        host = self.tls_client(self.mine.cert, "127.0.2.1")
        host.line("new")
        code = re.fullmatch(r"speak\|Your game code is (\d{6})\.", host.texts()[0]).group(1)
        guest = self.tls_client(self.mine.cert, "127.0.2.2")
        guest.line("join " + code)
        self.assertEqual(host.texts(), ["joined"])
        guest.texts()
        guest.line("send move|e2|e4")
        self.assertEqual(host.texts(), ["move|e2|e4"])
        guest.close()
        self.assertEqual(host.texts(2), ["speak|Your friend has left the game.", "quit"])
        self.server.wait_log(r"connection 2 closed: closed by the client")

    def test_unknown_certificate_refused_and_plain_text_not_served(self):
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.tls_client(self.stranger.cert, "127.0.2.3")
        plain = base.Client("127.0.0.1", self.server.port, "127.0.2.4")
        self.addCleanup(plain.close)
        self.assertTrue(plain.closed())
        self.server.wait_log(r"closed: TLS handshake failed")


if __name__ == "__main__":
    base.SERVER = sys.argv.pop(1)
    unittest.main()
