#!/usr/bin/env python3
"""The reporter's Windows code, run under wine through reporter_windows_probe.exe:
the WinHTTP report against HTTP(S) servers on 127.0.0.1, the log folder, and
the module offsets of stack frames.

    python3 tests/reporter/reporter_windows_test.py PATH/TO/reporter_windows_probe.exe

WINE names the program that runs it (default: wine). Needs openssl (a
self-signed certificate) and the MinGW binutils (objdump, addr2line).
"""
import http.server
import os
import re
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import unittest

PROBE = None
WINE = os.environ.get("WINE", "wine")
AGENT = "Velkaro/0.1.0-wine"
# Non-ASCII text and more than one packet's worth, to be passed on byte for byte.
BODY = ('{"product":"Velkaro","log":"Läufer auf f7 – ' + "x" * 70000 + '"}').encode("utf-8")
SLOW_ANSWER_SECONDS = 8
WINDOWS_BINUTILS = "x86_64-w64-mingw32-"


class RecordingHandler(http.server.BaseHTTPRequestHandler):
    """Answers /answer/<status>/... with that status, /slow/... after a pause;
    keeps every request it read (a followed redirect would arrive as a GET)."""

    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.do_POST()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length)
        self.server.requests.append(
            {"method": self.command, "path": self.path, "headers": dict(self.headers.items()), "body": body})
        match = re.match(r"/answer/(\d{3})/", self.path)
        status = int(match.group(1)) if match else 200
        if self.path.startswith("/slow/"):
            time.sleep(SLOW_ANSWER_SECONDS)
        self.send_response(status)
        if 300 <= status < 400:
            self.send_header("Location", "/answer/200/moved.php")
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")

    def log_message(self, *args):
        pass


class Server:
    def __init__(self, tls_context=None):
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), RecordingHandler)
        self.httpd.daemon_threads = True
        self.httpd.requests = []
        if tls_context is not None:
            self.httpd.socket = tls_context.wrap_socket(self.httpd.socket, server_side=True)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    @property
    def requests(self):
        return self.httpd.requests

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def refused_port():
    """A loopback port nothing listens on."""
    import socket
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wine_environment():
    env = dict(os.environ, WINEDEBUG="-all")
    for name in ("http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"):
        env.pop(name, None)
    return env


def run_probe(*args, timeout=120):
    return subprocess.run([WINE, PROBE, *args], capture_output=True, env=wine_environment(), timeout=timeout)


def run_probe_in_cmd(setup, *args):
    """Runs the probe from wine's cmd after `set` commands, for variables
    wine itself would set over ours."""
    windows_probe = "Z:" + os.path.abspath(PROBE).replace("/", "\\")
    line = "".join(f"set {setting}&& " for setting in setup) + windows_probe + " " + " ".join(args)
    return subprocess.run([WINE, "cmd", "/c", line], capture_output=True, env=wine_environment(), timeout=120)


