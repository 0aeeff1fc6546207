"""Times commands round after round, each once per round in turn, so that the load of a
shared machine falls on all alike; one warm-up round first. Wall time and the CPU time
(user + system) of the child, per command, in lists of one entry per round."""
import resource
import subprocess
import time


def _once(argv, reset):
    reset()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(argv, check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def interleaved_rounds(commands, rounds, reset):
    """commands: name -> argv; reset: called before every run. Returns (wall, cpu)."""
    for argv in commands.values():
        _once(argv, reset)
    wall = {k: [] for k in commands}
    cpu = {k: [] for k in commands}
    for _ in range(rounds):
        for k, argv in commands.items():
            w, c = _once(argv, reset)
            wall[k].append(w)
            cpu[k].append(c)
    return wall, cpu
