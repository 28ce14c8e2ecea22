#!/usr/bin/python3
"""The designed curve's rules of tools/validate-stages, on made-up results: each case breaks one
rule of a curve that otherwise holds, and the check names it."""
import copy
import importlib.machinery
import importlib.util
import os
import sys
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "validate-stages")
loader = importlib.machinery.SourceFileLoader("validate_stages", TOOL)
spec = importlib.util.spec_from_loader("validate_stages", loader)
vs = importlib.util.module_from_spec(spec)
loader.exec_module(vs)

# Five stages: three first ones, a hard one and its rest.
CURVE = [{"role": "teach", "casual": 100}, {"role": "teach", "casual": 100}, {"role": "mid", "casual": 95},
         {"role": "hard", "casual": 75}, {"role": "rest", "casual": 95}]
RATES = {"casual": [100, 100, 96, 74, 96], "frantic": [100, 90, 80, 60, 90], "slow": [90, 80, 70, 40, 80]}
PAY = [20, 25, 30, 34, 40]


def results(rates=RATES, pay=PAY):
    table = {}
    for model, by_stage in rates.items():
        for s, rate in enumerate(by_stage, 1):
            coins = [pay[s - 1]] * 5 if model == "casual" else [10] * 5
            table[s, model] = {"rate": rate, "coins": coins, "median_coins": coins[0]}
    return table


def changed(model, stage, rate):
    rates = copy.deepcopy(RATES)
    rates[model][stage - 1] = rate
    return rates


class CurveRules(unittest.TestCase):
    def test_a_curve_that_holds_passes(self):
        self.assertEqual(vs.check_curve(CURVE, [1, 2, 3, 4, 5], results()), [])

    def test_each_broken_rule_is_named(self):
        cases = [
            ("a first stage below 95", results(changed("casual", 2, 92)), "stage 2: the casual player wins 92 %, below 95"),
            ("below the floor", results(changed("casual", 4, 45)), "stage 4: the casual player wins 45 %, below 50"),
            ("off its design", results(changed("casual", 3, 82)), "designed 95 % (within 10)"),
            ("a hard stage too easy", results(changed("casual", 4, 86)), "stage 4: hard, but the casual player wins 86 %"),
            ("no rest after it", results(changed("casual", 5, 88)), "stage 5: the rest after a hard stage"),
            ("the frantic player shut out", results(changed("frantic", 4, 28)), "stage 4: the frantic player wins 28 %"),
            ("the slow player shut out", results(changed("slow", 4, 20)), "stage 4: the slow player wins 20 %"),
            ("tapping faster always better",
             results({**RATES, "frantic": [r + 1 if r < 100 else 100 for r in RATES["casual"]],
                      "casual": [99, 99, 96, 74, 96]}),
             "the frantic player wins more often than the casual one on every stage"),
            ("pay that falls", results(pay=[40, 34, 30, 25, 20]), "median pay does not grow"),
            ("pay halved", results(pay=[20, 25, 30, 14, 40]), "stage 4: the casual player's median pay 14 is below half"),
        ]
        for name, table, expected in cases:
            with self.subTest(name):
                broken = vs.check_curve(CURVE, [1, 2, 3, 4, 5], table)
                self.assertTrue(any(expected in line for line in broken), f"{expected!r} not in {broken}")

    def test_a_design_that_breaks_its_own_rules_is_named(self):
        curve = copy.deepcopy(CURVE)
        curve[3]["casual"] = 90
        curve[4]["role"] = "mid"
        broken = vs.check_curve(curve, [1, 2, 3, 4, 5], results(changed("casual", 4, 90)))
        self.assertTrue(any("designed hard at 90 %" in line for line in broken), broken)
        self.assertTrue(any("not followed by a rest stage" in line for line in broken), broken)


if __name__ == "__main__":
    unittest.main()
