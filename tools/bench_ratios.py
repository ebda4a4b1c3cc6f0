#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Ratio table of the benchmark results: our gap layout against each peer gap model, per
operation and size, and how each command's cost grows with the rows.

Reads Google Benchmark JSON files of marl_bench_peers (names operation/design/size),
marl_bench_commands (names command/mode/ROWSxCOLUMNS) and marl_bench_model (its footprint per
cell), prints the tables and writes them as a JSON list of {operation, size, ours, peer, ratio,
unit} objects. CPU times are compared, the
median of the repetitions where there are several.

usage: bench_ratios.py RESULTS.json... --out ratios.json
"""
import argparse
import json
import re
import sys

OURS = "ours"
PEERS = ["seqan3_gap_decorator", "seqan2_array_gaps", "seqan2_anchor_gaps", "naive_string"]
ROW_SHAPES = ["1000x2000", "10000x2000", "100000x2000"]
WIDE_SHAPE = "10000x10000"
NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def base_name(entry):
    """The benchmark's own name, without Google Benchmark's option and aggregate suffixes."""
    name = entry.get("run_name", entry["name"])
    return re.sub(r"/(min_time|iterations|repeats|threads|real_time):[^/]*", "", name)


def load(paths):
    """{name: {"ns": CPU time, counters...}}, preferring medians over single runs."""
    results, from_median = {}, set()
    for path in paths:
        try:
            with open(path) as source:
                document = json.load(source)
        except (OSError, ValueError):
            # A benchmark run whose filter matched nothing leaves its output file empty.
            print("bench_ratios: no results in %s" % path, file=sys.stderr)
            continue
        for entry in document.get("benchmarks", []):
            if entry.get("error_occurred"):
                continue
            run_type = entry.get("run_type", "iteration")
            if run_type == "aggregate" and entry.get("aggregate_name") != "median":
                continue
            name = base_name(entry)
            if run_type == "iteration" and name in from_median:
                continue
            figures = dict(entry)
            figures["ns"] = entry["cpu_time"] * NANOSECONDS[entry.get("time_unit", "ns")]
            results[name] = figures
            if run_type == "aggregate":
                from_median.add(name)
    return results


def readable_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return "%.3g %s" % (ns / scale, unit)
    return "%.3g ns" % ns


def readable_bytes(count):
    for unit, scale in (("GB", 1e9), ("MB", 1e6), ("KB", 1e3)):
        if count >= scale:
            return "%.3g %s" % (count / scale, unit)
    return "%d B" % count


def readable_ratio(ratio):
    return "%.2g" % ratio if ratio < 0.01 else "%.2f" % ratio


def print_table(title, header, lines):
    print()
    print(title)
    widths = [max(len(str(cell)) for cell in column) for column in zip(header, *lines)]
    for line in [header, ["-" * width for width in widths]] + lines:
        print("  ".join(str(cell).ljust(width) for cell, width in zip(line, widths)).rstrip())


def peer_rows(results):
    """One ratio per (operation, size, peer): ours divided by the peer."""
    rows, table = [], []
    keys = sorted({tuple(name.split("/")[0::2]) for name in results
                   if name.count("/") == 2 and name.split("/")[1] == OURS},
                  key=lambda key: (int(key[1].split("x")[0]), key[1], key[0]))
    for operation, size in keys:
        ours = results["%s/%s/%s" % (operation, OURS, size)]
        measures = [("ns", operation, readable_time)]
        if "bytes" in ours:
            measures.append(("bytes", operation + " (bytes)", readable_bytes))
        for measure, label, readable in measures:
            line = [label, size, readable(ours[measure])]
            for peer in PEERS:
                figures = results.get("%s/%s/%s" % (operation, peer, size))
                if figures is None or measure not in figures or figures[measure] == 0:
                    line.append("-")
                    continue
                ratio = ours[measure] / figures[measure]
                line.append(readable_ratio(ratio))
                rows.append({"operation": label, "size": size, "ours": ours[measure], "peer": peer,
                             "peer_value": figures[measure], "ratio": ratio, "unit": measure})
            table.append(line)
    if table:
        print_table("Ours divided by each peer (below 1: ours is faster or smaller); ours in absolute terms",
                    ["operation", "size", "ours"] + PEERS, table)
    return rows


def command_rows(results):
    """Growth of each command from 10^3 to 10^5 rows, and the 10^4 x 10^4 figures against
    rendering every row text once."""
    rows, table = [], []
    commands = sorted({name.rsplit("/", 1)[0] for name in results
                       if re.search(r"/\d+x\d+$", name) and name.count("/") == 2
                       and name.split("/")[1] not in [OURS] + PEERS})
    yardstick = results.get("render_all_rows/yardstick/" + WIDE_SHAPE)
    for command in commands:
        times = [results.get("%s/%s" % (command, shape)) for shape in ROW_SHAPES + [WIDE_SHAPE]]
        line = [command] + [readable_time(figures["ns"]) if figures else "-" for figures in times]
        first, last, wide = times[0], times[2], times[3]
        if first and last:
            growth = last["ns"] / first["ns"]
            line.append(readable_ratio(growth))
            rows.append({"operation": command, "size": "%s vs %s" % (ROW_SHAPES[2], ROW_SHAPES[0]),
                         "ours": last["ns"], "peer": "ours at " + ROW_SHAPES[0], "peer_value": first["ns"],
                         "ratio": growth, "unit": "ns"})
        else:
            line.append("-")
        if wide and yardstick and command != "render_all_rows/yardstick":
            ratio = wide["ns"] / yardstick["ns"]
            line.append(readable_ratio(ratio))
            rows.append({"operation": command, "size": WIDE_SHAPE, "ours": wide["ns"],
                         "peer": "render every row text once", "peer_value": yardstick["ns"],
                         "ratio": ratio, "unit": "ns"})
        else:
            line.append("-")
        table.append(line)
    if table:
        print_table("Commands, construct + execute + undo (growth: 10^5 rows over 10^3 rows; "
                    "render: over rendering every row text once at " + WIDE_SHAPE + ")",
                    ["command"] + ROW_SHAPES + [WIDE_SHAPE, "growth", "render"], table)
    stack = results.get("undo_stack_1000_add_gaps/retained/" + ROW_SHAPES[2])
    if stack and "retained_bytes" in stack:
        print()
        print("Undo stack of 1,000 single-row AlignAddGaps at %s: keeps %s alive, %.2f%% of the "
              "alignment's %s" % (ROW_SHAPES[2], readable_bytes(stack["retained_bytes"]),
                                  stack["retained_of_alignment_pct"], readable_bytes(stack["alignment_bytes"])))
        rows.append({"operation": "undo stack of 1,000 single-row gap commands (bytes)", "size": ROW_SHAPES[2],
                     "ours": stack["retained_bytes"], "peer": "the alignment's footprint",
                     "peer_value": stack["alignment_bytes"],
                     "ratio": stack["retained_bytes"] / stack["alignment_bytes"], "unit": "bytes"})
    return rows + retained_rows(results)


def retained_rows(results):
    """The bytes each executed one-row gap command keeps alive, against AlignAddGaps'."""
    rows, table = [], []
    pattern = re.compile(r"^retained_bytes/(\w+)/one_row/(%s)$" % ROW_SHAPES[2])
    peer = results.get("retained_bytes/add_gaps/one_row/" + ROW_SHAPES[2])
    for name in sorted(results):
        match = pattern.match(name)
        if not match or not peer or "retained_bytes" not in results[name]:
            continue
        ours, peer_value = results[name]["retained_bytes"], peer["retained_bytes"]
        ratio = ours / peer_value if peer_value else float("inf")
        table.append([match.group(1), readable_bytes(ours), readable_ratio(ratio)])
        rows.append({"operation": "retained_bytes/" + match.group(1), "size": match.group(2), "ours": ours,
                     "peer": "retained_bytes/add_gaps single row", "peer_value": peer_value, "ratio": ratio,
                     "unit": "bytes"})
    if table:
        print_table("Bytes one executed one-row gap command keeps alive at " + ROW_SHAPES[2] +
                    " (ratio: over AlignAddGaps')", ["command", "bytes", "ratio"], table)
    return rows


def footprint_rows(results):
    """The alignment's bytes per cell at the largest row shape, against one byte per cell."""
    figures = results.get("footprint/" + ROW_SHAPES[2])
    if not figures or "bytes_per_cell" not in figures:
        return []
    per_cell = figures["bytes_per_cell"]
    print()
    print("Alignment footprint at %s: %.2f bytes per cell (sequences and layout)" % (ROW_SHAPES[2], per_cell))
    return [{"operation": "footprint_per_cell", "size": ROW_SHAPES[2], "ours": per_cell,
             "peer": "one byte per cell", "peer_value": 1, "ratio": per_cell, "unit": "bytes"}]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", help="Google Benchmark JSON files")
    parser.add_argument("--out", required=True, help="where to write the ratio table as JSON")
    arguments = parser.parse_args()
    results = load(arguments.results)
    if not results:
        sys.exit("bench_ratios: no benchmark results in " + ", ".join(arguments.results))
    rows = peer_rows(results) + command_rows(results) + footprint_rows(results)
    with open(arguments.out, "w") as out:
        json.dump(rows, out, indent=1)
    print()
    print("bench_ratios: %d ratios written to %s" % (len(rows), arguments.out))


if __name__ == "__main__":
    main()
