#!/usr/bin/python3
"""The page in headless Chromium (WebGL2 on SwiftShader), driven by touches as a phone is.

  tools/web_test.py BUILD_DIR [--shots DIR]

Serves BUILD_DIR (tools/web's build-web/) on the loopback interface and plays, in one browser
profile: a new player's way from the splash to a won first race, ridden by the autopilot; then a
reload, a garage purchase (one press of it by the mouse, after touches) and another reload, after which the coins and the rider bought must
still be there; then the manifest and the offline cache of every file of the page; last, the
canvas following a phone turned upright. The menu
and the race are screenshotted and must show more than 64 colours.
The game is read (and the autopilot switched on) through the page's driver commands,
`Module.brindleCommand`; every press is a touch. Prints one line per step, the figures measured
(first frame, transfer, frames per second in the race), and 'N passed, N failed' last.
"""
import functools
import gzip
import http.server
import os
import re
import shutil
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

REF_W, REF_H = 1280, 720  # the game's reference frame, which it letterboxes into the page


class Failed(Exception):
    pass


def serve(root):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                          '.webmanifest': 'application/manifest+json'}

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile):
    chromium = shutil.which('chromium') or os.environ.get('BRINDLE_CHROMIUM')
    driver_exe = shutil.which('chromedriver') or os.environ.get('BRINDLE_CHROMEDRIVER')
    if not chromium or not driver_exe:
        raise Failed('chromium and chromedriver are needed on PATH (Debian: chromium chromium-driver)')
    o = webdriver.ChromeOptions()
    o.binary_location = chromium
    for a in ['--headless=new', '--window-size=1280,900', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--ignore-gpu-blocklist', '--disable-background-networking', '--disable-component-update',
              '--disable-sync', '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
              '--user-data-dir=' + profile]:
        o.add_argument(a)
    o.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
    if hasattr(os, 'geteuid') and os.geteuid() == 0:
        o.add_argument('--no-sandbox')  # Chromium will not start as root with it
    d = webdriver.Chrome(service=Service(driver_exe), options=o)
    # A landscape phone's worth of page at the reference size, with touches.
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                      {'width': REF_W, 'height': REF_H, 'deviceScaleFactor': 1, 'mobile': True})
    d.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    return d


class Game:
    def __init__(self, d, url):
        self.d = d
        self.url = url

    def load(self):
        self.d.get(self.url)
        deadline = time.time() + 30
        while time.time() < deadline:
            if self.d.execute_script('return typeof Module !== "undefined" && Module.brindleFirstFrame > 0'):
                return self.d.execute_script('return Module.brindleFirstFrame')  # ms from the navigation
            time.sleep(0.05)
        raise Failed('no first frame within 30 s')

    def command(self, line):
        return self.d.execute_script('return Module.brindleCommand(arguments[0])', line)

    def read(self, path):
        out = self.command('print "{%s}"' % path).strip()
        if out.startswith('error:'):
            return None
        return out

    def until(self, path, value, seconds, close_adverts=False):
        deadline = time.time() + seconds
        now = None
        while time.time() < deadline:
            now = self.read(path)
            if now == value:
                return
            if close_adverts:
                self.close_advert()
            time.sleep(0.1)
        raise Failed('%s is still %s after %s s, not %s' % (path, now, seconds, value))

    def close_advert(self):
        """A player closes a test advert once it lets them (its CLOSE, top right)."""
        if 'TestAdvert:' in self.command('standins') and 'CLOSE' in self.command('standins'):
            self.tap(1150, 652)

    def until_scene(self, name, seconds):
        self.until('scene', name, seconds)

    def page_point(self, x, y):
        """A point of the reference frame as the driver's `mouse` takes it (from the bottom left),
        placed on the page as the game letterboxes it."""
        w, h = self.d.execute_script('return [innerWidth, innerHeight]')
        s = min(w / REF_W, h / REF_H)
        return (w - REF_W * s) / 2 + x * s, (h - REF_H * s) / 2 + (REF_H - y) * s

    def tap(self, x, y):
        """A finger's tap at a point of the reference frame (page_point)."""
        px, py = self.page_point(x, y)
        point = [{'x': px, 'y': py, 'id': 1}]
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': point})
        time.sleep(0.12)  # a few frames held, as a finger is
        self.d.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
        time.sleep(0.12)

    def click(self, x, y):
        """A mouse click at a point of the reference frame (page_point)."""
        px, py = self.page_point(x, y)
        for kind in ['mousePressed', 'mouseReleased']:
            self.d.execute_cdp_cmd('Input.dispatchMouseEvent',
                                   {'type': kind, 'x': px, 'y': py, 'button': 'left', 'clickCount': 1})
            time.sleep(0.12)

    def saved_to_disk(self, seconds=10):
        """Waits until the data folder's copy in IndexedDB has caught up with the game."""
        deadline = time.time() + seconds
        while time.time() < deadline:
            if self.d.execute_script('return Module.brindleCopyIdle()'):
                return
            time.sleep(0.05)
        raise Failed('the data folder was not written to IndexedDB within %s s' % seconds)

    def shot(self, path):
        self.d.save_screenshot(path)
        colours = len(set(Image.open(path).convert('RGB').getdata()))
        if colours <= 64:
            raise Failed('%s shows only %d colours' % (path, colours))
        return colours

    def fps(self, seconds=5):
        f0 = self.d.execute_script('return Browser.mainLoop.currentFrameNumber')
        t0 = time.time()
        time.sleep(seconds)
        f1 = self.d.execute_script('return Browser.mainLoop.currentFrameNumber')
        return (f1 - f0) / (time.time() - t0)


