#!/usr/bin/env python3
"""Plays the browser build in headless Chromium on a phone screen with touch, over the DevTools
protocol (on a pipe): the title appears, start leads through the story into the game screen, the
tutorial closes after its two taps and the timer runs; the page is reloaded and the play count has
grown, so the save survived; a second tab says the game is open elsewhere. Screenshots of each step go to --out. Also reports the bytes downloaded
before the title's first frame and in all, and the time from navigation to the title."""
import argparse
import base64
import json
import os
import pathlib
import subprocess
import sys
import tempfile
import time


class Browser:
    """Chromium driven over --remote-debugging-pipe: commands on fd 3, answers and events on fd 4."""

    def __init__(self, chromium, profile):
        to_r, self.to_w = os.pipe()
        self.from_r, from_w = os.pipe()

        def wire():
            os.dup2(to_r, 3)
            os.dup2(from_w, 4)

        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--user-data-dir=" + profile, "--remote-debugging-pipe", "--autoplay-policy=no-user-gesture-required"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.proc = subprocess.Popen([chromium] + flags + ["about:blank"], preexec_fn=wire, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_r)
        os.close(from_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.session = None

    def _read(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_r, 1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed the pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_w, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Game:
    def __init__(self, browser, out):
        self.b = browser
        self.out = out

    def state(self):
        text = self.b.evaluate("typeof Module !== 'undefined' && Module._sixrooms_state ? "
                               "UTF8ToString(Module._sixrooms_state()) : ''")
        return json.loads(text) if text else {}

    def where(self, name):
        text = self.b.evaluate("Module._sixrooms_where ? (function(){ var n = %s;"
                               " var p = _malloc(lengthBytesUTF8(n) + 1); stringToUTF8(n, p, lengthBytesUTF8(n) + 1);"
                               " var r = UTF8ToString(Module._sixrooms_where(p)); _free(p); return r; })() : ''"
                               % json.dumps(name))
        if not text:
            return None
        x, y = text.split(",")
        return float(x), float(y)

    def wait_for(self, what, check, timeout=60):
        end = time.time() + timeout
        while time.time() < end:
            value = check()
            if value:
                return value
            time.sleep(0.05)
        self.screenshot("failed")
        raise AssertionError("waited %d s for %s; state: %s" % (timeout, what, json.dumps(self.state())[:600]))

    def touch(self, name, timeout=20):
        point = self.wait_for(name + " on the screen", lambda: self.where(name), timeout)
        x, y = point
        self.b.send("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
        time.sleep(0.05)
        self.b.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        time.sleep(0.05)

    def screenshot(self, name):
        data = self.b.send("Page.captureScreenshot", {"format": "png"})["data"]
        (self.out / (name + ".png")).write_bytes(base64.b64decode(data))


def downloaded(events, before=None):
    """Bytes that arrived (as sent, compressed) for finished requests, optionally only before a time."""
    total = 0
    urls = {}
    for e in events:
        if e.get("method") == "Network.responseReceived":
            urls[e["params"]["requestId"]] = e["params"]["response"]["url"]
        if e.get("method") == "Network.loadingFinished":
            if before is None or e["params"]["timestamp"] <= before:
                total += e["params"]["encodedDataLength"]
    return total, urls


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--web", required=True, help="the built folder (build/web)")
    parser.add_argument("--out", required=True, help="where the screenshots go")
    parser.add_argument("--chromium", default="/usr/bin/chromium")
    args = parser.parse_args()
    out = pathlib.Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    serve = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "web" / "serve.py"
    server = subprocess.Popen([sys.executable, str(serve), "--dir", args.web, "--port", "0"],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().split(" on ")[1].strip() + "index.html"
    profile = tempfile.mkdtemp(prefix="sixrooms-chromium-")
    browser = Browser(args.chromium, profile)
    try:
        target = browser.send("Target.createTarget", {"url": "about:blank"}, session=False)["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": target, "flatten": True},
                                       session=False)["sessionId"]
        # A phone: 390 x 844 CSS pixels at three device pixels each, touch only.
        browser.send("Emulation.setDeviceMetricsOverride",
                     {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        browser.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        browser.send("Emulation.setUserAgentOverride", {"userAgent": "Mozilla/5.0 (Linux; Android 14; Phone) "
                     "AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120 Mobile Safari/537.36", "acceptLanguage": "ja"})
        browser.send("Network.enable")
        browser.send("Page.enable")
        browser.send("Runtime.enable")
        game = Game(browser, out)

        started = time.time()
        browser.send("Page.navigate", {"url": url})
        game.wait_for("the title", lambda: game.state().get("scene") == "TitleScene" and game.where("ButtonStart"))
        to_title = time.time() - started
        now = browser.send("Runtime.evaluate", {"expression": "1"})  # flushes the events so far
        del now
        title_time = max((e["params"]["timestamp"] for e in browser.events
                          if e.get("method") == "Network.loadingFinished"), default=0)
        before_title, _ = downloaded(browser.events, title_time)
        game.screenshot("1-title")
        first = game.state()
        play_count = first["keys"].get("PlayCount", 0)
        assert play_count >= 1, "the title counts its visit"

        # The logo's end brings the in-house ad on a first visit; closing it gives the title back.
        game.touch("HouseAdClose", timeout=10)
        game.touch("@OnClickStart")
        game.wait_for("the story", lambda: game.state().get("scene") == "MangaScene" and game.where("ButtonNext"))
        time.sleep(0.3)
        game.screenshot("2-story")
        # A page takes the tap once its slide is over, which on a busy machine can take a while.
        deadline = time.time() + 45
        while game.state().get("scene") == "MangaScene" and time.time() < deadline:
            if game.where("ButtonNext"):
                game.touch("ButtonNext")
            time.sleep(0.8)
        game.wait_for("the game screen", lambda: game.state().get("scene") == "GameScene" and game.where("Tutorial1"))
        time.sleep(0.5)
        game.screenshot("3-game-tutorial")
        game.touch("@OnClickTutorial")
        game.wait_for("the tutorial's second page", lambda: game.where("Tutorial2"))
        time.sleep(0.3)
        game.touch("@OnClickTutorial")
        game.wait_for("the tutorial to close", lambda: game.state()["keys"].get("TutorialFinish") == 1)
        t0 = game.state()["play"]["totalTime"]
        time.sleep(1.5)
        t1 = game.state()["play"]["totalTime"]
        assert t1 < t0 - 1.0, "the timer runs (%s then %s)" % (t0, t1)
        game.screenshot("4-timer-running")
        # Every write reaches the browser's storage within half a second.
        time.sleep(0.7)

        browser.send("Page.reload")
        game.wait_for("the title again", lambda: game.state().get("scene") == "TitleScene")
        again = game.state()
        time.sleep(0.5)
        game.screenshot("5-after-reload")
        assert again["keys"].get("PlayCount", 0) == play_count + 1, \
            "the play count grew across the reload (%s then %s)" % (play_count, again["keys"].get("PlayCount"))
        assert again["keys"].get("GameStart") == 1, "the begun game was saved"

        # A second tab of the game says it is open elsewhere, and the first one's saves stay as they were.
        first_session = browser.session
        second = browser.send("Target.createTarget", {"url": url}, session=False)["targetId"]
        browser.session = browser.send("Target.attachToTarget", {"targetId": second, "flatten": True},
                                       session=False)["sessionId"]
        game.wait_for("the second tab's notice", lambda: browser.evaluate("document.body.className") == "elsewhere",
                      timeout=15)
        assert browser.evaluate("typeof Module === 'undefined' || !Module._sixrooms_state"), \
            "the second tab does not start the game"
        game.screenshot("6-second-tab")
        browser.session = first_session
        assert game.state()["keys"].get("PlayCount") == play_count + 1, "the first tab's saves are untouched"

        total, _ = downloaded(browser.events)
        print("web: title on screen %.2f s after navigation; %.2f MB downloaded before it" %
              (to_title, before_title / 1e6))
        print("web: %.2f MB downloaded in all over both loads (as sent, gzipped)" % (total / 1e6))
        print("web: title, story, game screen, tutorial closed, timer running, play count %d -> %d across "
              "a reload" % (play_count, again["keys"]["PlayCount"]))
        print("web: a second tab says the game is open elsewhere")
        print("1 passed, 0 failed")
        return 0
    finally:
        browser.close()
        server.terminate()


if __name__ == "__main__":
    sys.exit(main())
