#!/usr/bin/env python3
"""Writes the levels of both level files (resources/Definitions/levels.json and levels_hearts.json):
each level's cargo queue, ship, swing speed, rule set and hearts (HEARTS, per file). The score
modifiers (but star mode's nice-stacking share, NICE_SHARE) and the ship speed are kept as they
stand in the files.

Usage: tools/levelgen/levelgen.py [SEED]   (the shipped files were made with the seed in SHIPPED_SEED)

Each level draws its queue from its own random stream (from the seed and the level's index), so a
change to one level's rules leaves every other level's queue as it was.

The rules, tuned with bench/difficulty (the bot with 0.1 s of timing noise):
- five worlds of twelve levels; a world's first levels are gentler than its last, and each world
  starts a little harder than the one before started;
- ships: every world mixes them (RULES below), never more than three levels in a row on one ship
  after the first world; a queue fits its ship (LONGEST_QUEUE, a piece fewer for each of momentum
  and rising speed), and a level with momentum has a shorter queue (MOMENTUM_SHORTER), since its
  pieces slide on along the deck, as has one with rising speed in the last worlds (RISING_SHORTER),
  whose pieces hang longer, and so swing faster, the longer the load;
- rule sets: each world plays several (RULES: r rotation, m momentum, i rising speed); the first
  five levels are plain, the last level plays all three;
- speed: a world has three speed steps (SPEED_STEPS, a player feels each); a level with rising
  speed starts at RISING_SPEED_SHARE of its step, since its pieces speed up to twice that;
- hearts: a level never starts with fewer hearts than the one before; the last worlds are harder
  because their pieces swing faster and their queues are longer, not because hearts are taken away;
- cargo: each type arrives once, at the level ARRIVAL gives it, and shows twice in that level
  (once for the kinds that act on the whole load); special cargo comes mid-queue (never first or
  last), where it acts on the load; a magnet, a repeller or an explosive acts on the whole load,
  so a queue holds one of them at most, and it comes only on a ship with room to put it down away
  from the load (NEEDS_SHIP: a repeller only on the carrier), and an explosive never in a level
  with momentum, whose slide would carry it into the load; an explosive comes second or third
  while the load is small (EARLY), a repeller third or second from last, in a queue of at most
  REPELLER_QUEUE pieces, so that a free end of the deck is left for it (LATE); a kind that does not
  fit gives way to a mild one, and a kind arrives on a ship it fits; the heavy container never
  comes last, onto the full load.
"""
import json
import os
import random
import sys

SHIPPED_SEED = 7
DEFINITIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'resources', 'Definitions')
TUGBOAT, FREIGHTER, CARRIER = 0, 1, 2
# The longest queue of each ship, per world.
LONGEST_QUEUE = {TUGBOAT: [7, 7, 7, 6, 6], FREIGHTER: [11] * 5, CARRIER: [14] * 5}
# A released piece with momentum slides on along the deck: such a queue is shorter by this many,
# per world (the pushes are short at the speeds of the first worlds).
MOMENTUM_SHORTER = [0, 1, 2, 1, 1]
# Rising speed: the pieces hang longer the longer the load, so such a queue is shorter too, per world.
RISING_SHORTER = [0, 0, 0, 1, 1]
# Per world, per level: ship (t, f, c) and rule set ('-' plain, letters r, m, i).
RULES = [
    'T- T- T- T- T- T- Tr F- Tr F- Fr F-',
    'F- Tr Fm C- Tr Fm C- Fr Fm T- Cr Fm',
    'Cr Fm Ti C- Tm Fi Cr Tr Cm Fi Tm Cri',
    'Crm Ci Tr Fmi Fr Trm Ci Fm Crm Tr Ci Frm',
    'Fm Crm Fri Cm Tr Cri Fm Crm Tri Ci Frm Crmi',
]
SPEED_STEPS = [(1.20, 1.30, 1.40), (1.40, 1.52, 1.64), (1.55, 1.66, 1.77), (1.94, 2.07, 2.20), (2.15, 2.30, 2.45)]
# Per world: the long queues of the last worlds hang each piece longer, so it speeds up further.
RISING_SPEED_SHARE = [0.75, 0.75, 0.58, 0.53, 0.47]
# Cargo type id → the level (counted through all worlds from 0) it first appears in.
ARRIVAL = {0: 0, 1: 2, 2: 5, 3: 9, 4: 13, 5: 17, 6: 22, 7: 27, 8: 32, 9: 37, 10: 42, 11: 47}
PLAIN_WEIGHT = {0: 3, 1: 3, 2: 2, 3: 2, 4: 1, 5: 2}
SPECIAL_WEIGHT = {6: 1, 7: 1, 8: 1, 9: 1, 10: 1, 11: 1}
SPECIAL = set(SPECIAL_WEIGHT)
# Specials a queue holds at most, per world.
SPECIALS_PER_QUEUE = [0, 1, 2, 2, 2]
HEAVY, MAGNET, REPELLER, EXPLOSIVE = 4, 7, 8, 9
# Where a kind may go: a repeller needs the long deck to be put down out of the load's reach; a
# magnet or an explosive (whose blast reaches 3 units) needs room beside the load.
NEEDS_SHIP = {MAGNET: {FREIGHTER, CARRIER}, REPELLER: {CARRIER}, EXPLOSIVE: {FREIGHTER, CARRIER}}
# A repeller comes late, to be put down at a free end of the deck: a longer queue leaves it none.
REPELLER_QUEUE = 10
# Kinds that act on the whole load: a queue holds one of them at most.
STRONG = (MAGNET, REPELLER, EXPLOSIVE)
# An explosive never comes with momentum: its slide along the deck carries it into the load, where
# its blast throws off what it was dropped away from.
# Kinds that come while the load is small, second or third; and kinds that come late.
EARLY = (EXPLOSIVE,)
LATE = (REPELLER,)
# Hearts at the start of a level, per level file: (first level, counted through all worlds, hearts).
HEARTS = {'levels.json': [(0, 2), (24, 3)], 'levels_hearts.json': [(0, 3)]}
# Star mode: the share of the base score that nice stacking adds to the maximum, from the first
# level to the last. A star is a third of the maximum, and nice stacks are the points a careful
# player earns beyond the pieces' values, so a larger share asks for a neater load. (Heart mode
# keeps the shares of its file: there the hearts set the difficulty.)
NICE_SHARE = {'levels.json': (0.20, 0.60)}
MILD = [6, 10, 11]  # sticky, nested, teleporting: at home on any ship


