"""ui.py: driving a program's real windows under the Wine fixture as a person does, for UI tests.
A UiSession starts one program (which may carry many steps), finds its windows through the
inspector (class, text, client rectangle in screen coordinates, states), clicks and types through
the X server with xdotool, and takes screenshots whose regions are checked with a tolerance.
Needs VELT_BUILD and VELT_WINE_STATE (set by ctest)."""
import os
import re
import signal
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(here), "wine"))
from harness import lines_of  # noqa: E402

RUN_SH = os.path.join(os.path.dirname(here), "wine", "run.sh")
LINE = re.compile(r'(window|child) (\d+) class="([^"]*)" text="([^"]*)" client=(-?\d+),(-?\d+),(-?\d+),(-?\d+) '
                  r'enabled=(\d) visible=(\d) checked=(-?\d+) frame=(-?\d+),(-?\d+),(-?\d+),(-?\d+) parent="([^"]*)" '
                  r'hwnd=([0-9a-f]+)')


def fixture_env(state):
    env = dict(os.environ, WINEPREFIX=os.path.join(state, "prefix"), WINEDEBUG="-all")
    with open(os.path.join(state, "display")) as f:
        env["DISPLAY"] = f.read().strip()
    return env


class Win:
    """One line of the inspector: a window or a child window as the system shows it."""

    def __init__(self, m):
        self.top = m.group(1) == "window"
        self.depth = int(m.group(2))
        self.cls, self.text = m.group(3), m.group(4)
        self.left, self.top_y, self.right, self.bottom = (int(m.group(i)) for i in range(5, 9))
        self.enabled, self.visible = m.group(9) == "1", m.group(10) == "1"
        self.checked = int(m.group(11))
        # The whole window, border included: (left, top, right, bottom) in screen coordinates.
        self.frame = tuple(int(m.group(i)) for i in range(12, 16))
        self.parent = m.group(16)  # the class of the window it lies in
        self.hwnd = m.group(17)  # the window's handle, in hexadecimal

    def centre(self):
        return (self.left + self.right) // 2, (self.top_y + self.bottom) // 2

    def __repr__(self):
        return "%s %r %r (%d,%d)-(%d,%d)" % (self.cls, self.text, "top" if self.top else "child",
                                             self.left, self.top_y, self.right, self.bottom)


