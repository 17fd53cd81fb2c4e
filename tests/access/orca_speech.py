#!/usr/bin/python3
"""Runs Brenvo under Orca on a private X server and checks, in Orca's debug log, what Orca would
have spoken ("SPEECH OUTPUT: ..." lines): the block a Tab reaches, F9's breakpoint, the question of
an input block, the pause at the breakpoint, and then, stepping one block at a time, each block
the run reaches and each line it prints.

    tests/access/orca_speech.py --program build/bin/brenvo --chart CHART [--keep-log FILE]

Exits 77 (a skipped test for ctest) when Orca, Xvfb, dbus-run-session, xdotool, the AT-SPI
bus or python3-pyatspi is missing, or when Orca already runs for this user (it runs once per
user). Nothing waits a fixed time and nothing runs on its own: the run goes one block a step
(the delay bar at "P", the step button pressed through AT-SPI), and every step waits for what Orca
says about it before the next, with a generous time limit, so a slow machine only takes longer.
The whole test ends within BRENVO_ORCA_DEADLINE seconds (600) and takes every process it started
with it, also when it fails or a signal stops it.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import threading
import time

SKIP = 77
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
LIMIT = float(os.environ.get("BRENVO_ORCA_LIMIT", "90"))  # seconds any one expected line may take to come
# The whole test ends by then (seconds), well within ctest's time limit, so that its own clean-up
# stops Orca, the bus and the X server rather than ctest killing the script alone.
DEADLINE = time.time() + float(os.environ.get("BRENVO_ORCA_DEADLINE", "600"))
STEP_MODE = 2001  # the delay bar's end: a run then pauses after every block


def parse():
    p = argparse.ArgumentParser(description="Check what Orca speaks while Brenvo runs a chart.")
    p.add_argument("--program", required=True)
    p.add_argument("--chart", required=True, help="the loop example: asks how far, prints i = 1...")
    p.add_argument("--keep-log", help="copy Orca's debug log here")
    return p.parse_args()


def missing_tools():
    wanted = {"orca": "orca", "Xvfb": "xvfb", "dbus-run-session": "dbus", "xdotool": "xdotool"}
    gone = [pkg for tool, pkg in wanted.items() if not shutil.which(tool)]
    if not os.path.exists(BUS_LAUNCHER):
        gone.append("at-spi2-core")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        gone.append("python3-pyatspi")
    return gone


def start_xvfb():
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    return proc, ":" + number.decode().strip()


class Log:
    """Orca's debug output, read as it comes. Orca writes its debug file through a buffer that
    a file would fill only every few kilobytes; a terminal gets each line at once, so the file
    given to Orca is the far end of a pseudo-terminal read here. `expect` waits for a spoken
    line after the last one found."""

    def __init__(self, copy_path):
        self.master, slave = os.openpty()
        attrs = termios.tcgetattr(slave)
        attrs[1] &= ~termios.OPOST  # lines as written, without carriage returns added
        termios.tcsetattr(slave, termios.TCSANOW, attrs)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._lock = threading.Lock()
        self._spoken = []
        self._copy = open(copy_path, "wb")
        threading.Thread(target=self._pump, daemon=True).start()

    def _pump(self):
        pending = b""
        partial = None  # the lines of an entry that goes on over several lines
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self._copy.write(chunk)
            pending += chunk
            *lines, pending = pending.split(b"\n")
            for raw in lines:
                line = raw.decode("utf-8", "replace")
                if partial is None:
                    start = line.find("SPEECH OUTPUT: '")
                    if start < 0:
                        continue
                    partial, line = [], line[start + len("SPEECH OUTPUT: '"):]
                else:
                    line = line.lstrip()
                # Texts Orca says in one go come as one entry, a line each.
                m = re.match(r"(.*?)' ?(\{|\[|voice=|$)", line)
                partial.append(m.group(1) if m else line)
                if m:
                    with self._lock:
                        self._spoken.extend(t for t in partial if t.strip())
                    partial = None

    def expect(self, pattern, what):
        """Waits until Orca speaks a text matching `pattern` (after the previous match)."""
        self.expect_all([pattern], what)

    def expect_all(self, patterns, what):
        """Waits until Orca has spoken a text matching each of `patterns`, in any order (after
        the previous match); forgets what came before the last of them."""
        end = min(time.time() + LIMIT, DEADLINE)
        while True:
            with self._lock:
                found = [next((i for i, text in enumerate(self._spoken) if re.search(p, text)), None)
                         for p in patterns]
                if None not in found:
                    for i in sorted(found):
                        print(f"  spoken: {self._spoken[i]!r}", flush=True)
                    del self._spoken[: max(found) + 1]
                    return
                last = self._spoken[-10:]
            if time.time() > end:
                missing = [p for p, i in zip(patterns, found) if i is None]
                raise AssertionError(f"Orca did not speak {what} (pattern {missing[0]!r}); last spoken: {last}")
            time.sleep(0.2)

    def forget(self):
        """Drops what Orca has said so far, so that the next `expect` waits for new speech."""
        with self._lock:
            self._spoken.clear()

    def close(self):
        self._copy.flush()
        self._copy.close()


def find(acc, role, name, depth=0):
    """The first descendant of `acc` with `role` and `name`, depth first."""
    if acc is None or depth > 30:
        return None
    try:
        if acc.getRoleName() == role and acc.name == name:
            return acc
        for i in range(acc.childCount):
            found = find(acc.getChildAtIndex(i), role, name, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def wait_for(what, probe):
    end = min(time.time() + LIMIT, DEADLINE)
    while time.time() < end:
        found = probe()
        if found is not None:
            return found
        time.sleep(0.3)
    raise AssertionError(f"{what} did not appear")


def inner(args):
    import pyatspi

    work = tempfile.mkdtemp(prefix="brenvo-orca-")
    env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"), XDG_CACHE_HOME=os.path.join(work, "cache"))
    log_path = os.path.join(work, "orca.log")
    log = None
    procs = []
    try:
        procs.append(subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        log = Log(log_path)
        orca_out = open(os.path.join(work, "orca.out"), "w")
        procs.append(subprocess.Popen(["orca", "-u", os.path.join(work, "orca-prefs"), "--debug-file", log.path],
                                      env=env, stdout=orca_out, stderr=subprocess.STDOUT))
        try:
            log.expect(r"^Screen reader on", "its start")
        except AssertionError:
            with open(os.path.join(work, "orca.out"), errors="replace") as f:
                if "already running" in f.read():
                    print("orca_speech: skipped, another Orca started for this user meanwhile")
                    return SKIP
            raise

        chart = os.path.join(work, os.path.basename(args.chart))
        shutil.copy(args.chart, chart)
        app_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        program = subprocess.Popen([os.path.abspath(args.program), chart], env=app_env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(program)
        # No window manager gives the new window the keyboard focus: it is given here.
        window = wait_for("the main window", lambda: (subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(program.pid)], capture_output=True,
            text=True).stdout.split() or [None])[0])
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        log.expect(r"^Διάγραμμα canvas", "the canvas taking the focus as the window opens")

        def key(sym):
            pyatspi.Registry.generateKeyboardEvent(sym, None, pyatspi.KEY_SYM)

        tab, f5, f9, ret = 0xFF09, 0xFFC2, 0xFFC6, 0xFF0D
        for spoken in (r"^Αρχή", r"^Είσοδος: ", r"^Ενέργεια: i ← 1"):
            key(tab)
            log.expect(spoken, "the block Tab reaches")
        key(f9)
        log.expect(r"^Σημείο διακοπής", "the breakpoint F9 sets")

        # The run goes one block a step (the delay bar at its end, "P"), and each step waits for
        # what Orca says about it before the next: how fast the machine or Orca is only changes
        # how long the test takes.
        def control(role, name):
            def probe():
                app = next((a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "brenvo"), None)
                return find(app, role, name)
            return wait_for(f"the {role} {name!r}", probe)
        delay = control("scroll bar", "Καθυστέρηση εκτέλεσης").queryValue()
        delay.currentValue = STEP_MODE
        step_button = control("push button", "Βήμα")

        def step(*spoken):
            """One step of the run, once the run has paused again; then what Orca says about it,
            in any order."""
            wait_for("the paused run", lambda: True if step_button.getState().contains(pyatspi.STATE_ENABLED) else None)
            log.forget()
            step_button.queryAction().doAction(0)
            log.expect_all(spoken, "the step's block or line")

        key(f5)
        log.expect(r"^Είσοδος: ", "the block the first step reaches")
        step(r"^Μέχρι πού να μετρήσω; >")  # the input block asks, and waits for the line
        # Out of step mode while the input waits, so that the breakpoint, not the step, stops
        # the run once the line is in: nothing runs between the two, whatever the delay.
        delay.currentValue = 100
        key(ord("2"))
        key(ret)
        log.expect(r"^Παύση: Ενέργεια: i ← 1", "the pause at the breakpoint")
        delay.currentValue = STEP_MODE
        for line in ("i = 1", "i = 2"):
            step(r"^Ένωση")
            step(r"^Συνθήκη: i <= n")
            step(r"^Έξοδος: ")
            step("^" + line, r"^Ενέργεια: i ← i")
        step(r"^Ένωση")
        step(r"^Συνθήκη: i <= n")
        step(r"^Τέλος")
        print("orca_speech: Orca spoke every block and line")
        return 0
    except (AssertionError, Stopped) as exc:
        print(f"orca_speech: FAIL: {exc}", file=sys.stderr)
        if os.path.exists(os.path.join(work, "orca.out")):
            with open(os.path.join(work, "orca.out"), errors="replace") as f:
                print("orca's own output:\n" + f.read()[-3000:], file=sys.stderr)
        return 1
    finally:
        for proc in reversed(procs):
            proc.terminate()
            try:
                proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if log is not None:
            log.close()
        if args.keep_log and os.path.exists(log_path):
            shutil.copy(log_path, args.keep_log)
        shutil.rmtree(work, ignore_errors=True)


def main():
    args = parse()
    if os.environ.get("BRENVO_ORCA_INNER") == "1":
        stop_on_signals()
        return inner(args)
    gone = missing_tools()
    if gone:
        print("orca_speech: skipped, missing Debian packages: " + " ".join(gone))
        return SKIP
    # Orca runs once per user: another (the user's own screen reader) would make it refuse,
    # and replacing it would take the user's away.
    others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True).stdout
    if others.strip():
        print("orca_speech: skipped, Orca is already running for this user (pid " + " ".join(others.split()) + ")")
        return SKIP
    stop_on_signals()
    xvfb, display = start_xvfb()
    session = None
    try:
        env = dict(os.environ, DISPLAY=display, BRENVO_ORCA_INNER="1")
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        # Its own process group: whatever the bus, Orca or the program leave behind goes with it.
        session = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__)] + sys.argv[1:],
                                   env=env, stderr=subprocess.STDOUT, start_new_session=True)
        try:
            return session.wait(timeout=max(DEADLINE - time.time(), 0) + 60)
        except subprocess.TimeoutExpired:
            print("orca_speech: FAIL: the test did not end in time", file=sys.stderr)
            return 1
        except Stopped as exc:
            print(f"orca_speech: FAIL: {exc}", file=sys.stderr)
            return 1
    finally:
        if session is not None:
            end_group(session)
        xvfb.terminate()
        xvfb.wait()


def end_group(leader):
    """Ends the process group `leader` heads: asks first (its clean-up then runs), then kills."""
    try:
        if leader.poll() is None:
            os.killpg(leader.pid, signal.SIGTERM)
            try:
                leader.wait(timeout=20)
            except subprocess.TimeoutExpired:
                pass
        os.killpg(leader.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass  # the group is gone already
    leader.wait()


class Stopped(Exception):
    """A signal asked the test to stop."""


def stop_on_signals():
    """Turns SIGTERM, SIGINT and SIGHUP into an exception, so that clean-up code runs."""
    def handler(signum, frame):
        raise Stopped(f"stopped by signal {signum}")
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, handler)


if __name__ == "__main__":
    sys.exit(main())
