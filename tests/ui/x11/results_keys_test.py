"""The item analysis on a real X server, by keyboard: earlier results in the
preferences are moved into the database at the start, the Item analysis tab is
reached and run with Tab and Space, and its PDF is written through the real file
dialog.

Run by ctest: results_keys_test.py ORVANTA SCREEN_GRAB SAMPLES_DIR"""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xsession import SessionTestCase, XSession  # noqa: E402

PROGRAM, GRABBER, SAMPLES = sys.argv[1], sys.argv[2], sys.argv[3]
SAMPLE_EXAM = os.path.join(SAMPLES, "every-question-type.exam")
EXAM_TITLE = "Orvanta Sample: Every Question Type"

# Where the rail's "Results" and the "Item analysis" segment sit in a 1366 x 768 window.
RESULTS_RAIL = (87, 280)
ANALYSIS_TAB = (481, 131)


def earlier_results():
    """Twelve attempts of the sample exam, as an earlier version stored them."""
    records = []
    for i in range(12):
        lines = []
        for q in range(1, 8):
            right = (i + q) % 3 != 0
            lines.append(json.dumps({
                "number": q, "type": "single", "status": "correct" if right else "wrong",
                "question": "Q%d" % q, "selected": ["A" if right else "B"], "correct": ["A"],
                "choices": [], "explanation": ""}, separators=(",", ":")))
        records.append({"username": "u%d" % i, "exam_title": EXAM_TITLE, "score": 5,
                        "total": 7, "percent": 71, "passed": True,
                        "timestamp": "2026-05-%02d 10:00:00" % (i + 1),
                        "details": "\n".join(lines)})
    return records


class ItemAnalysisOnXServer(SessionTestCase):
    def setUp(self):
        self.session = XSession(PROGRAM, GRABBER)
        self.session.start_server()
        self.session.put_draft(SAMPLE_EXAM)
        with open(os.path.join(self.session.data, "preferences.json"), "w") as f:
            json.dump({"results": json.dumps(earlier_results())}, f)
        self.session.start_program()
        self.session.sign_in()

    def test_the_analysis_runs_and_exports_from_the_keyboard(self):
        s = self.session
        # The earlier results were moved in at the start, and kept aside.
        s.wait_for(lambda: len(s.results()) == 12, 10, "the moved results")
        self.assertTrue(os.path.exists(
            os.path.join(s.data, "preferences.results-backup-1.json")))
        s.click(*RESULTS_RAIL, pause=1.0)
        s.click(*ANALYSIS_TAB, pause=1.0)
        # Exam, From, To, All attempts, then Analyse.
        s.key("Tab", "Tab", "Tab", "Tab", "Tab", pause=0.3)
        s.screenshot("on-analyse")
        s.key("space", pause=2.0)
        s.screenshot("analysed")
        # On to Export PDF, which opens the file dialog with its name chosen.
        s.key("Tab", pause=0.3)
        s.key("space", pause=2.0)
        s.screenshot("save-dialog")
        target = os.path.join(s.folder, "analysis.pdf")
        s.key("ctrl+a", pause=0.2)
        s.type(target)
        s.key("Return", pause=1.0)
        s.wait_for(lambda: os.path.exists(target), 15, "the PDF")
        with open(target, "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