def parse_rules():
    levels = []
    for line in RULES:
        cells = line.split()
        assert len(cells) == 12, line
        for cell in cells:
            ship = {'T': TUGBOAT, 'F': FREIGHTER, 'C': CARRIER}[cell[0]]
            rules = cell[1:]
            levels.append({'ship': ship, 'rotation': 'r' in rules, 'momentum': 'm' in rules,
                           'increasingSpeed': 'i' in rules})
    return levels


def queue_length(level, plan):
    world = level // 12
    length = 4 + level // 5 - (MOMENTUM_SHORTER[world] if plan['momentum'] else 0) \
        - (RISING_SHORTER[world] if plan['increasingSpeed'] else 0)
    # A ship carries a piece fewer for each of momentum and rising speed: a full deck leaves no room
    # for a piece that slides on, or for a fast swing's wider miss.
    longest = LONGEST_QUEUE[plan['ship']][world] - plan['momentum'] - plan['increasingSpeed']
    return max(4, min(length, longest))


def speed(level, rising):
    world, index = divmod(level, 12)
    step = SPEED_STEPS[world][index * 3 // 12]
    share = RISING_SPEED_SHARE[world] if rising else 1.0
    return round(step * share, 2)


def hearts(file_name, level):
    return [count for first, count in HEARTS[file_name] if first <= level][-1]


def fits(kind, plan, n):
    return (plan['ship'] in NEEDS_SHIP.get(kind, {TUGBOAT, FREIGHTER, CARRIER})
            and (kind != REPELLER or n <= REPELLER_QUEUE) and (kind != EXPLOSIVE or not plan['momentum']))


def place(kind, n, rng, taken):
    """An index for a special piece: a repeller second or third, the others in the middle, never
    first or last."""
    spots = [1, 2] if kind in EARLY else [n - 3, n - 2] if kind in LATE else list(range(max(1, n // 4), n - 1))
    spots = [k for k in spots if k not in taken] or [k for k in range(1, n - 1) if k not in taken]
    return rng.choice(spots)


def queue(level, n, plan, rng):
    known = [c for c, at in ARRIVAL.items() if at <= level]
    new = [c for c, at in ARRIVAL.items() if at == level]
    plain = {c: w for c, w in PLAIN_WEIGHT.items() if c in known}
    pieces = [rng.choices(list(plain), weights=list(plain.values()))[0] for _ in range(n)]
    specials = [c for c in new if c in SPECIAL] * 2
    old = [c for c in known if c in SPECIAL and c not in new]
    room = SPECIALS_PER_QUEUE[level // 12] - len(specials)
    specials += [rng.choice(old) for _ in range(room) if old and rng.random() < 0.6]
    # A kind that does not fit the ship gives way to a mild one; at most one repeller and one magnet.
    kept = []
    for c in specials:
        if not fits(c, plan, n) or (c in STRONG and any(k in STRONG for k in kept)):
            c = rng.choice([m for m in MILD if m in known] or [0])
        kept.append(c)
    for c in new:
        if c not in SPECIAL:
            for k in rng.sample(range(1, n), 2):
                pieces[k] = c
    taken = set()
    for c in kept:
        if c == 0:
            continue
        k = place(c, n, rng, taken)
        taken.add(k)
        pieces[k] = c
    # The heavy container never comes last: dropped onto the full load, it tips what it lands on.
    if pieces[-1] == HEAVY:
        k = next((k for k in reversed(range(n - 1)) if pieces[k] in PLAIN_WEIGHT and pieces[k] != HEAVY), None)
        if k is not None:
            pieces[k], pieces[-1] = pieces[-1], pieces[k]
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
    seed = int(sys.argv[1]) if len(sys.argv) > 1 else SHIPPED_SEED
    plan = parse_rules()
    for kind, level in ARRIVAL.items():
        assert fits(kind, plan[level], queue_length(level, plan[level])), f'cargo {kind} has no room at its arrival'
    # Each level draws from its own stream, so that a change to one level leaves the others' queues.
    queues = [queue(level, queue_length(level, p), p, random.Random(seed * 1000 + level))
              for level, p in enumerate(plan)]
    for name in ('levels.json', 'levels_hearts.json'):
        path = os.path.join(DEFINITIONS, name)
        with open(path) as file:
            worlds = json.load(file)
        index = 0
        for world in worlds:
            for level in world['levels']:
                p = plan[index]
                level['cargoStack'] = queues[index]
                level['shipId'] = p['ship']
                level['rotation'] = p['rotation']
                level['momentum'] = p['momentum']
                level['increasingSpeed'] = p['increasingSpeed']
                level['speed'] = speed(index, p['increasingSpeed'])
                level['hearts'] = hearts(name, index)
                if name in NICE_SHARE:
                    first, last = NICE_SHARE[name]
                    level['niceStackingModifier'] = round(first + (last - first) * index / (len(plan) - 1), 2)
                index += 1
        write(path, worlds)


if __name__ == '__main__':
    main()
