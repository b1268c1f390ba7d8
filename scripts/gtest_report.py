#!/usr/bin/env python3
"""Reads googletest XML reports and prints "PASSED FAILED SKIPPED" on the first line, then one
line per test that is not a pass: "failed Suite.Name" or "skipped Suite.Name: reason".

A skip is expected only when its message holds EXPECTED_MARK (a test that cannot run on this
kind of machine by design, e.g. no layered windows); every other skip (a TLS test without its
server, a two-monitor test on one monitor) is a failure, listed as "failed Suite.Name (skipped:
reason)". Disabled tests count as nothing. A report that cannot be read counts as one failure
named after the file."""
import sys
import xml.etree.ElementTree as ET

EXPECTED_MARK = "Expected skip:"


def skip_reason(element):
    """The skip message without googletest's "file:line" and "Skipped" lines."""
    text = element.get("message") or element.text or ""
    kept = [line for line in text.splitlines() if line.strip() and line.strip() != "Skipped"]
    # The first line is "path:line" where googletest knows it.
    if kept and ":" in kept[0] and kept[0].rsplit(":", 1)[1].isdigit():
        kept = kept[1:]
    return " ".join(line.strip() for line in kept) or "no reason given"


def main(paths):
    passed = 0
    lines = []
    failed = 0
    skipped = 0
    for path in paths:
        try:
            root = ET.parse(path).getroot()
        except (OSError, ET.ParseError) as error:
            lines.append(f"failed {path}: unreadable report ({error})")
            failed += 1
            continue
        for case in root.iter("testcase"):
            if case.get("status", "run") != "run" or case.get("result") == "suppressed":
                continue
            name = f"{case.get('classname')}.{case.get('name')}"
            if case.find("failure") is not None or case.find("error") is not None:
                lines.append(f"failed {name}")
                failed += 1
                continue
            skip = case.find("skipped")
            if skip is not None or case.get("result") == "skipped":
                reason = skip_reason(skip) if skip is not None else "no reason given"
                if EXPECTED_MARK.lower() in reason.lower():
                    lines.append(f"skipped {name}: {reason}")
                    skipped += 1
                else:
                    lines.append(f"failed {name} (skipped: {reason})")
                    failed += 1
                continue
            passed += 1
    print(passed, failed, skipped)
    for line in lines:
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
