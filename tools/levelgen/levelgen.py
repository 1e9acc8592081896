#!/usr/bin/env python3
"""Writes the cargo queues and ships of both level files (resources/Definitions/levels.json and
levels_hearts.json); every other level option is kept as it stands in the files.

Usage: tools/levelgen/levelgen.py [SEED]   (the shipped files were made with seed 7)

The rules the queues follow, learnt from the bot's campaigns:
- queues grow by at most one piece a level, from 4 to 15, and level off on the bigger ships:
  tugboat up to level 9 (before the long and heavy pieces), freighter up to 36, carrier after;
- each cargo type arrives once, at the level ARRIVAL gives it, and shows twice in that level;
- a magnet or a repeller only ever opens a queue, to be thrown into the water while nothing is
  aboard (it would pull or push the load off the deck); an explosive comes first onto the bare
  deck (or right after such a magnet), where it throws nothing but itself.
"""
import json
import os
import random
import sys

DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'Definitions')
LENGTHS = [4, 4, 5, 5, 5, 6, 6, 6, 7, 7, 7, 8,
           8, 8, 8, 9, 9, 9, 9, 10, 10, 10, 10, 10,
           10, 10, 11, 11, 11, 11, 11, 12, 12, 12, 12, 12,
           12, 12, 12, 12, 13, 13, 13, 13, 13, 13, 13, 14,
           14, 14, 14, 14, 14, 14, 15, 15, 15, 15, 15, 15]
# Cargo type id → the level (counted through all worlds from 0) it first appears in.
ARRIVAL = {0: 0, 1: 2, 2: 5, 3: 9, 4: 13, 5: 17, 6: 22, 7: 27, 8: 32, 9: 37, 10: 42, 11: 47}
PLAIN_WEIGHT = {0: 3, 1: 3, 2: 2, 3: 2, 4: 1, 5: 2}
MILD_SPECIAL_WEIGHT = {6: 1, 10: 1, 11: 1}  # sticky, nested, teleporting
OPENERS = {7, 8}  # magnet, repeller
EXPLOSIVE = 9


def ship(level):
    return 0 if level < 9 else (1 if level < 36 else 2)


def queue(level, rng):
    n = LENGTHS[level]
    known = [c for c, at in ARRIVAL.items() if at <= level]
    new = [c for c, at in ARRIVAL.items() if at == level]
    pool = {c: w for c, w in PLAIN_WEIGHT.items() if c in known}
    pool.update({c: w for c, w in MILD_SPECIAL_WEIGHT.items() if c in known})
    pieces = [rng.choices(list(pool), weights=list(pool.values()))[0] for _ in range(n)]
    opener = None
    for c in new:
        if c in OPENERS:
            opener = c
        elif c != EXPLOSIVE:
            for k in rng.sample(range(1, n - 1), 2):
                pieces[k] = c
    openers = [c for c in OPENERS if c in known]
    if not new and openers and rng.random() < 0.3:
        opener = rng.choice(openers)
    if EXPLOSIVE in new or (EXPLOSIVE in known and rng.random() < 0.4):
        pieces[0] = EXPLOSIVE
    if opener is not None:
        pieces = [opener] + pieces[:-1]
    return pieces


def write(path, worlds):
    # One level per line, as the files are kept.
    out = '[\n'
    for index, world in enumerate(worlds):
        head = {k: v for k, v in world.items() if k != 'levels'}
        out += '  ' + json.dumps(head)[:-1] + ', "levels": [\n'
        out += ',\n'.join('      ' + json.dumps(level) for level in world['levels'])
        out += '\n    ]}' + (',' if index + 1 < len(worlds) else '') + '\n'
    with open(path, 'w') as file:
        file.write(out + ']\n')


def main():
    rng = random.Random(int(sys.argv[1]) if len(sys.argv) > 1 else 7)
    queues = [queue(level, rng) for level in range(len(LENGTHS))]
    for name in ('levels.json', 'levels_hearts.json'):
        path = os.path.join(DEFINITIONS, name)
        with open(path) as file:
            worlds = json.load(file)
        index = 0
        for world in worlds:
            for level in world['levels']:
                level['cargoStack'] = queues[index]
                level['shipId'] = ship(index)
                index += 1
        write(path, worlds)


if __name__ == '__main__':
    main()