def transfer_gzip(root):
    total = 0
    for name in ['index.html', 'index.js', 'index.wasm', 'index.data']:
        with open(os.path.join(root, name), 'rb') as f:
            total += len(gzip.compress(f.read(), 9))
    return total


def new_player_to_a_won_race(game, shots, figures):
    figures['first frame after load (ms)'] = round(game.load())
    game.until('PrivacyPolicy.object.shown', 'true', 30)
    print('screen privacy notice')
    game.tap(760, 226)  # accept
    game.until('LoadingOnMainMenu.MainCanvas.shown', 'true', 20)
    print('screen main menu, coins ' + game.read('mainmenu.totalscore.text'))
    time.sleep(1)
    figures['menu colours'] = game.shot(os.path.join(shots, 'menu.png'))
    game.tap(640, 330)  # Play
    game.until('mainmenu.PlayerchoicePanel.shown', 'true', 5)
    game.tap(410, 370)  # Bike Mode
    game.until_scene('InAppPurchase', 10)
    game.until('gameplay.BikeBuyPanel.shown', 'true', 5)
    print('screen garage, Bike Mode')
    game.tap(1110, 96)  # Play
    game.until_scene('CrazyLevelScene', 10)
    print('screen level select')
    time.sleep(0.5)
    game.tap(196, 500)  # the first level
    game.until_scene('Race', 60)
    print('screen race')
    game.command('autopilot on')
    game.until('Tutorials.tutorialPanel.shown', 'true', 20)
    game.tap(460, 222)  # skip the tutorial
    game.until('QuestManager.infoBoxOk.shown', 'true', 60)
    game.tap(640, 222)  # the level's OK
    game.until('QuestManager.KeepTimming', 'true', 10)
    print('screen race start')
    for _ in range(30):  # a few seconds of the race, past any advert
        game.close_advert()
        time.sleep(0.1)
    figures['race frames per second'] = round(game.fps(), 1)
    figures['race colours'] = game.shot(os.path.join(shots, 'race.png'))
    game.until('QuestManager.successBox.shown', 'true', 400, close_adverts=True)
    result = game.command('result').strip()
    print(result)
    if not result.startswith('result won'):
        raise Failed('the race was not won: ' + result)
    return game.command('prefs get TotalScore').strip()


