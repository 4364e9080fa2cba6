"""The targets the idle and start-up figures are printed beside, in every
table alike, each as (the target as printed, whether Orbiphon's figure meets
it given xclock's). Nothing checks them but the reader."""

from table import at_most, at_most_times_xclock

PROGRAM_CPU = ("≤ 1.0× xclock", at_most_times_xclock(1.0))
SERVER_CPU = ("≤ xclock", at_most_times_xclock(1.0))
TOGETHER_CPU = ("≤ 1.0× xclock", at_most_times_xclock(1.0))
X_WAKEUPS = ("≤ xclock + 0.05", at_most_times_xclock(1.0, plus=0.05))
SWAY_WAKEUPS = ("≤ 3", at_most(3))
ANONYMOUS_MIB = ("≤ 3.5", at_most(3.5))
START = ("≤ 1.5× xclock", at_most_times_xclock(1.5))
