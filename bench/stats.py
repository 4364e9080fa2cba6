"""How far apart two programs measured over the same windows are, told apart
from the windows' spread."""

import math
import statistics

# Two-sided 95 % quantiles of Student's t, by degrees of freedom.
T95 = {1: 12.71, 2: 4.30, 3: 3.18, 4: 2.78, 5: 2.57, 6: 2.45, 7: 2.36, 8: 2.31, 9: 2.26, 10: 2.23,
       12: 2.18, 15: 2.13, 20: 2.09, 25: 2.06, 30: 2.04, 40: 2.02, 60: 2.00}


def _t95(freedom):
    return T95[max(known for known in T95 if known <= freedom)] if freedom < 60 else 1.96


def paired_difference(values, peers):
    """The mean of value − peer over the windows and the half-width of its 95 %
    confidence interval (None with a single window)."""
    differences = [value - peer for value, peer in zip(values, peers)]
    average = statistics.mean(differences)
    if len(differences) < 2:
        return average, None
    return average, _t95(len(differences) - 1) * statistics.stdev(differences) / math.sqrt(len(differences))
