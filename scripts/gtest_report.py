#!/usr/bin/env python3
"""Reads googletest XML reports and prints "PASSED FAILED" on the first line, then the name of
every failed test (Suite.Name), one per line. Skipped and disabled tests count as neither.
A report that cannot be read counts as one failure named after the file."""
import sys
import xml.etree.ElementTree as ET


def main(paths):
    passed = 0
    failed = []
    for path in paths:
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as error:
            failed.append(f"{path}: unreadable report ({error})")
            continue
        for case in root.iter("testcase"):
            if case.get("status", "run") != "run" or case.get("result") in ("skipped", "suppressed"):
                continue
            if case.find("skipped") is not None:
                continue
            name = f"{case.get('classname')}.{case.get('name')}"
            if case.find("failure") is not None or case.find("error") is not None:
                failed.append(name)
            else:
                passed += 1
    print(passed, len(failed))
    for name in failed:
        print(name)


if __name__ == "__main__":
    main(sys.argv[1:])
