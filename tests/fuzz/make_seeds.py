#!/usr/bin/env python3
# Writes the fuzzer's seed corpus: whole games spelled in the event driver's input encoding.
"""Each seed is a byte string the event driver (event_driver.cpp) reads as events: the first
byte of an event, modulo 20, chooses it, and the bytes after it its arguments. The seeds give the
fuzzer games that reach their ends, which random bytes seldom do: a won game of each problem, a
game lost by ten misses, and notes written on the board around a placement. robustness_test
plays every seed and checks that each still ends as named here.

Run it again after a change to the encoding or to the puzzle book, with the program that prints
the book (built with the tests): python3 tests/fuzz/make_seeds.py BUILD/tests/print_book
"""

import json
import subprocess
import sys
from pathlib import Path

LEFT, RIGHT = 0, 6  # button bytes: 0..5 the left button, 6 the right, 7 the middle


def empty_cells(problem):
    """The cells a problem leaves empty, in order: a right placement names its cell by position
    here."""
    return [i for i, given in enumerate(problem["givens"]) if given == 0]


def new_game(number):
    return [14, number - 1]


def place_correctly(choice=0):
    """One right placement in the empty cell `choice` counts into the cells still empty."""
    return [9, 1, choice]


def click_on(cell):
    return [8, 1, cell]


def clicks_on(cell, count):
    """Two to twelve left clicks on one cell."""
    return [8, 0, count - 1] + [cell] * count


def ticks(count):
    """One to sixty-four clock ticks."""
    return [12, 1, count - 1]


def answer_view():
    return [15, 1]


def note_key(slot):
    """Ctrl and a digit: the note of that slot's kanji at the cursor."""
    return [16, slot]


def arrow(direction):
    """0 left, 1 right, 2 up, 3 down."""
    return [17, direction]


def place_key():
    """Space: the chosen kanji at the cursor."""
    return [18]


def wait(ms):
    return [19, ms >> 8, ms & 0xFF]


def in_cell(cell, x=300, y=300):
    return [2, cell, x >> 8, x & 0xFF, y >> 8, y & 0xFF]


def in_palette(slot, x=300, y=300):
    return [3, slot, x >> 8, x & 0xFF, y >> 8, y & 0xFF]


def click(where):
    return [3] + where


def press(where, button):
    return [0] + where + [button]


def release(where, button):
    return [2] + where + [button]


def right_click(where):
    return press(where, RIGHT) + release(where, RIGHT)


def won_game(number, empty_count):
    seed = new_game(number) + ticks(5)
    for k in range(empty_count):
        seed += place_correctly(k * 7 % (empty_count - k))  # not always the first empty cell
        if k % 10 == 9:
            seed += ticks(3)
    return seed + ticks(2) + answer_view()


def lost_game(problem1):
    # A given cell, so every click on it is a miss, whatever is chosen. The misses come at once,
    # then one at a time with pauses around the flash's length and gap.
    given = next(i for i, g in enumerate(problem1["givens"]) if g != 0)
    seed = new_game(1) + ticks(3) + place_correctly() + clicks_on(given, 5)
    for pause in (100, 300, 400, 600):
        seed += wait(pause) + click_on(given)
    return seed + clicks_on(given, 3) + ticks(4)


def notes(problem1):
    # Slot 2's kanji, the answer of cell 3, noted in empty cells of cell 3's row (4, 5), column
    # (12, 21) and block (13), and in two cells apart from it (11, 33); then placed in cell 3,
    # and noted once more in its row and its block.
    seed = new_game(1) + click(in_palette(2))
    for cell in (4, 5, 12, 21, 13, 11, 33):
        seed += right_click(in_cell(cell))
    seed += right_click(in_cell(5))  # a second note rubs the first out
    seed += place_correctly(empty_cells(problem1).index(3))
    seed += right_click(in_cell(4)) + right_click(in_cell(13))
    # From the keyboard: notes at the cursor as it walks from cell 13 across the board, and the
    # kanji placed at the cursor in cell 11, its answer.
    seed += note_key(0) + arrow(1) + note_key(2) + note_key(4) + arrow(3) + note_key(2)
    seed += arrow(2) + arrow(0) + arrow(0) + arrow(0) + note_key(2) + place_key()
    return seed + ticks(2)


def seeds(book):
    """Each seed by name: a won game of every problem in the book, and the rest on problem 1."""
    named = {
        f"won_problem{number}": won_game(number, len(empty_cells(problem)))
        for number, problem in enumerate(book, start=1)
    }
    named["lost_by_ten_misses"] = lost_game(book[0])
    named["notes"] = notes(book[0])
    return named


def main():
    printed = subprocess.run([sys.argv[1]], check=True, capture_output=True, encoding="utf-8")
    book = json.loads(printed.stdout)["problems"]
    out = Path(__file__).resolve().parent / "seeds"
    out.mkdir(exist_ok=True)
    for name, data in seeds(book).items():
        (out / name).write_bytes(bytes(data))


if __name__ == "__main__":
    main()
