"""Runs the Windows program under Wine on a virtual X server, in a Wine prefix of its
own, and drives it with real key and mouse events (xdotool) as a person would."""

import glob
import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "x11"))
from xsession import XSession  # noqa: E402

# A program folder and a data folder with spaces and characters outside every
# Windows code page, as a user in any country may have them.
PROGRAM_FOLDER = "Program Files/Orvanta Prüfung Ω"
DATA_FOLDER = "users/Public/Daten für Orvanta Ω"


class WineSession(XSession):
    def __init__(self, program_folder, grabber=None, size=(1366, 768)):
        super().__init__(None, grabber, size)
        self.source = program_folder
        self.prefix = os.path.join(self.folder, "wineprefix")
        self.drive_c = os.path.join(self.prefix, "drive_c")
        self.data = os.path.join(self.drive_c, DATA_FOLDER)
        self.installed = os.path.join(self.drive_c, PROGRAM_FOLDER)
        self.apps = []

    @staticmethod
    def windows_path(drive_c_relative):
        return "C:\\" + drive_c_relative.replace("/", "\\")

    def start_server(self):
        super().start_server()
        for key in ("ORVANTA_CONFIG", "QT_QPA_PLATFORM", "ORVANTA_DATA_DIR"):
            self.env.pop(key, None)
        self.env.update(WINEPREFIX=self.prefix, WINEDEBUG="-all", LANG="C.UTF-8",
                        LC_ALL="C.UTF-8", WINEDLLOVERRIDES="mscoree,mshtml=")
        started = time.time()
        subprocess.run(["wineboot", "-i"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True, timeout=300)
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=300)
        self.prefix_seconds = time.time() - started
        shutil.copytree(self.source, self.installed)
        os.makedirs(self.data, exist_ok=True)
        self.env["ORVANTA_DATA_DIR"] = self.windows_path(DATA_FOLDER)

    def user_folder(self):
        users = [u for u in glob.glob(os.path.join(self.drive_c, "users", "*"))
                 if os.path.basename(u) not in ("Public", "public")]
        if len(users) != 1:
            raise AssertionError("expected one Wine user folder, found %s" % users)
        return users[0]

    def start_program(self, wait_for_window=True):
        exe = self.windows_path(PROGRAM_FOLDER + "/orvanta.exe")
        started = time.time()
        with open(os.path.join(self.folder, "program-%d.log" % len(self.apps)), "w") as log:
            app = subprocess.Popen(["wine", exe], env=self.env, stdout=log,
                                   stderr=subprocess.STDOUT, cwd=self.installed)
        self.apps.append(app)
        if self.app is None:
            self.app = app
        if wait_for_window:
            self.wait_for(lambda: self.window() is not None, 90, "the program's window")
            self.first_frame_seconds = time.time() - started
            time.sleep(2.0)
        return app

    def windows(self, name="Orvanta"):
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             env=self.env, capture_output=True, text=True)
        return out.stdout.split()

    def window(self):
        ids = self.windows()
        return ids[0] if ids else None

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                             env=self.env, capture_output=True, text=True, check=True)
        values = dict(line.split("=", 1) for line in out.stdout.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def owner_password(self):
        """The owner password the program generated at its first start."""
        path = os.path.join(self.user_folder(), "AppData", "Roaming", "Orvanta", "orvanta.conf")
        with open(path) as f:
            return json.load(f)["owner_account_password"]

    def sign_in_as_owner(self):
        self.type("Admin")
        self.key("Tab")
        self.type(self.owner_password())
        # Enter in a field does not sign in: on to the "Login" button past the eye.
        self.key("Tab", "Tab")
        self.key("space", pause=3.0)

    def stop(self):
        for app in self.apps:
            if app.poll() is None:
                app.kill()
        if self.env is not None:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        self.app = None
        super().stop()
