#!/usr/bin/python3
"""The game's page in headless Chromium, as a phone shows it (540 x 960, touch): it boots and draws
the consent popup (so its GLSL ES programs compile and link on WebGL 2) on a canvas of one pixel per CSS
pixel, its privacy-policy link opens the policy served beside the page in a new tab, a tap on AGREE
starts the sound and stores the consent in IndexedDB, a tap on level 1 starts it, taps drop pieces, the
page left saves the session into IndexedDB, and no exception is thrown.
Reloaded, it shows the start screen with the saved session unchanged; reloaded once more without a
network, its service worker still serves it; on a phone of 3 device pixels per CSS pixel, its canvas
has 2.

Usage: page_test.py PAGE_FOLDER [KEEP_FOLDER]   (KEEP_FOLDER gets a screenshot of every step)
"""
import pathlib
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chromium import Chromium, PageServer  # noqa: E402

WIDTH, HEIGHT = 540, 960
# The panels are laid out on a 1080 x 1920 portrait canvas, here shown at half size.
SCALE = WIDTH / 1080.0

# A boot compiles the game and draws with a software renderer: minutes on a loaded machine.
BOOT_TIMEOUT = 600
STEP_TIMEOUT = 300
DROP_RETRY = 5


def canvas_point(x, y_from_top):
    return int(x * SCALE), int(y_from_top * SCALE)


# Where the builders in game/ui put the controls, in canvas units from the top-left.
# PrivacyPolicyPopupView: a 900 x 1240 window centred 40 below the middle; AGREE 560 x 170 sits with
# its bottom edge 200 above the window's bottom; its green face left of the caption.
AGREE_Y = 1920 - (960 - 40 - 620 + 200 + 85)
AGREE = canvas_point(540, AGREE_Y)
AGREE_FACE = canvas_point(540 - 220, AGREE_Y)
# Its PRIVACY POLICY link, 380 x 120, its bottom edge 420 above the window's bottom, 200 left of the middle.
POLICY_LINK = canvas_point(540 - 200, 1920 - (960 - 40 - 620 + 420 + 60))
# StartScreenView: the first level button's middle, and a face point it covers from its first bounce.
FIRST_LEVEL = canvas_point(540 - 490 + 18 + (944 - 830) / 2 + 125, 890 + 18 + 24 + 125)
FIRST_LEVEL_FACE = (FIRST_LEVEL[0] - 15, FIRST_LEVEL[1] + 12)
# The second level's, one column (290) to the right: orange once the first is won, which the page's
# four drops can do before a reload on a slow machine.
SECOND_LEVEL_FACE = canvas_point(FIRST_LEVEL_FACE[0] / SCALE + 290, FIRST_LEVEL_FACE[1] / SCALE)
# IngameScreenView: open sky and quay between the score bar and the hint; "TAP TO DROP", a 900 x 140
# band whose bottom is 300 above the screen's bottom.
PLAY_AREA = canvas_point(540, 900)
HINT_TOP_LEFT = canvas_point(90, 1920 - 440)
HINT_BOTTOM_RIGHT = canvas_point(990, 1920 - 300)

SESSION_FILE = "/data/playerSession.json"
# The state of the audio context SDL plays into: browsers keep it suspended until a gesture.
AUDIO_STATE = "(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'"
# The canvas's backing store against its size on the page.
CANVAS_RATIO = "Module.canvas.clientWidth ? Module.canvas.width / Module.canvas.clientWidth : 0"


def is_green(p):
    return p[1] > p[0] + 60 and p[1] > p[2] + 60


def is_orange(p):
    return p[0] > 200 and 90 < p[1] < 210 and p[2] < 120


def is_white(p):
    return p[0] > 245 and p[1] > 245 and p[2] > 245