class WinHttpPost(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="velkaro-winhttp-")
        cls.body_file = os.path.join(cls.folder.name, "body.json")
        with open(cls.body_file, "wb") as out:
            out.write(BODY)
        key = os.path.join(cls.folder.name, "key.pem")
        cert = os.path.join(cls.folder.name, "cert.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                        "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"],
                       check=True, capture_output=True)
        cls.tls_context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        cls.tls_context.load_cert_chain(cert, key)

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def post(self, url, timeout_seconds=15):
        result = run_probe("post", url, self.body_file, AGENT, str(timeout_seconds))
        self.assertIn(result.returncode, (0, 1), result.stderr.decode(errors="replace"))
        return result.returncode == 0

    def assert_one_report(self, requests, path):
        self.assertEqual(len(requests), 1, "one request, no retry, no redirect followed")
        request = requests[0]
        headers = {name.lower(): value for name, value in request["headers"].items()}
        self.assertEqual(request["method"], "POST")
        self.assertEqual(request["path"], path)
        self.assertEqual(headers.get("content-type"), "application/json")
        self.assertEqual(headers.get("user-agent"), AGENT)
        self.assertEqual(request["body"], BODY)

    def test_answers_from_the_server(self):
        for status, accepted in ((200, True), (201, True), (204, True), (302, False), (404, False), (500, False)):
            with self.subTest(status=status):
                server = Server()
                try:
                    path = f"/answer/{status}/logerrors.php?from=probe"
                    self.assertEqual(self.post(f"http://127.0.0.1:{server.port}{path}"), accepted)
                    self.assert_one_report(server.requests, path)
                finally:
                    server.close()

    def test_failures_send_nothing_that_arrives(self):
        plain = Server()
        tls = Server(self.tls_context)
        try:
            cases = (
                ("refused port", f"http://127.0.0.1:{refused_port()}/logerrors.php", None),
                ("other scheme", f"ftp://127.0.0.1:{plain.port}/logerrors.php", plain),
                ("not a url", "logerrors.php", None),
                ("https to a plain server", f"https://127.0.0.1:{plain.port}/logerrors.php", plain),
                ("self-signed certificate", f"https://127.0.0.1:{tls.port}/logerrors.php", tls),
            )
            for label, url, server in cases:
                with self.subTest(label):
                    self.assertFalse(self.post(url))
                    if server is not None:
                        self.assertEqual(server.requests, [])
        finally:
            plain.close()
            tls.close()

    def test_gives_up_after_the_timeout(self):
        server = Server()
        try:
            self.assertFalse(self.post(f"http://127.0.0.1:{server.port}/slow/logerrors.php", timeout_seconds=2))
            self.assertEqual(len(server.requests), 1, "the request was sent before the wait")
        finally:
            server.close()


class LogFolder(unittest.TestCase):
    def test_log_lives_in_local_application_data(self):
        cases = (
            ("C:\\probe\\local", "C:\\probe\\local\\Velkaro\\error.log"),
            ("C:\\probe\\local\\", "C:\\probe\\local\\Velkaro\\error.log"),
            ("", "Velkaro\\error.log"),
        )
        for local, expected in cases:
            with self.subTest(local=local):
                result = run_probe_in_cmd([f"LOCALAPPDATA={local}", "APPDATA=C:\\probe\\roaming"], "log-path")
                self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
                self.assertEqual(result.stdout.decode().strip(), expected)


class StackFrames(unittest.TestCase):
    def functions_at(self, offsets):
        """The functions (inlined ones too) addr2line finds at each offset of
        the probe, for frames that name their module and offset."""
        headers = subprocess.run([WINDOWS_BINUTILS + "objdump", "-p", PROBE], capture_output=True, text=True,
                                 check=True).stdout
        image_base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M).group(1), 16)
        found = []
        for offset in offsets:
            lines = subprocess.run([WINDOWS_BINUTILS + "addr2line", "-f", "-i", "-C", "-e", PROBE,
                                    hex(image_base + offset)], capture_output=True, text=True, check=True).stdout
            found.append([line for line in lines.splitlines()[0::2]])  # function, file:line, function, ...
        return found

    def test_trace_starts_at_the_caller_and_leads_back_to_main(self):
        result = run_probe("trace")
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        trace = result.stdout.decode(errors="replace").replace("\r\n", "\n")
        frames = re.findall(r"^ *\d+# .* in (.+) \(\+(0x[0-9a-f]+)\)$", trace, re.M)
        probe_name = os.path.basename(PROBE).lower()
        self.assertTrue(frames and frames[0][0].lower().endswith("\\" + probe_name), trace)
        offsets = [int(offset, 16) for module, offset in frames if module.lower().endswith("\\" + probe_name)]

        functions = self.functions_at(offsets)
        self.assertTrue(any("reporter_probe_named_frame" in name for name in functions[0]), (trace, functions))
        self.assertIn("main", [name for names in functions[1:] for name in names], (trace, functions))


if __name__ == "__main__":
    if len(sys.argv) < 2 or not os.path.isfile(sys.argv[1]):
        sys.exit(__doc__)
    PROBE = sys.argv.pop(1)
    for tool in ("openssl", WINDOWS_BINUTILS + "objdump", WINDOWS_BINUTILS + "addr2line", WINE):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed")
    unittest.main(verbosity=2)
