"""The candidate's exam on a real X server: held keys and keyboard use, as a person
does them (xdotool), where the offscreen tests cannot see the platform's own events.

Run by ctest: candidate_keys_test.py ORVANTA SCREEN_GRAB SAMPLES_DIR"""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import XSession  # noqa: E402

PROGRAM, GRABBER, SAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
SAMPLE_EXAM = os.path.join(SAMPLES, "every-question-type.exam")

# Where the navigation rail's "Take Exam" sits in a 1366 x 768 window.
TAKE_EXAM_RAIL = (97, 220)


class CandidateOnXServer(unittest.TestCase):
    def setUp(self):
        self.session = XSession(PROGRAM, GRABBER)
        self.session.start_server()
        self.session.put_draft(SAMPLE_EXAM)
        self.session.start_program()
        self.session.sign_in()

    def tearDown(self):
        failed = any(error for _, error in self._outcome.result.errors) or any(
            failure for _, failure in self._outcome.result.failures)
        self.session.screenshot("end")
        self.session.stop()
        if failed:
            print("screenshots and log kept in", self.session.folder)
        else:
            self.session.cleanup()

    def start_exam(self, name="Ada"):
        s = self.session
        s.click(*TAKE_EXAM_RAIL, pause=1.0)
        s.type(name)
        s.key("Return", pause=1.0)
        s.screenshot("started")

    def test_a_held_right_key_moves_one_question(self):
        s = self.session
        self.start_exam()
        s.hold("Right", 1.5)
        s.screenshot("after-hold")
        self.assertEqual(s.results(), [], "holding Right submitted the exam")
        # One question on: five more presses reach the last of seven, the next submits.
        for _ in range(5):
            s.key("Right", pause=0.6)
        self.assertEqual(s.results(), [], "the exam was submitted before its last question")
        s.key("Right", pause=1.5)
        s.wait_for(lambda: len(s.results()) == 1, 10, "the submitted result")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
