"""The Windows program end to end under Wine, through its real window: sign in, import
the sample exam through the file dialog, take it with drag-and-drop answers, submit,
see Results, save the exam to Downloads, refuse a second start, and exit with 0.

Run: windows_program_test.py PROGRAM_FOLDER SCREEN_GRAB SAMPLES_DIR [SCREENSHOT_FOLDER]
With a screenshot folder, the sign-in, exam and Builder screens are kept there."""

import glob
import json
import os
import shutil
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_session import WineSession  # noqa: E402  (it also puts ../x11 on the path)
from xsession import answer_every_question_type  # noqa: E402

PROGRAM, GRABBER, SAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
SHOTS = sys.argv[4] if len(sys.argv) > 4 else None

# The sample exam, picked from a folder whose name has spaces and non-ASCII letters.
PICKED_FOLDER = "users/Public/Prüfungen und Tests"
PICKED_NAME = "every question type.exam"

# Where things sit in the program's 1366 x 768 window.
RAIL = {"builder": (97, 100), "import": (97, 160), "take exam": (97, 220),
        "results": (97, 280), "exit": (40, 735)}
IMPORT_FILE_BUTTON = (375, 262)


class WindowsProgramUnderWine(unittest.TestCase):
    def setUp(self):
        self.s = WineSession(PROGRAM, GRABBER)
        self.s.start_server()

    def tearDown(self):
        failed = any(error for _, error in self._outcome.result.errors) or any(
            failure for _, failure in self._outcome.result.failures)
        self.s.screenshot("end")
        self.s.stop()
        if failed:
            print("screenshots and logs kept in", self.s.folder)
        else:
            self.s.cleanup()

    def keep(self, name):
        path = self.s.screenshot(name)
        if SHOTS and path:
            shutil.copyfile(path, os.path.join(SHOTS, "wine-%s-1366x768.png" % name))

    def click_in_window(self, x, y, pause=0.8):
        wx, wy, _, _ = self.s.geometry(self.s.window())
        self.s.click(wx + x, wy + y, pause=pause)

    def draft(self):
        path = os.path.join(self.s.data, "draft.exam")
        if not os.path.exists(path):
            return None
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except ValueError:
            return None  # being replaced right now

    def test_a_whole_session_as_a_windows_user_has_it(self):
        s = self.s
        print("Wine prefix made in %.1f s" % s.prefix_seconds)
        s.start_program()
        print("start to first window under Wine: %.1f s" % s.first_frame_seconds)
        geometry = s.geometry(s.window())
        self.assertEqual(geometry[2:], (1366, 768), "not full screen: %s" % (geometry,))
        self.keep("sign-in")

        # The owner password is the one generated at the first start.
        s.sign_in_as_owner()
        s.screenshot("signed-in")

        # Import through the Windows file dialog.
        picked = os.path.join(s.drive_c, PICKED_FOLDER)
        os.makedirs(picked)
        shutil.copyfile(os.path.join(SAMPLES, "every-question-type.exam"),
                        os.path.join(picked, PICKED_NAME))
        self.click_in_window(*RAIL["import"])
        self.click_in_window(*IMPORT_FILE_BUTTON, pause=3.0)
        s.screenshot("file-dialog")
        s.type(s.windows_path(PICKED_FOLDER + "/" + PICKED_NAME))
        s.key("Return", pause=3.0)
        s.wait_for(lambda: (self.draft() or {}).get("questions") is not None and
                   len(self.draft()["questions"]) == 7, 30, "the imported exam in the draft")
        s.screenshot("imported")

        # Take it, keyboard only, both drag-and-drop questions included.
        self.click_in_window(*RAIL["take exam"], pause=1.5)
        s.type("Grace Hopper")
        s.key("Return", pause=2.0)
        self.keep("exam")
        answer_every_question_type(
            s, lambda name: self.keep("exam-dragdrop") if name == "picture-placed" else None)
        s.key("Escape", "Right", pause=2.0)
        s.wait_for(lambda: len(s.results()) == 1, 20, "the submitted result")
        result = s.results()[0]
        details = [json.loads(line) for line in result["details"].split("\n")]
        wrong = [d["number"] for d in details if d["status"] != "correct"]
        self.assertEqual(wrong, [], "questions scored wrong: %s" % wrong)
        self.assertEqual((result["score"], result["total"]), (7, 7))
        self.assertEqual(result.get("candidate"), "Grace Hopper")
        self.keep("results")

        # Save the exam: the Downloads folder is made when the prefix has none.
        downloads = os.path.join(s.user_folder(), "Downloads")
        shutil.rmtree(downloads, ignore_errors=True)
        if os.path.islink(downloads):
            os.unlink(downloads)
        self.click_in_window(*RAIL["builder"], pause=1.5)
        self.keep("builder")
        s.key("ctrl+s", pause=2.0)
        s.wait_for(lambda: glob.glob(os.path.join(downloads, "*.exam")), 20,
                   "the saved exam in the Wine user's Downloads")
        saved = glob.glob(os.path.join(downloads, "*.exam"))[0]
        with open(saved, encoding="utf-8") as f:
            self.assertEqual(len(json.load(f)["questions"]), 7)

        # A second start while this one runs says so and goes, touching nothing.
        first_window = s.window()
        second = s.start_program(wait_for_window=False)
        s.wait_for(lambda: len(s.windows()) >= 2, 60, "the second start's notice")
        time.sleep(2.0)
        # The notice is the small window among the second start's.
        notice = min((w for w in s.windows() if w != first_window),
                     key=lambda w: s.geometry(w)[2] * s.geometry(w)[3])
        s.screenshot("second-start")
        # No window manager runs on the virtual screen: a click gives the notice the
        # keys, and Return presses its OK.
        x, y, width, height = s.geometry(notice)
        s.click(x + width // 2, y + height // 2)
        s.key("Return", pause=1.0)
        s.wait_for(lambda: second.poll() is not None, 30, "the second start to end")
        self.assertNotEqual(second.returncode, 0)
        self.assertIsNone(s.app.poll(), "the second start ended the first")

        # Exit from the rail: the program ends with 0.
        self.click_in_window(*RAIL["exit"], pause=1.0)
        s.wait_for(lambda: s.app.poll() is not None, 30, "the program to exit")
        self.assertEqual(s.app.returncode, 0)
        self.assertEqual(len(s.results()), 1)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
