#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the test fixtures.

    make_seeds.py <folder>

makes <folder>/<target>/ for every target and fills it with the fixtures that
target reads; inputs of several files are joined with the part separator of
fuzz_support.h. The inputs of the faults fuzzing found, and seeds no fixture
gives, are kept in tests/fuzz/corpus/<target>/ and passed to libFuzzer beside
these.
"""
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
FIXTURES = ROOT / "tests" / "fixtures"
SEPARATOR = b"\n--kursvang-fuzz-part--\n"
TARGETS = ["stream", "private-data", "customer-file", "customer-list", "prices", "prices-download",
           "price-version", "program-version", "post-numbers", "crash-report", "ini", "recent-files",
           "command-line"]
PRICE_FILES = ["aktie.idx", "aktiedata.dat", "obl.idx", "obldata.dat", "valuta.idx", "valutadata.dat"]


def main(out: pathlib.Path) -> None:
    seeds = {t: {} for t in TARGETS}
    datafiles = FIXTURES / "datafiles"
    streams = sorted(datafiles.glob("*.prvd")) + sorted(datafiles.glob("*.6D1")) + \
        sorted((datafiles / "kundefil").glob("*.6D1"))
    for f in streams + [FIXTURES / "foundation" / "stream_sample.dat"]:
        seeds["stream"][f.name] = f.read_bytes()
    for f in streams:
        seeds["private-data"][f.name] = f.read_bytes()
    for f in [f for f in streams if f.suffix == ".6D1"]:
        seeds["customer-file"][f.name] = f.read_bytes()

    download = FIXTURES / "model" / "prices-download"
    files = [(download / name).read_bytes() for name in PRICE_FILES]
    # As the update stores them (CR LF after each file) and in their exact size.
    seeds["prices-download"]["fixture"] = SEPARATOR.join(files + [(download / "Version.xml").read_bytes()])
    exact = [b[:-2] if b.endswith(b"\r\n") else b for b in files]
    seeds["prices"]["fixture"] = SEPARATOR.join(exact)
    seeds["price-version"]["fixture"] = (download / "Version.xml").read_bytes()

    for target, files in seeds.items():
        folder = out / target
        folder.mkdir(parents=True, exist_ok=True)
        for name, data in files.items():
            (folder / name).write_bytes(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("make_seeds.py <folder>")
    main(pathlib.Path(sys.argv[1]))
