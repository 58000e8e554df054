"""Runs the real program on a virtual X server and drives it with real key and mouse
events (xdotool), as a person at the keyboard would."""

import json
import os
import shutil
import sqlite3
import subprocess
import tempfile
import time
import unittest

OWNER_PASSWORD = "Owner2026xKeys"


class XSession:
    def __init__(self, program, grabber=None, size=(1366, 768)):
        self.program = program
        self.grabber = grabber
        self.size = size
        self.folder = tempfile.mkdtemp(prefix="orvanta-x11-")
        self.data = os.path.join(self.folder, "data")
        os.makedirs(self.data)
        self.config = os.path.join(self.folder, "orvanta.conf")
        with open(self.config, "w") as out:
            json.dump({"owner_account_password": OWNER_PASSWORD,
                       "local_users_key": "x11-session-local-users-key-0123456789"}, out)
        os.chmod(self.config, 0o600)
        self.server = None
        self.app = None
        self.env = None
        self.shots = 0

    # ---- the X server and the program -------------------------------------------------

    def start_server(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0",
             "%dx%dx24" % self.size, "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(),
                        ORVANTA_DATA_DIR=self.data, ORVANTA_CONFIG=self.config,
                        XDG_RUNTIME_DIR=self.folder, QT_QPA_PLATFORM="xcb")
        self.env.pop("WAYLAND_DISPLAY", None)

    def put_draft(self, exam_file):
        shutil.copyfile(exam_file, os.path.join(self.data, "draft.exam"))

    def start_program(self):
        self.log = open(os.path.join(self.folder, "program.log"), "w")
        self.app = subprocess.Popen([self.program], env=self.env, stdout=self.log,
                                    stderr=subprocess.STDOUT)
        self.wait_for(lambda: self.window() is not None, 20, "the program's window")
        time.sleep(1.0)

    def window(self):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                              str(self.app.pid)], env=self.env, capture_output=True, text=True)
        ids = out.stdout.split()
        return ids[-1] if ids else None

    def stop(self):
        if self.app is not None and self.app.poll() is None:
            self.app.terminate()
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
        if self.server is not None:
            self.server.terminate()
            self.server.wait(10)

    def cleanup(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    # ---- input ------------------------------------------------------------------------

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def key(self, *names, pause=0.25):
        for name in names:
            self.xdotool("key", "--clearmodifiers", name)
            time.sleep(pause)

    def type(self, text, pause=0.3):
        self.xdotool("type", "--delay", "30", "--", text)
        time.sleep(pause)

    def hold(self, name, seconds):
        self.xdotool("keydown", name)
        time.sleep(seconds)
        self.xdotool("keyup", name)
        time.sleep(0.5)

    def click(self, x, y, pause=0.4):
        self.xdotool("mousemove", str(x), str(y), "click", "1")
        time.sleep(pause)

    def wheel(self, x, y, steps):
        button = "5" if steps > 0 else "4"
        self.xdotool("mousemove", str(x), str(y))
        for _ in range(abs(steps)):
            self.xdotool("click", button)
            time.sleep(0.05)
        time.sleep(0.4)

    # ---- what the program did ---------------------------------------------------------

    def screenshot(self, name):
        """A PNG of the screen, kept for whoever reads a failure."""
        if not self.grabber:
            return None
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, name))
        subprocess.run([self.grabber, path], env=self.env, capture_output=True)
        return path

    def region(self, name, x, y, width, height):
        """The bytes of a PNG of one part of the screen: equal bytes, equal pixels."""
        self.shots += 1
        path = os.path.join(self.folder, "%02d-%s.png" % (self.shots, name))
        subprocess.run([self.grabber, path, str(x), str(y), str(width), str(height)],
                       env=self.env, capture_output=True, check=True)
        with open(path, "rb") as f:
            return f.read()

    def preferences(self):
        path = os.path.join(self.data, "preferences.json")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            return json.load(f)

    def results(self):
        """The stored attempts, newest first, as their JSON records read; none while
        the database is not there or is busy."""
        path = os.path.join(self.data, "results.sqlite")
        if not os.path.exists(path):
            return []
        try:
            db = sqlite3.connect("file:%s?mode=ro" % path, uri=True, timeout=2)
            try:
                rows = db.execute(
                    "SELECT id, username, exam_title, score, total, percent, passed, timestamp,"
                    " candidate FROM attempts WHERE hidden IS NULL ORDER BY id DESC").fetchall()
                records = []
                for row in rows:
                    lines = db.execute("SELECT line FROM details WHERE attempt = ?"
                                       " ORDER BY position", (row[0],)).fetchall()
                    records.append({"username": row[1], "exam_title": row[2], "score": row[3],
                                    "total": row[4], "percent": row[5], "passed": bool(row[6]),
                                    "timestamp": row[7], "candidate": row[8],
                                    "details": "\n".join(line[0] for line in lines)})
                return records
            finally:
                db.close()
        except sqlite3.Error:
            return []

    def wait_for(self, condition, seconds, what):
        end = time.time() + seconds
        while time.time() < end:
            if condition():
                return
            time.sleep(0.2)
        raise AssertionError("timed out waiting for " + what)

    def sign_in(self):
        self.type("Admin")
        self.key("Tab")
        self.type(OWNER_PASSWORD)
        # Enter in a field does not sign in: on to the "Login" button past the eye.
        self.key("Tab", "Tab")
        self.key("space", pause=2.5)


