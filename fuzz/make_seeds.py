#!/usr/bin/env python3
"""Writes the crafted plain-text seeds of the fuzz corpora (fuzz/corpus/<target>/).

Run from anywhere; the files are small and committed. The stored-byte corpus of puzzle_file_fuzz
holds these puzzle texts scrambled with `jkr encode PLAIN OUT`, plus a few raw files. The shipped_*
seeds are puzzles of the game's maps/ folder (stored, and decoded with `jkr decode`). Inputs that
once failed a target are kept as regress_* files."""
import os
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def text(*lines, end="\r\n"):
    return "".join(line + end for line in lines).encode()


EXAMPLE = ["2", "4", "2", "1", "gorizontal", "1", "2", "h", "2",
           "vertical", "1", "h", "2", "h", "1", "h", "1", "end"]


def block(values):
    """One saved block: a value for every cell index 100..5000."""
    return "".join(f"{values.get(i, 0)}\r\n" for i in range(100, 5001)).encode()


def puzzle_seeds():
    ex = text(*EXAMPLE)
    return {
        "example": ex,
        "example_lf": text(*EXAMPLE, end="\n"),
        "example_lone_cr": b"2\r\n4\r\n2\r\n1\r\ngori\rzontal\r\n" + ex[ex.index(b"1\r\n2\r\nh"):],
        "h_before_keywords": text(*EXAMPLE[:9], "h", *EXAMPLE[9:17], "h", "end"),
        "zero_and_double_zero": text("2", "2", "1", "1", "gorizontal", "0", "h", "00",
                                     "vertical", "0", "h", "00", "end"),
        "ends_after_line4": text("5", "5", "2", "2"),
        "line5_vertical": text("1", "2", "1", "1", "vertical", "1", "h", "1", "end"),
        "line5_other": text("1", "1", "1", "1", "something", "1", "end"),
        "column_runs_into_end": text("1", "1", "1", "1", "gorizontal", "1", "end"),
        "row_section_unclosed": text("1", "1", "1", "1", "gorizontal", "1", "vertical", "1"),
        "lines_after_end": ex + text("0", "1", "2", "junk"),
        "blanks": text(" 2", "  4", "2", "1", "gorizontal", " 3", "h", "3 ", "vertical", "end"),
        "signs": text("+2", "+4", "+2", "+1", "gorizontal", "-1", "h", "+2", "vertical", "-0", "end"),
        "wrong_case": text("2", "4", "2", "1", "gorizontal", "1", "Vertical", "h ", "end"),
        "empty": b"",
        "empty_line1": text(""),
        "not_a_number": text("two", "4", "2", "1"),
        "int_overflow": text("2147483648", "4", "2", "1"),
        "int_min": text("-2147483648", "-2147483647", "-1", "0", "gorizontal", "end"),
        "hex": text("$10", "0x10", "2", "1"),
        "too_wide": text("51", "1", "1", "1", "gorizontal", "1", "vertical", "1", "end"),
        "too_high": text("1", "50", "1", "1", "gorizontal", "1", "vertical", "1", "end"),
        "zero_size": text("0", "0", "0", "0", "gorizontal", "1", "vertical", "1", "end"),
        "deep": text("1", "1", "13", "13", "gorizontal", *["1"] * 13, "vertical", *["1"] * 13, "end"),
        "too_many_numbers": text("1", "1", "12", "12", "gorizontal", *["1"] * 14,
                                 "vertical", *["2"] * 14, "end"),
        "too_many_lines": text("50", "49", "1", "1", "gorizontal", *(["1", "h"] * 52),
                               "vertical", *(["1", "h"] * 52), "end"),
        "big_clues": text("3", "3", "2", "2", "gorizontal", "51", "1000", "h", "-5",
                          "vertical", "2147483647", "end"),
        "ctrl_z_inside": ex[:20] + b"\x1a" + ex[20:],
        "full_size": text("50", "49", "12", "12", "gorizontal",
                          *sum((["1"] * 12 + ["h"] for _ in range(50)), []),
                          "vertical", *sum((["2"] * 12 + ["h"] for _ in range(49)), []), "end"),
    }


