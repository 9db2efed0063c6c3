#!/usr/bin/env python3
"""Start-up time and idle memory of `ryvo --headless` beside a minimal Qt Core program.

    measure.py startup|memory <ryvo> <reference> [rounds]

Runs both programs in alternating rounds (the order swapped every round, after two warm-up
rounds that are not counted) with the same fresh home, data, settings and runtime folders, so
that neither touches the user's files. Each run is timed from just before the process is started
to the arrival of the first answer line to "name", written as soon as it runs. For memory, the
resident size (VmRSS) is read after the first answer and a settle of SETTLE seconds. Prints the
medians as a table line of the figure; progress goes to standard error. Run it in a network
namespace of its own: the program binds the fixed ports.
"""
import os
import select
import statistics
import subprocess
import sys
import tempfile
import time

SETTLE = 1.0
ANSWER_TIMEOUT = 30.0


def environment(home):
    env = {key: value for key, value in os.environ.items()
           if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    for name in ("data", "config", "cache", "downloads", "runtime"):
        os.makedirs(os.path.join(home, name), mode=0o700, exist_ok=True)
    env.update(HOME=home,
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_DOWNLOAD_DIR=os.path.join(home, "downloads"),
               XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
    return env


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")


def run_once(command, env, settle):
    """Returns (seconds to the first answer, resident KiB after the settle or None)."""
    started = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, bufsize=0)
    try:
        process.stdin.write(b"name\n")
        answer = b""
        while not answer.endswith(b"\n"):
            ready, _, _ = select.select([process.stdout], [], [], ANSWER_TIMEOUT)
            if not ready:
                raise RuntimeError(f"{command[0]} did not answer within {ANSWER_TIMEOUT} s")
            chunk = os.read(process.stdout.fileno(), 4096)
            if not chunk:
                raise RuntimeError(f"{command[0]} ended without answering")
            answer += chunk
        elapsed = time.perf_counter() - started
        resident = None
        if settle:
            time.sleep(settle)
            resident = resident_kib(process.pid)
        process.stdin.write(b"quit\n")
        process.stdin.close()
        if process.wait(timeout=30) != 0:
            raise RuntimeError(f"{command[0]} ended with {process.returncode}")
        return elapsed, resident
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in ("startup", "memory"):
        sys.exit(__doc__)
    mode, program, reference = sys.argv[1:4]
    rounds = int(sys.argv[4]) if len(sys.argv) == 5 else (15 if mode == "startup" else 5)
    settle = SETTLE if mode == "memory" else 0
    commands = {"ryvo": [program, "--headless"], "reference": [reference]}
    results = {"ryvo": [], "reference": []}
    with tempfile.TemporaryDirectory(prefix="ryvo-bench-startup.") as home:
        env = environment(home)
        for index in range(rounds + 2):
            order = ["ryvo", "reference"] if index % 2 == 0 else ["reference", "ryvo"]
            measured = {}
            for name in order:
                measured[name] = run_once(commands[name], env, settle)
            if index < 2:
                continue
            for name in order:
                elapsed, resident = measured[name]
                results[name].append(elapsed * 1000 if mode == "startup" else resident / 1024)
            unit = "ms" if mode == "startup" else "MiB"
            print(f"round {index - 1}: ryvo {results['ryvo'][-1]:.1f} {unit}, "
                  f"reference {results['reference'][-1]:.1f} {unit}", file=sys.stderr)
    ours = statistics.median(results["ryvo"])
    theirs = statistics.median(results["reference"])
    unit = "ms" if mode == "startup" else "MiB"
    print(f"{mode}\t{ours:.1f} {unit}\t{theirs:.1f} {unit}\t{ours / theirs:.2f}")


if __name__ == "__main__":
    try:
        main()
    except (OSError, RuntimeError, subprocess.TimeoutExpired) as error:
        sys.exit(f"measure.py: {error}")
