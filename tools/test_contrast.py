#!/usr/bin/python3
"""tools/contrast.py on small pictures drawn here, whose ratios are known."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "contrast.py")


def run(*args):
    p = subprocess.run([sys.executable, TOOL, *args], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


class ContrastTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.shot = os.path.join(self.dir.name, "shot.png")
        img = Image.new("RGB", (200, 100), "#CBFFFF")  # a pale track
        d = ImageDraw.Draw(img)
        d.rectangle((0, 0, 49, 49), fill="#FFFFFF")
        d.rectangle((50, 0, 99, 49), fill="#000000")
        d.rectangle((0, 50, 49, 99), fill="#777777")
        # Two "texts" of white bars: the first outlined in dark brown, the second bare.
        for x0, outline in ((110, "#3A1E0A"), (160, None)):
            for i in range(3):
                x = x0 + 10 * i
                if outline:
                    d.rectangle((x - 2, 20 - 2, x + 4 + 2, 60 + 2), fill=outline)
                d.rectangle((x, 20, x + 4, 60), fill="#FFFFFF")
        img.save(self.shot)

    def tearDown(self):
        self.dir.cleanup()

    def test_pairs_follow_the_wcag_formula(self):
        rc, out = run(self.shot, "--pair", "white/black=5,5,40,40:55,5,40,40", "--pair", "grey/white=5,55,40,40:5,5,40,40")
        self.assertEqual(rc, 0, out)
        self.assertIn("21.00:1", out)
        self.assertIn("4.48:1", out)  # #777 on white, the classic just-below-AA grey
        rc, out = run(self.shot, "--pair", "white/track=5,5,40,40:150,80,40,15")
        self.assertEqual(rc, 1, out)
        self.assertIn("BELOW 3:1", out)

    def test_outlined_text_passes_where_bare_text_fails(self):
        rc, out = run(self.shot, "--text", "outlined=104,12,40,58:#FFFFFF")
        self.assertEqual(rc, 0, out)
        rc, out = run(self.shot, "--text", "bare=154,12,40,58:#FFFFFF")
        self.assertEqual(rc, 1, out)
        # Without a colour the glyphs are found by the luminance split all the same.
        rc, out = run(self.shot, "--text", "outlined=104,12,40,58")
        self.assertEqual(rc, 0, out)

    def test_a_rects_file_is_scaled_to_the_picture(self):
        rects = os.path.join(self.dir.name, "rects.json")
        with open(rects, "w") as f:
            json.dump({"width": 400, "height": 200, "pairs": [{"name": "wb", "a": [10, 10, 80, 80], "b": [110, 10, 80, 80]}],
                       "texts": [{"name": "outlined", "box": [208, 24, 80, 116], "color": "#FFFFFF"}]}, f)
        rc, out = run(self.shot, "--rects", rects)
        self.assertEqual(rc, 0, out)
        self.assertIn("21.00:1", out)

    def test_bad_input_exits_2(self):
        for args in (["--pair", "x=1,2"], ["--pair", "x=500,500,10,10:0,0,10,10"], []):
            rc, out = run(self.shot, *args)
            self.assertEqual(rc, 2, (args, out))
        rc, out = run(os.path.join(self.dir.name, "missing.png"), "--pair", "x=0,0,1,1:0,0,1,1")
        self.assertEqual(rc, 2, out)


if __name__ == "__main__":
    unittest.main()