class SessionTestCase(unittest.TestCase):
    """A test on `self.session`: after it the session is stopped, and its screenshots
    and log are kept when the test failed."""

    def tearDown(self):
        failed = any(error for _, error in self._outcome.result.errors) or any(
            failure for _, failure in self._outcome.result.failures)
        self.session.screenshot("end")
        self.session.stop()
        if failed:
            print("screenshots and log kept in", self.session.folder)
        else:
            self.session.cleanup()


def answer_every_question_type(s, shot=lambda name: None):
    """Answers the seven questions of samples/every-question-type.exam right from the
    keyboard only, and stays on the last one, its answer placed and not submitted."""
    # 1: single, C is right: the digit keys choose the n-th choice.
    s.key("3", "Right")
    # 2: single with picture choices, B is right: Shift+Tab from the view steps back
    # through the last stops (picture D, card D, picture C, card C, picture B, card B);
    # Return chooses the focused card, Esc hands the keys back to the view.
    s.key(*["shift+Tab"] * 6)
    s.key("Return", "Escape", "Right")
    # 3: single, A is right: Space on a focused card.
    s.key(*["shift+Tab"] * 4)
    s.key("space", "Escape", "Right")
    # 4: multiple, A, B and C are right; F flags it and F again clears the flag.
    s.key("1", "2", "3", "f", "f", "Right")
    # 5: true or false, A is right.
    s.key("1", "Right", pause=0.6)
    shot("before-drag-and-drop")
    # 6: on the picture, S1 -> T3, S2 -> T1, S3 -> T4, S4 -> T2. Shift+Tab lands on the
    # canvas's last source; Space picks up (the first target is chosen), the arrows
    # choose the target, Space drops.
    s.key("shift+Tab", "Left", "Left", "Left")
    s.key("space", "Right", "Right", "space")
    s.key("Right", "space", "space")
    s.key("Right", "space", "Right", "Right", "Right", "space")
    s.key("Right", "space", "Right", "space")
    shot("picture-placed")
    s.key("Escape", "Right", pause=0.8)
    # 7: between panels, S1 -> T2, S2 -> T3, S3 -> T1; this time Tab walks the sources.
    s.key("shift+Tab", "shift+Tab", "shift+Tab")
    s.key("space", "Tab", "space")
    s.key("Tab", "space", "Tab", "Tab", "space")
    s.key("Tab", "space", "space")
    shot("panels-placed")