def purchase_survives_reload(game, won):
    """`won`: the coin balance the race left, as `prefs get TotalScore` prints it."""
    game.saved_to_disk()
    game.load()
    # The privacy notice was answered before the reload: straight to the menu.
    game.until('LoadingOnMainMenu.MainCanvas.shown', 'true', 30)
    coins = game.command('prefs get TotalScore').strip()
    print('after a reload: ' + coins)
    if coins != won:
        raise Failed('the race\'s coins did not survive the reload: %s, not %s' % (coins, won))
    balance = int(won.split('=')[1])
    game.command('prefs set TotalScore %d' % (balance + 2000))  # enough for rider 1 (2,000)
    game.tap(640, 330)  # Play
    game.until('mainmenu.PlayerchoicePanel.shown', 'true', 5)
    game.tap(410, 370)  # Bike Mode
    game.until('gameplay.BikeBuyPanel.shown', 'true', 10)
    time.sleep(0.3)
    game.click(840, 380)  # Next: rider 1, for sale (the mouse still plays after touches)
    game.until('gameplay.buy.shown', 'true', 5)
    game.tap(1110, 96)  # Buy
    game.until('gameplay.buycar.enabled', 'true', 5)
    game.tap(760, 270)  # Yes
    game.until('gameplay.buycar.enabled', 'false', 5)
    bought = [game.command('prefs get TotalScore').strip(), game.command('prefs get car1').strip()]
    print('bought: ' + ', '.join(bought))
    if bought != [won, 'prefs car1 = 1']:
        raise Failed('the purchase did not go through: ' + ', '.join(bought))
    game.saved_to_disk()
    game.load()
    game.until('LoadingOnMainMenu.MainCanvas.shown', 'true', 30)
    kept = [game.command('prefs get TotalScore').strip(), game.command('prefs get car1').strip()]
    print('after another reload: ' + ', '.join(kept))
    if kept != bought:
        raise Failed('the purchase did not survive the reload: ' + ', '.join(kept))


def installs_for_offline(game):
    """The manifest is served and the service worker has cached every file of the page."""
    d = game.d
    manifest = d.execute_async_script(
        'const done = arguments[arguments.length - 1];'
        'fetch("manifest.webmanifest").then(r => r.json()).then(m => done(m.display), e => done("error " + e));')
    if manifest != 'fullscreen':
        raise Failed('the manifest reads ' + str(manifest))
    cached = d.execute_async_script(
        'const done = arguments[arguments.length - 1];'
        'navigator.serviceWorker.ready'
        '  .then(() => caches.keys())'
        '  .then(keys => Promise.all(keys.map(k => caches.open(k).then(c => c.keys()))))'
        '  .then(lists => done([].concat(...lists).map(r => new URL(r.url).pathname).sort()),'
        '        e => done(["error " + e]));')
    print('cached for offline: ' + ' '.join(cached))
    for name in ['/index.html', '/index.js', '/index.wasm', '/index.data']:
        if name not in cached:
            raise Failed('the offline cache lacks ' + name)


def follows_the_screen_turning(game):
    """A phone turned upright: the canvas takes the new size, the picture letterboxed in it."""
    d = game.d
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                      {'width': 390, 'height': 844, 'deviceScaleFactor': 1, 'mobile': True})
    deadline = time.time() + 5
    size = None
    while time.time() < deadline:
        size = d.execute_script('const c = document.getElementById("canvas"); return [c.width, c.height]')
        if size == [390, 844]:
            break
        time.sleep(0.1)
    d.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                      {'width': REF_W, 'height': REF_H, 'deviceScaleFactor': 1, 'mobile': True})
    if size != [390, 844]:
        raise Failed('the canvas is %s after the turn, not the screen\'s 390 x 844' % size)


def main():
    args = sys.argv[1:]
    if not args:
        print(__doc__)
        return 2
    root = os.path.abspath(args[0])
    shots = tempfile.mkdtemp()
    if '--shots' in args:
        shots = os.path.abspath(args[args.index('--shots') + 1])
        os.makedirs(shots, exist_ok=True)
    server = serve(root)
    profile = tempfile.mkdtemp()
    figures = {'transfer, gzip (bytes)': transfer_gzip(root)}
    tests = [('a new player\'s way to a won race', lambda game: new_player_to_a_won_race(game, shots, figures)),
             ('a purchase survives a reload', lambda game: purchase_survives_reload(game, won)),
             ('the page installs for offline use', installs_for_offline),
             ('the picture follows the screen turning', follows_the_screen_turning)]
    passed = failed = 0
    won = None
    d = start_browser(profile)
    try:
        game = Game(d, 'http://127.0.0.1:%d/index.html' % server.server_address[1])
        for name, test in tests:
            start = time.time()
            try:
                won = test(game)
                passed += 1
                print('ok   %s (%.0f s)' % (name, time.time() - start))
            except Failed as e:
                failed += 1
                print('FAIL %s: %s' % (name, e))
                for line in d.get_log('browser')[-20:]:
                    print('  console: ' + line['message'][:300])
                break  # the later tests start where this one ends
    finally:
        d.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    for k, v in figures.items():
        print('figure: %s %s' % (k, v))
    print('%d passed, %d failed' % (passed, failed + len(tests) - passed - failed))
    return 0 if passed == len(tests) else 1


if __name__ == '__main__':
    sys.exit(main())
