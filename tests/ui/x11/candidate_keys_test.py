"""The candidate's exam on a real X server: held keys and keyboard use, as a person
does them (xdotool), where the offscreen tests cannot see the platform's own events.

Run by ctest: candidate_keys_test.py ORVANTA SCREEN_GRAB SAMPLES_DIR DATA_DIR"""

import json
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SessionTestCase, XSession, answer_every_question_type  # noqa: E402

PROGRAM, GRABBER, SAMPLES, DATA = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
SAMPLE_EXAM = os.path.join(SAMPLES, "every-question-type.exam")
LONG_QUESTION = os.path.join(DATA, "long-question.exam")

# The question text box on a 1366 x 768 screen (the surface is scaled by 768 / 900): its
# top lines, left of the scroll bar.
TEXT_BOX = (60, 104, 1100, 120)

# Where the navigation rail's "Take Exam" sits in a 1366 x 768 window.
TAKE_EXAM_RAIL = (97, 220)


class CandidateOnXServer(SessionTestCase):
    exam = SAMPLE_EXAM

    def setUp(self):
        self.session = XSession(PROGRAM, GRABBER)
        self.session.start_server()
        self.session.put_draft(self.exam)
        self.session.start_program()
        self.session.sign_in()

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
        # Nothing is answered: the review summary comes first, its Review button focused.
        s.key("Right", pause=1.5)
        self.assertEqual(s.results(), [], "submitted past the review summary")
        s.key("Tab", "Return", pause=1.5)
        s.wait_for(lambda: len(s.results()) == 1, 10, "the submitted result")

    def test_a_keyboard_only_attempt_scores_every_question(self):
        s = self.session
        self.start_exam()
        answer_every_question_type(s, s.screenshot)
        self.assertEqual(s.results(), [], "the exam was submitted too early")
        s.key("Escape", "Right", pause=1.5)
        s.wait_for(lambda: len(s.results()) == 1, 10, "the submitted result")
        result = s.results()[0]
        details = [json.loads(line) for line in result["details"].split("\n")]
        wrong = [d["number"] for d in details if d["status"] != "correct"]
        self.assertEqual(wrong, [], "questions scored wrong: %s" % wrong)
        self.assertEqual((result["score"], result["total"]), (7, 7))


class LongQuestionOnXServer(CandidateOnXServer):
    exam = LONG_QUESTION

    def test_a_long_question_scrolls_to_its_last_word(self):
        s = self.session
        self.start_exam()
        top = s.region("text-top", *TEXT_BOX)
        # The wheel over the text scrolls it, and stops at the end of the text.
        s.wheel(500, 200, 8)
        once = s.region("text-wheel", *TEXT_BOX)
        self.assertNotEqual(top, once, "the wheel did not scroll the question text")
        s.wheel(500, 200, 80)
        end = s.region("text-wheel-end", *TEXT_BOX)
        s.wheel(500, 200, 10)
        self.assertEqual(end, s.region("text-wheel-end-again", *TEXT_BOX),
                         "the wheel scrolled on past the end")
        # Dragging the text back down shows the top again.
        s.xdotool("mousemove", "500", "150", "mousedown", "1")
        for y in range(170, 760, 30):
            s.xdotool("mousemove", "500", str(y))
            time.sleep(0.02)
        s.xdotool("mouseup", "1")
        time.sleep(0.4)
        self.assertNotEqual(end, s.region("text-dragged", *TEXT_BOX),
                            "dragging did not scroll the question text")
        s.wheel(500, 200, -120)
        self.assertEqual(top, s.region("text-dragged-back", *TEXT_BOX),
                         "the text did not scroll back to its start")
        # From the keyboard: Shift+Tab walks back to the text box (card B, card A, text);
        # End shows the same last lines as the wheel did.
        s.key("shift+Tab", "shift+Tab", "shift+Tab", "End", pause=0.4)
        s.screenshot("keyboard-end")
        self.assertEqual(end, s.region("text-keyboard-end", *TEXT_BOX),
                         "End did not scroll to the last word")
        s.key("Home", pause=0.4)
        self.assertEqual(top, s.region("text-keyboard-home", *TEXT_BOX))

    test_a_held_right_key_moves_one_question = None
    test_a_keyboard_only_attempt_scores_every_question = None


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