def saved_game_seeds():
    ex = text(*EXAMPLE)
    filled = {101: 1, 201: 1, 202: 1, 302: 1, 401: 1, 102: 2}
    one = ex + block(filled)
    return {
        "one_block": one,
        "two_blocks": one + block({101: 2, 202: 1}),
        "no_block": ex,
        "cut_block": one[: len(one) - 3000],
        "blank_after_block": one + b"\r\n",
        "big_values": ex + block({101: 7, 102: 257, 201: 255, 202: -1, 100: 2}),
        "cells_outside_grid": ex + block({100: 1, 150: 1, 199: 2, 4999: 1, 5000: 1, 4950: 2, 105: 1}),
        "bad_value": ex + block({}).replace(b"0\r\n", b"x\r\n", 5),
        "lf_block": ex + block(filled).replace(b"\r\n", b"\n"),
        "puzzle_ctrl_z": one[:40] + b"\x1a" + one[40:],
    }


def line_seeds():
    return {
        "crlf": b"12\r\nab\r\n\r\nend\r\n",
        "lf": b"12\nab\n\nend",
        "lone_cr": b"1\r2\r\r\n\r",
        "ctrl_z": b"abc\r\nde\x1afg\r\n",
        "empty": b"",
        "long_line": b"9" * 3000 + b"\r\n",
    }


def xml_seeds():
    def line(*counts):
        return "<line>" + "".join(f"<count>{c}</count>" for c in counts) + "</line>"

    def puzzle(body, attributes=' type="grid" defaultcolor="black" backgroundcolor="white"'):
        return f"<puzzleset><puzzle{attributes}>{body}</puzzle></puzzleset>".encode()

    colours = '<color name="white" char=".">fff</color><color name="black" char="X">000</color>'
    columns = '<clues type="columns">' + line(2) + line(1) + "</clues>"
    rows = '<clues type="rows">' + line(1) + line(2) + "</clues>"
    goal = '<solution type="goal"><image>\n|X.|\n|XX|\n</image></solution>'
    sailboat = (HERE.parent / "tests" / "data" / "xml" / "sailboat.xml").read_bytes()
    return {
        "sailboat": sailboat,
        "small_with_goal": puzzle("<title>Two &amp; two</title>" + colours + columns + rows + goal),
        "bare": puzzle(columns + rows, ""),
        "empty_lines": puzzle('<clues type="columns"><line/><line></line>' + line(0, 1) +
                              '</clues><clues type="rows">' + line(1) + "</clues>"),
        "latin1": b"<?xml version='1.0' encoding='ISO-8859-1'?>" +
                  puzzle("<title>Caf\u00e9</title>" + columns + rows).replace(b"\xc3\xa9", b"\xe9"),
        "colour_counts": puzzle('<clues type="columns"><line><count color="red">1</count></line>'
                                "</clues>" + rows),
        "three_colours": puzzle(colours + '<color name="red" char="r">f00</color>' + columns + rows),
        "entity": b'<!DOCTYPE puzzleset [<!ENTITY a "aa"><!ENTITY b "&a;&a;">]>' +
                  puzzle("<title>&b;</title>" + columns + rows),
        "long_count": puzzle('<clues type="columns">' + line("99999999999") + "</clues>" + rows),
        "goal_mismatch": puzzle(colours + columns + rows +
                                '<solution type="goal"><image>|X.|</image></solution>'),
        "cut": puzzle(colours + columns + rows)[:70],
        "two_puzzles": b"<puzzleset>" + puzzle(columns + rows)[11:-12] * 2 + b"</puzzleset>",
    }


def write(target, seeds):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    write("puzzle_text_fuzz", puzzle_seeds())
    write("saved_game_fuzz", {**saved_game_seeds(), **{"puzzle_" + k: v for k, v in puzzle_seeds().items()
                                                       if k in ("example", "column_runs_into_end", "lines_after_end")}})
    write("text_file_fuzz", {**line_seeds(), "example": text(*EXAMPLE)})
    write("puzzle_xml_fuzz", xml_seeds())
