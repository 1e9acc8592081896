"""Headless Chromium driven over its DevTools protocol, and the page server of the web tests.

Chromium draws WebGL 2 with SwiftShader, its software renderer, so no GPU is needed. Every wait is
for a condition, bounded by a generous timeout: a loaded machine only makes a passing run slower.
"""
import base64
import functools
import http.server
import json
import pathlib
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket


class PageServer:
    """Serves a folder on 127.0.0.1 at a free port, from a thread, until closed."""

    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                          ".data": "application/octet-stream", ".js": "text/javascript"}

        def log_message(self, format, *args):
            pass

    def __init__(self, folder):
        handler = functools.partial(PageServer.Handler, directory=str(folder))
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def close(self):
        self._server.shutdown()
        self._server.server_close()


class Picture:
    """An RGB(A) picture decoded from Chromium's PNG screenshots; pixel(x, y) from the top-left."""

    def __init__(self, png):
        if png[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, chunks, header = 8, [], None
        while at < len(png):
            length, kind = struct.unpack(">I4s", png[at:at + 8])
            body = png[at + 8:at + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                chunks.append(body)
            at += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError("only 8-bit RGB or RGBA PNGs without interlacing")
        self.channels = 3 if colour == 2 else 4
        self._rows = self._unfilter(zlib.decompress(b"".join(chunks)))

    def _unfilter(self, raw):
        stride, n = self.width * self.channels, self.channels
        rows, previous, at = [], bytearray(stride), 0
        for _ in range(self.height):
            kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
            at += 1 + stride
            for i in range(stride):
                left = line[i - n] if i >= n else 0
                up, corner = previous[i], previous[i - n] if i >= n else 0
                if kind == 1:
                    line[i] = (line[i] + left) & 255
                elif kind == 2:
                    line[i] = (line[i] + up) & 255
                elif kind == 3:
                    line[i] = (line[i] + (left + up) // 2) & 255
                elif kind == 4:
                    p = left + up - corner
                    pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                    line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            rows.append(line)
            previous = line
        return rows

    def pixel(self, x, y):
        at = x * self.channels
        return tuple(self._rows[y][at:at + 3])

    def share(self, x, y, radius, matches):
        """Share (0 to 1) of the pixels in the square of `radius` around (x, y) that `matches`."""
        hits = total = 0
        for py in range(max(0, y - radius), min(self.height, y + radius + 1)):
            for px in range(max(0, x - radius), min(self.width, x + radius + 1)):
                total += 1
                hits += 1 if matches(self.pixel(px, py)) else 0
        return hits / total if total else 0.0

    def count(self, left, top, right, bottom, matches, step=2):
        """Pixels matching in the box, sampled every `step` pixels."""
        return sum(1 for y in range(top, bottom, step) for x in range(left, right, step) if matches(self.pixel(x, y)))


class Chromium:
    """One headless Chromium with a fresh profile and a single page, over the DevTools protocol."""

    def __init__(self, binary="chromium", profile=None):
        self._profile = pathlib.Path(profile or tempfile.mkdtemp(prefix="quaystack-chromium-"))
        self._owns_profile = profile is None
        self.exceptions = []
        self.rendering_errors = []  # WebGL's reports of refused calls
        self.console = []
        self.opened = {}  # target id -> address of every page or popup opened after the first
        self._next_id = 0
        self._loaded = False
        self._process = subprocess.Popen(
            [binary, "--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
             "--ignore-gpu-blocklist", "--no-first-run", "--no-default-browser-check", "--disable-extensions",
             "--disable-background-networking", "--disable-component-update", "--disable-breakpad", "--remote-allow-origins=*",
             "--remote-debugging-port=0", f"--user-data-dir={self._profile}", "--window-size=540,960",
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._wait_for_port()
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list", timeout=30))
        page = next(t for t in targets if t["type"] == "page")
        self._page_id = page["id"]
        self._socket = websocket.create_connection(page["webSocketDebuggerUrl"], timeout=600, suppress_origin=True)
        for domain in ("Runtime", "Page", "Log"):
            self.call(f"{domain}.enable")
        self.call("Target.setDiscoverTargets", discover=True)

    def _wait_for_port(self, timeout=120):
        marker = self._profile / "DevToolsActivePort"
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self._process.poll() is not None:
                raise RuntimeError(f"chromium ended at start with status {self._process.returncode}")
            if marker.is_file():
                lines = marker.read_text().splitlines()
                if lines and lines[0].isdigit():
                    return int(lines[0])
            time.sleep(0.1)
        raise RuntimeError("chromium opened no DevTools port")

    def _record(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Page.loadEventFired":
            self._loaded = True
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            self.exceptions.append(details.get("exception", {}).get("description") or details.get("text"))
        elif method == "Log.entryAdded":
            entry = params["entry"]
            if entry.get("source") == "rendering":
                self.rendering_errors.append(entry.get("text", ""))
        elif method in ("Target.targetCreated", "Target.targetInfoChanged"):
            info = params["targetInfo"]
            if info["type"] == "page" and info["targetId"] != self._page_id:
                self.opened[info["targetId"]] = info["url"]
        elif method == "Runtime.consoleAPICalled":
            self.console.append(" ".join(str(a.get("value", a.get("description", ""))) for a in params["args"]))

    def call(self, method, **params):
        self._next_id += 1
        ident = self._next_id
        self._socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self._socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._record(message)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page; a promise is awaited."""
        result = self.call("Runtime.evaluate", expression=expression, awaitPromise=True, returnByValue=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def phone(self, width, height, pixel_ratio=1):
        """A phone's viewport: its size, `pixel_ratio` device pixels per CSS pixel, touch input."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=pixel_ratio,
                  mobile=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)

    def navigate(self, url):
        self._load(lambda: self.call("Page.navigate", url=url))

    def reload(self):
        self._load(lambda: self.call("Page.reload"))

    def _load(self, start, timeout=300):
        """Starts a navigation and returns once its document has loaded (until then, the page
        answers no evaluation)."""
        self._loaded = False
        start()
        deadline = time.monotonic() + timeout
        while not self._loaded:
            if time.monotonic() >= deadline:
                raise RuntimeError("the page did not load")
            self._record(json.loads(self._socket.recv()))

    def offline(self, offline):
        self.call("Network.enable")
        self.call("Network.emulateNetworkConditions", offline=offline, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)

    def screenshot(self):
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def region(self, left, top, width, height):
        """The picture of a part of the page (page pixels); pixel(x, y) counts from its own corner."""
        clip = {"x": left, "y": top, "width": width, "height": height, "scale": 1}
        return Picture(base64.b64decode(self.call("Page.captureScreenshot", format="png", clip=clip)["data"]))

    def next_frames(self, count=2):
        """Waits until the page has drawn `count` more animation frames (the game's loop runs in them)."""
        self.evaluate("new Promise(function (done) { var left = %d; (function next() {"
                      " if (left-- <= 0) done(true); else requestAnimationFrame(next); })(); })" % count)

    def tap(self, x, y, settle=True):
        """A finger down at (x, y) for a few frames, then up: what a phone sends for a tap. With
        `settle`, returns after two more frames (a tap that hides the page, which then draws no
        frame, wants it off)."""
        self.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.next_frames(3)
        self.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        if settle:
            self.next_frames(2)

    def pump(self):
        """Reads the events that arrived so far (a no-op call answers after them)."""
        self.call("Runtime.evaluate", expression="0")

    def wait_for(self, condition, timeout, poll=0.5):
        """Polls `condition()` until it is true or `timeout` seconds pass; its last value."""
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value or time.monotonic() >= deadline:
                return value
            time.sleep(poll)

    def close(self):
        try:
            self._socket.close()
        except Exception:
            pass
        self._process.terminate()
        try:
            self._process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self._process.kill()
            self._process.wait()
        if self._owns_profile:
            shutil.rmtree(self._profile, ignore_errors=True)