class PageCheck:
    def __init__(self, browser, keep):
        self.browser = browser
        self.keep = keep
        self.failures = []

    def share_at(self, point, radius, matches):
        x, y = point
        return self.browser.region(x - radius, y - radius, 2 * radius + 1, 2 * radius + 1).share(radius, radius, radius, matches)

    def hint_pixels(self):
        (left, top), (right, bottom) = HINT_TOP_LEFT, HINT_BOTTOM_RIGHT
        return self.browser.region(left, top, right - left, bottom - top).count(0, 0, right - left, bottom - top, is_white)

    def keep_picture(self, name):
        if self.keep:
            (self.keep / f"{name}.png").write_bytes(self.browser.screenshot())

    def expect(self, held, what):
        print(("ok     " if held else "FAILED ") + what, flush=True)
        if not held:
            self.failures.append(what)
        return held

    def stored(self, path):
        """A file of the data folder as IndexedDB holds it (what the next visit loads), or ''."""
        return self.stored_entry(path, "entry.contents ? new TextDecoder().decode(entry.contents) : ''", "''")

    def stored_time(self, path):
        """When the file IndexedDB holds was last written (ms since the epoch), or 0."""
        return self.stored_entry(path, "entry.timestamp ? entry.timestamp.getTime() : 0", "0")

    def stored_entry(self, path, value, missing):
        return self.browser.evaluate("""new Promise(function (done) {
            var open = indexedDB.open('/data');
            open.onerror = function () { done(%(missing)s); };
            open.onsuccess = function () {
                var db = open.result;
                if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); done(%(missing)s); return; }
                var get = db.transaction(['FILE_DATA'], 'readonly').objectStore('FILE_DATA').get(%(path)r);
                get.onsuccess = function () {
                    var entry = get.result;
                    db.close();
                    done(entry ? %(value)s : %(missing)s);
                };
                get.onerror = function () { db.close(); done(%(missing)s); };
            };
        })""" % {"path": path, "value": value, "missing": missing})

    def open_policy(self):
        """Taps the consent popup's PRIVACY POLICY link: the address of the tab it opened (the tab is
        closed again and the game's page brought back to the front), or None."""
        self.browser.tap(*POLICY_LINK, settle=False)

        def opened():
            self.browser.pump()
            return next((url for url in self.browser.opened.values() if url.endswith(".html")), None)
        address = self.browser.wait_for(opened, STEP_TIMEOUT)
        for target in list(self.browser.opened):
            self.browser.call("Target.closeTarget", targetId=target)
        self.browser.call("Page.bringToFront")
        return address

    def wait_for_start_screen(self, timeout):
        """The start screen shows its next level to play (the first, or the second once the first is won)."""
        return self.browser.wait_for(lambda: any(self.share_at(face, 3, is_orange) > 0.6
                                                 for face in (FIRST_LEVEL_FACE, SECOND_LEVEL_FACE)), timeout)