class UiSession:
    """A program running under the fixture in work (its folder), with its message boxes logged."""

    def __init__(self, program, work, timeout=120):
        self.build = os.environ["VELT_BUILD"]
        self.state = os.environ["VELT_WINE_STATE"]
        self.work = work
        self.env = fixture_env(self.state)
        log = os.path.join(work, "messages.log")
        env = dict(os.environ, VELT_MSGBOX_LOG=log, VELT_MENU_LOG=os.path.join(work, "menus.log"))
        self.proc = subprocess.Popen([RUN_SH, self.state, "--timeout", str(timeout), os.path.basename(program)],
                                     cwd=work, env=env, start_new_session=True)
        self.inspector = os.path.join(self.build, "target", "velt_inspector.exe")
        self.serving = None

    def ask(self, request):
        """The lines the inspector answers a request with. One inspector keeps running for the
        session and answers each request (a Wine start each time would cost seconds)."""
        if self.serving is None or self.serving.poll() is not None:
            self.serving = subprocess.Popen(["wine", self.inspector, "--serve"], env=self.env, stdin=subprocess.PIPE,
                                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.serving.stdin.write(request + "\n")
        self.serving.stdin.flush()
        lines = []
        for line in self.serving.stdout:
            if line.strip() == "end":
                break
            lines.append(line)
        return lines

    def windows(self):
        """The window tree now: top-level runtime windows, each followed by its children."""
        return [Win(m) for m in (LINE.match(l) for l in self.ask("tree")) if m]

    def press_button(self, win):
        """Clicks a button as BM_CLICK does (the button's own mouse press and release, without
        the pointer); returns once the program has taken the click and run what it started."""
        self.ask("press " + win.hwnd)

    def post(self, win, message):
        """Posts the message registered under that name to a window of the program."""
        self.ask("post %s %s" % (win.hwnd, message))

    def clipboard(self):
        """The clipboard's text as a second program reads it, or None."""
        out = subprocess.run(["wine", self.inspector, "--clipboard"], env=self.env, capture_output=True, text=True,
                             timeout=60).stdout
        m = re.search(r'^clipboard="(.*)"$', out, re.M)
        return m.group(1) if m else None

    def set_clipboard(self, text):
        """Puts text on the clipboard from a second program."""
        subprocess.run(["wine", self.inspector, "--set-clipboard", text], env=self.env, check=True, timeout=60)

    def menus(self):
        """What the native menus showed at the last enabling cycle, as the runtime's menu log has
        it: [(title, [item texts])], grey items marked "~" and checked ones "+"."""
        shown = []
        for line in lines_of(os.path.join(self.work, "menus.log")):
            if line.startswith("menu "):
                if line.startswith("menu " + (shown[0][0] if shown else "\0") + ":"):
                    shown = []  # a new cycle starts with the first menu again
                title, _, items = line[5:].partition(":")
                shown.append((title, items.strip().split("|") if items.strip() else []))
        return shown

    def wait_window(self, title, timeout=60):
        """The top-level window with that title, once it is shown."""
        end = time.time() + timeout
        while time.time() < end:
            for w in self.windows():
                if w.top and w.text == title:
                    return w
            if self.proc.poll() is not None:
                raise AssertionError("the program ended before showing %r" % title)
            time.sleep(0.3)
        raise AssertionError("no window %r within %d s; windows: %r" % (title, timeout, self.windows()))

    def wait_gone(self, title, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            if not any(w.top and w.text == title for w in self.windows()):
                return
            time.sleep(0.3)
        raise AssertionError("window %r is still open" % title)

    def click(self, x, y, button=1, holding=()):
        """A click at screen coordinates (client coordinates of a window plus its left, top): the left
        button unless told (3 is the right one), with the keys holding ("shift", "ctrl") held down."""
        keys = [arg for key in holding for arg in ("keydown", key)]
        release = [arg for key in holding for arg in ("keyup", key)]
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)] + keys + ["click", str(button)] + release,
                       env=self.env, check=True)
        time.sleep(0.3)

    def move(self, x, y):
        """Moves the mouse to screen coordinates, no button pressed."""
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], env=self.env, check=True)
        time.sleep(0.3)

    def press(self, x, y):
        """Moves the mouse to screen coordinates and holds the left button down there."""
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "mousedown", "1"], env=self.env, check=True)
        time.sleep(0.3)

    def release(self):
        """Lets the left button go where the mouse is."""
        subprocess.run(["xdotool", "mouseup", "1"], env=self.env, check=True)
        time.sleep(0.3)

    def drag(self, x1, y1, x2, y2):
        """The left button pressed at (x1, y1), moved to (x2, y2) in two steps and released there."""
        xdo = lambda *args: subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, check=True)
        xdo("mousemove", "--sync", x1, y1)
        xdo("mousedown", 1)
        time.sleep(0.2)
        xdo("mousemove", "--sync", (x1 + x2) // 2, (y1 + y2) // 2)
        time.sleep(0.2)
        xdo("mousemove", "--sync", x2, y2)
        time.sleep(0.2)
        xdo("mouseup", 1)
        time.sleep(0.3)

    def focus(self, title):
        """Gives the X input focus to the window with that title (no window manager does)."""
        ids = subprocess.run(["xdotool", "search", "--name", "^%s$" % re.escape(title)], env=self.env,
                             capture_output=True, text=True).stdout.split()
        if not ids:
            raise AssertionError("no X window is named %r" % title)
        subprocess.run(["xdotool", "windowfocus", "--sync", ids[0]], env=self.env, check=True)
        time.sleep(0.2)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "60"] + list(keys), env=self.env, check=True)
        time.sleep(0.3)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "50", "--", text], env=self.env, check=True)
        time.sleep(0.3)

    def screenshot(self, name="shot.png"):
        """The whole screen as an Image."""
        path = os.path.join(self.work, name)
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        return Image(path)

    def trace(self):
        return lines_of(os.path.join(self.work, "trace.log"))

    def wait_trace(self, line, timeout=30, count=1):
        """Waits until trace.log holds the line (count times)."""
        end = time.time() + timeout
        while time.time() < end:
            if self.trace().count(line) >= count:
                return
            time.sleep(0.2)
        raise AssertionError("trace.log has no %r; it has %r" % (line, self.trace()))

    def finish(self, timeout=60):
        """The program's exit code once it ends by itself."""
        return self.proc.wait(timeout=timeout)

    def kill(self):
        """Ends the program and everything run.sh started for it, and the inspector."""
        if self.proc.poll() is None:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        if self.serving is not None and self.serving.poll() is None:
            self.serving.stdin.close()
            try:
                self.serving.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.serving.kill()


class Image:
    """A screenshot read as raw RGB pixels (through ImageMagick's PPM output)."""

    def __init__(self, path):
        raw = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True, check=True).stdout
        parts = raw.split(maxsplit=4)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def share(self, left, top, right, bottom, colour, tolerance=40):
        """The share (0 to 1) of the region's pixels within tolerance of colour in every channel."""
        total = hits = 0
        for y in range(top, bottom):
            for x in range(left, right):
                p = self.pixel(x, y)
                total += 1
                hits += all(abs(a - b) <= tolerance for a, b in zip(p, colour))
        return hits / total if total else 0.0
