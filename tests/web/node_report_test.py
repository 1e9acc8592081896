#!/usr/bin/python3
"""The browser build's game, run headless under node, plays as the desktop game does: the bot's
report over the first levels, with the same seed, is byte-identical to the desktop binary's, in
heart mode (a fresh folder) and in star mode (a session that has agreed to the policy).

Usage: node_report_test.py DESKTOP_BINARY RESOURCES NODE_BUILD_JS WORK_FOLDER
"""
import json
import pathlib
import shutil
import subprocess
import sys

LEVELS = 10
SEED = 20261225
STAR_SESSION = {"privacyPolicyAgreed": True, "progress": {}, "version": 0}


def play(command, data, resources):
    report = data / "report.json"
    result = subprocess.run(command + ["--headless", "--autoplay", "--max-levels", str(LEVELS), "--seed", str(SEED),
                                       "--data-dir", str(data), "--resources", str(resources), "--report", str(report)],
                            capture_output=True, text=True, timeout=3000)
    if result.returncode != 0 or not report.is_file():
        print(f"{' '.join(command)} ended with {result.returncode}:\n{result.stderr[-3000:]}")
        return None
    return report.read_bytes()


def main():
    desktop, resources, node_js, work = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3], pathlib.Path(sys.argv[4])
    shutil.rmtree(work, ignore_errors=True)
    failed = 0
    for mode, session in (("heart", None), ("star", STAR_SESSION)):
        reports = {}
        for build, command in (("desktop", [desktop]), ("node", ["node", node_js])):
            data = work / mode / build
            data.mkdir(parents=True)
            if session:
                (data / "playerSession.json").write_text(json.dumps(session))
            reports[build] = play(command, data, resources)
        desktop_report, node_report = reports["desktop"], reports["node"]
        attempts = len(json.loads(desktop_report)) if desktop_report else 0
        same = desktop_report is not None and desktop_report == node_report and attempts == LEVELS
        print(("ok     " if same else "FAILED ") +
              f"{mode} mode: {attempts} attempts, the node build's report is {'' if same else 'not '}byte-identical")
        if not same and desktop_report and node_report:
            for line, (a, b) in enumerate(zip(desktop_report.splitlines(), node_report.splitlines())):
                if a != b:
                    print(f"  first difference, line {line + 1}:\n  desktop {a[:300]!r}\n  node    {b[:300]!r}")
                    break
        failed += 0 if same else 1
    print(f"{2 - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
