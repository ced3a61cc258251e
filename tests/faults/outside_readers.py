"""Reads every table of the folders given with readers that are not ours: each .dbf whole with
dbfread (live and deleted records, memos), each tag of its .cdx with index_dump, whose record
numbers must all lie within the table and appear once. Prints what fails and exits 1."""

import concurrent.futures
import pathlib
import subprocess
import sys

import dbfread

failures = []


def tags_of(index):
    listing = subprocess.run(["index_dump", "--type=char", str(index)], capture_output=True, encoding="latin-1")
    if listing.returncode != 0:
        failures.append(f"{index}: index_dump cannot read the index")
        return []
    return [line.strip() for line in listing.stdout.splitlines() if line.strip()]


def record_numbers(index, tag):
    """The record numbers that a tag lists, read as character keys or else as numeric ones (whose
    binary keys may hold line breaks when read as characters); None when neither reads."""
    for kind in ("char", "num"):
        listing = subprocess.run(["index_dump", f"--type={kind}", str(index), tag], capture_output=True,
                                 encoding="latin-1")
        if listing.returncode != 0:
            continue
        lines = [line for line in listing.stdout.splitlines() if line.strip()]
        if all(line.split()[-1].isdigit() for line in lines):
            return [int(line.split()[-1]) for line in lines]
    return None


def check_tag(index, tag, records):
    recnos = record_numbers(index, tag)
    if recnos is None:
        failures.append(f"{index}: index_dump cannot list the tag {tag}")
        return
    seen = set()
    for recno in recnos:
        if not 1 <= recno <= records or recno in seen:
            failures.append(f"{index}: tag {tag} lists record {recno} of {records}")
            return
        seen.add(recno)


def check_table(path):
    try:
        table = dbfread.DBF(str(path), encoding="cp1252", char_decode_errors="strict")
        records = sum(1 for _ in table) + sum(1 for _ in table.deleted)
    except Exception as error:  # any failure of the reader is a finding
        failures.append(f"{path}: dbfread: {error}")
        return
    for index in path.parent.glob(path.stem + ".*"):
        if index.suffix.lower() == ".cdx":
            for tag in tags_of(index):
                check_tag(index, tag, records)


# Each table is read by processes of its own (index_dump): read the tables side by side.
with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
    checks = [pool.submit(check_table, path) for folder in sys.argv[1:]
              for path in sorted(pathlib.Path(folder).iterdir()) if path.suffix.lower() == ".dbf"]
    for check in checks:
        check.result()

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