def run(page, keep):
    server = PageServer(page)
    browser = Chromium()
    check = PageCheck(browser, keep)
    try:
        browser.phone(WIDTH, HEIGHT)
        started = time.monotonic()
        browser.navigate(server.url + "index.html")

        booted = browser.wait_for(lambda: check.share_at(AGREE_FACE, 6, is_green) > 0.6, BOOT_TIMEOUT)
        check.keep_picture("web-consent")
        if not check.expect(booted, f"the page boots and draws the consent popup ({time.monotonic() - started:.0f} s)"):
            return check
        check.expect(browser.evaluate(CANVAS_RATIO) == 1, "at one device pixel per CSS pixel, the canvas has one")
        policy = check.open_policy()
        check.expect(policy == server.url + "Legal/privacy_policy.html",
                     f"the privacy-policy link opens the policy beside the page in a new tab ({policy})")
        served = browser.evaluate("fetch('Legal/privacy_policy.html').then(function (r) { return r.text(); })")
        check.expect("privacy policy" in served, "the page serves the policy")
        browser.tap(*AGREE)
        audio = browser.wait_for(lambda: browser.evaluate(AUDIO_STATE) == "running", STEP_TIMEOUT)
        check.expect(audio, "the first tap starts the sound (the audio context runs)")
        agreed = browser.wait_for(lambda: '"privacyPolicyAgreed":true' in check.stored(SESSION_FILE), STEP_TIMEOUT)
        check.expect(agreed, "a tap on AGREE stores the consent in IndexedDB")

        on_start = check.wait_for_start_screen(STEP_TIMEOUT)
        check.keep_picture("web-start")
        if not check.expect(on_start, "the start screen shows the first level's open button"):
            return check
        browser.tap(*FIRST_LEVEL)
        hint = browser.wait_for(lambda: check.hint_pixels() > 100, STEP_TIMEOUT)
        check.keep_picture("web-level")
        if not check.expect(hint, "a tap on level 1 starts it: TAP TO DROP shows under the play area"):
            return check

        def drop():
            browser.tap(*PLAY_AREA)
            return browser.wait_for(lambda: check.hint_pixels() < 10, DROP_RETRY)
        dropped = browser.wait_for(drop, STEP_TIMEOUT, poll=0)
        check.expect(dropped, "a tap on the play area drops the hanging piece (the hint goes)")
        for _ in range(3):
            time.sleep(2)
            browser.tap(*PLAY_AREA)
        browser.next_frames(10)
        check.keep_picture("web-drops")
        check.expect(not browser.exceptions, f"no exception was thrown: {browser.exceptions}")
        check.expect(not browser.rendering_errors, f"WebGL refused no call: {browser.rendering_errors[:3]}")

        # Leaving the page (a tab closed) saves what the game's quit saves, in the event itself (no
        # frame runs between the two looks at the file), and IndexedDB then holds that save.
        before, after = browser.evaluate("""(function () {
            var written = function () { return FS.stat(%(file)r).mtime.getTime(); };
            var before = written();
            window.dispatchEvent(new PageTransitionEvent('pagehide'));
            return [before, written()];
        })()""" % {"file": SESSION_FILE})
        check.expect(after > before, "the page left, the game saves its session at once")
        kept = browser.wait_for(lambda: check.stored_time(SESSION_FILE) >= after, STEP_TIMEOUT)
        check.expect(kept, "the page left, IndexedDB holds the session it saved")
        session = check.stored(SESSION_FILE)
        # The worker has cached the page once it is ready; the reload comes through it.
        browser.evaluate("navigator.serviceWorker.ready.then(function () { return true; })")

        browser.reload()
        back = check.wait_for_start_screen(BOOT_TIMEOUT)
        check.keep_picture("web-reloaded")
        check.expect(back, "reloaded, the page shows the start screen, not the consent popup")
        check.expect(check.share_at(AGREE_FACE, 6, is_green) < 0.2, "reloaded, no consent popup")
        check.expect(session and check.stored(SESSION_FILE) == session, "reloaded, the saved session is unchanged")
        controlled = browser.evaluate("navigator.serviceWorker.controller !== null")
        check.expect(controlled, "reloaded, the service worker serves the page")

        browser.offline(True)
        browser.reload()
        offline = check.wait_for_start_screen(BOOT_TIMEOUT)
        check.keep_picture("web-offline")
        check.expect(offline, "without a network, the page still boots from its service worker's cache")
        check.expect(not browser.exceptions, f"no exception was thrown after the reloads: {browser.exceptions}")
        check.expect(not browser.rendering_errors, f"WebGL refused no call after the reloads: {browser.rendering_errors[:3]}")

        browser.phone(WIDTH, HEIGHT, pixel_ratio=3)
        browser.reload()
        ratio = browser.wait_for(lambda: browser.evaluate(CANVAS_RATIO) == 2, BOOT_TIMEOUT)
        check.expect(ratio, f"at 3 device pixels per CSS pixel, the canvas has 2 ({browser.evaluate(CANVAS_RATIO)})")
        return check
    finally:
        if check.failures:
            print("--- page console (end) ---\n" + "\n".join(browser.console[-40:]), flush=True)
        browser.close()
        server.close()


def main():
    page = pathlib.Path(sys.argv[1])
    keep = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else None
    if keep:
        keep.mkdir(parents=True, exist_ok=True)
    check = run(page, keep)
    passed = 0 if check.failures else 1
    print(f"{passed} passed, {1 - passed} failed")
    sys.exit(0 if passed else 1)


if __name__ == "__main__":
    main()
