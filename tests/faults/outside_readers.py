"""Reads every table of the folders given with readers that are not ours: each .dbf whole with
dbfread (live and deleted records, memos), each tag of its .cdx with index_dump, whose record
numbers must all lie within the table and appear once. Prints what fails and exits 1."""

import pathlib
import subprocess
import sys

import dbfread

failures = []


def tags_of(index):
    listing = subprocess.run(["index_dump", "--type=char", str(index)], capture_output=True, text=True)
    if listing.returncode != 0:
        failures.append(f"{index}: index_dump cannot read the index")
        return []
    return [line.strip() for line in listing.stdout.splitlines() if line.strip()]


def check_tag(index, tag, records):
    for kind in ("char", "num"):
        listing = subprocess.run(["index_dump", f"--type={kind}", str(index), tag], capture_output=True, text=True)
        if listing.returncode == 0:
            break
    else:
        failures.append(f"{index}: index_dump cannot list the tag {tag}")
        return
    seen = set()
    for line in listing.stdout.splitlines():
        if not line.strip():
            continue
        recno = int(line.split()[-1])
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


for folder in sys.argv[1:]:
    for path in sorted(pathlib.Path(folder).iterdir()):
        if path.suffix.lower() == ".dbf":
            check_table(path)

for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
