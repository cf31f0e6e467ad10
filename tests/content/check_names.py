#!/usr/bin/env python3
"""The names in data.pak and the rules on its texts and tables.

check_names.py DATA_PAK CODE_NAMES SOURCES... [--replace NAME=FILE]... [--remove NAME]...

Every name a file names must be in the archive, every file must be named by
some file or by a name the code builds (CODE_NAMES lists those, and each must
be in the archive too), every TextId and every string key the code under the
SOURCES folders looks up must be in the string table, and the strings,
achievements, store, leaderboards, credits and creature animations keep their
rules. --replace and --remove make a damaged
copy of the archive in memory, so a fixture holds only the file it damages.
Every fault is printed as "FILE: fault"; any fault exits with status 1.
"""

import re
import sys
import xml.etree.ElementTree as ET
import zipfile
from pathlib import Path

XML_ENDINGS = ('.xml', '.game', '.flow', '.screen', '.controls', '.scene', '.anim', '.atlas', '.camera',
               '.tutorial', '.list', '.world', '.font', '.symdict')
# Attributes whose value is a file name, by element (None: any element).
FILE_ATTRIBUTES = {
    'Path': None, 'Src': None, 'Scene': None, 'TextureSrc': None, 'Font': None, 'Atlas': None,
    'Face': None, 'Animation': ('Node',), 'Texture': ('ParticleSystem',), 'Name': ('Font',), 'Image': None,
}
STRINGS = 'data/strings.xml'
ACHIEVEMENTS = 'data/achievements/achievements.xml'
ACHIEVEMENT_PICTURES = 'data/achievements/screen/'
STORE = 'data/store/store.xml'
LEADERBOARDS = 'data/leaderboards/leaderboards.xml'
CREDITS = 'data/credits/credits.scene'
LEVEL_LIST = 'data/levels/levels.list'
REQUIRED_PHRASES = ('game_quit', 'level_quit', 'level_restart', 'delete_player', 'welcome', 'combo',
                    'bonus_lightning')
ONE_NAME_PHRASES = ('delete_player', 'welcome')
BAD_WORDS = ('todo', 'fixme', 'lorem', 'xxx', '???', 'not found')
# The code's look-ups in the string table, each with the key as group 1.
CODE_KEY_CALLS = (
    r'strings::get\("([a-z0-9_]+)"\)',
    r'GetText\("default",\s*"default",\s*"([a-z0-9_]+)"\)',
    r'\bPhrase\([^,()]*\([^()]*\),\s*"([a-z0-9_]+)"\)',
    r'ShowYesNoDialog\("[A-Za-z]+",\s*"([a-z0-9_]+)"\)',
)
FILTER_WORDS = {'Day', 'Night', 'Underwater', 'Standard', 'Zen'}
FILTER_RULES = {'ShortNight': ('LevelType', 'Night'), 'QuickDiver': ('LevelType', 'Underwater'),
                'Caviar': ('LevelType', 'Underwater'), 'ComeThroughUnscathed': ('LevelMode', 'Zen')}
# Level-format records whose asset names a picture: its pattern and the picture.
LEVEL_ASSETS = (
    (re.compile(r'deco/[^/]+/SkyIslandSymbol(\d+)'), 'data/decorations/sky_island{}'),
    (re.compile(r'deco/[^/]+/IslandSymbol(\d+)'), 'data/decorations/island{}'),
    (re.compile(r'deco/[^/]+/TreeSymbol(\d+)'), 'data/decorations/tree{}'),
    (re.compile(r'shapes/[^/]+/[^/]+/[^/]+/(\d+)/land'), 'data/stones/stone{}'),
)
COLOURS = ('red', 'yellow', 'blue', 'purple', 'orange')
DEATH_ANIMATIONS = ('data/monsters/dying.anim', 'data/shapes/link_death.anim')
FRAME_PARAMS = ('Frame', 'FrameIndex')
WINDOW_HEIGHT = 640


class Content:
    def __init__(self, pak, replaced, removed):
        with zipfile.ZipFile(pak) as archive:
            self.files = {n: archive.read(n) for n in archive.namelist() if not n.endswith('/')}
        for name in removed:
            self.files.pop(name, None)
        self.files.update(replaced)
        self.faults = []
        self.trees = {}
        for name in sorted(self.files):
            if name.endswith(XML_ENDINGS):
                try:
                    self.trees[name] = ET.fromstring(self.files[name])
                except ET.ParseError as error:
                    self.fault(name, f'not well-formed XML: {error}')

    def fault(self, name, text):
        self.faults.append(f'{name}: {text}')

    def resolve(self, name):
        """The archive files a name stands for: itself, or itself with any ending."""
        name = name.lstrip('/').lower()
        if name in self.files:
            return [name]
        return [f for f in self.files if f.rsplit('.', 1)[0] == name and '/' in f]

    def tree(self, name):
        if name not in self.trees:
            self.fault(name, 'missing from data.pak')
            return None
        return self.trees[name]


def file_references(content):
    """(file, named file) for every file name a document holds."""
    for name, root in content.trees.items():
        for element in root.iter():
            for attribute, value in element.attrib.items():
                elements = FILE_ATTRIBUTES.get(attribute, ())
                if (elements is None or element.tag in elements) and value:
                    if element.tag == 'Texture' and name == ACHIEVEMENTS:
                        continue  # a name below the achievements' pictures, taken below
                    yield name, value
        if name == ACHIEVEMENTS:
            for texture in root.iter('Texture'):
                src = texture.get('Src', '')
                yield name, ACHIEVEMENT_PICTURES + src
                yield name, ACHIEVEMENT_PICTURES + src + '_off'


def level_asset_references(content):
    """(file, picture) for every decoration or stone a level-format file places."""
    for name, root in content.trees.items():
        if root.tag != 'Level':
            continue
        for asset in root.iter('asset_name'):
            for pattern, picture in LEVEL_ASSETS:
                match = pattern.fullmatch(asset.text or '')
                if match:
                    yield name, picture.format(int(match.group(1)))
                    break


def level_file_names(content):
    root = content.tree(LEVEL_LIST)
    if root is None:
        return []
    return [level.get('FileName', '') for level in root if level.tag in ('Level', 'Zen')]


def code_name_patterns(path, level_names):
    """(line, pattern) for each code-built name; the pattern matches a file name with any ending."""
    patterns = []
    for line in Path(path).read_text(encoding='utf-8').splitlines():
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        pattern = re.escape(line).replace('%d', r'\d+').replace('%s', '(?:' + '|'.join(COLOURS) + ')')
        pattern = pattern.replace(re.escape('<FileName>'), '(?:' + '|'.join(map(re.escape, level_names)) + ')')
        patterns.append((line, re.compile(pattern + r'(?:\.[a-z0-9]+)?')))
    return patterns


def check_references(content, code_names):
    named = set()
    for name, target in [*file_references(content), *level_asset_references(content)]:
        found = content.resolve(target)
        if not found:
            content.fault(name, f'names "{target}", which data.pak lacks')
        named.update(found)
    for level in level_file_names(content):
        if f'data/levels/{level}.xml' not in content.files:
            content.fault(LEVEL_LIST, f'names level file "data/levels/{level}.xml", which data.pak lacks')
    patterns = code_name_patterns(code_names, level_file_names(content))
    for line, pattern in patterns:
        if not any(pattern.fullmatch(name) for name in content.files):
            content.fault(Path(code_names).name, f'the code builds "{line}", which data.pak lacks')
    for name in sorted(content.files):
        if name not in named and not any(pattern.fullmatch(name) for _, pattern in patterns):
            content.fault(name, 'no file names it and the code builds no name for it')


def check_atlas_frames(content):
    for name, root in content.trees.items():
        for element in root.iter():
            atlas, frame = element.get('Atlas'), element.get('Frame')
            if not atlas or not frame or atlas.lower() not in content.trees:
                continue
            frames = {f.get('Name') for f in content.trees[atlas.lower()].iter('Frame')}
            if frame not in frames:
                content.fault(name, f'names frame "{frame}" of {atlas}, which lacks it')


def phrases(content):
    root = content.tree(STRINGS)
    if root is None:
        return {}
    table = {}
    for phrase in root.iter('Phrase'):
        key = phrase.get('Name', '')
        if key in table:
            content.fault(STRINGS, f'phrase "{key}" twice')
        table[key] = phrase.get('Value', '')
    return table


def code_keys(sources):
    keys = {}
    for source in sorted(f for folder in sources for f in Path(folder).rglob('*.cpp')):
        text = source.read_text(encoding='utf-8')
        for call in CODE_KEY_CALLS:
            for key in re.findall(call, text):
                keys.setdefault(key, source.name)
    return keys


def check_strings(content, sources):
    table = phrases(content)
    if not table:
        return
    for key, value in table.items():
        lowered = value.lower()
        if not value.strip():
            content.fault(STRINGS, f'phrase "{key}" is empty')
        elif value == key:
            content.fault(STRINGS, f'phrase "{key}" is its own name')
        for word in BAD_WORDS:
            if word in lowered:
                content.fault(STRINGS, f'phrase "{key}" holds "{word}"')
    for key in REQUIRED_PHRASES:
        if key not in table:
            content.fault(STRINGS, f'lacks phrase "{key}"')
    for key in ONE_NAME_PHRASES:
        value = table.get(key, '%s')
        if value.count('%s') != 1 or '%' in value.replace('%s', ''):
            content.fault(STRINGS, f'phrase "{key}" must hold exactly one %s and no other %')
    for name, root in content.trees.items():
        for element in root.iter():
            text_id = element.get('TextId')
            if text_id is not None and text_id not in table:
                content.fault(name, f'TextId "{text_id}" is not in {STRINGS}')
    for key, source in code_keys(sources).items():
        if key not in table:
            content.fault(STRINGS, f'lacks phrase "{key}", which {source} looks up')


def registration_order(sources):
    registries = (r for folder in sources for r in sorted(Path(folder).rglob('achievement_registry.cpp')))
    text = next(registries).read_text(encoding='utf-8')
    return re.findall(r'Register<\w+>\("(\w+)"', text)


def check_achievements(content, sources):
    root = content.tree(ACHIEVEMENTS)
    if root is None:
        return
    order = registration_order(sources)
    entries = root.findall('Achievement')
    names = [entry.get('Name', '') for entry in entries]
    if len(entries) != len(order):
        content.fault(ACHIEVEMENTS, f'holds {len(entries)} achievements, not the {len(order)} the game registers')
    for name in order:
        if names.count(name) != 1:
            content.fault(ACHIEVEMENTS, f'holds "{name}" {names.count(name)} times, not once')
    for name in names:
        if name not in order:
            content.fault(ACHIEVEMENTS, f'"{name}" is not an achievement the game registers')
    for entry in entries:
        name = entry.get('Name', '')
        if name in order and entry.get('Index') != str(order.index(name)):
            content.fault(ACHIEVEMENTS, f'"{name}" has Index {entry.get("Index")}, not {order.index(name)}')
        title, description = entry.find('Title'), entry.find('Description')
        if title is None or not title.get('Value', '').strip():
            content.fault(ACHIEVEMENTS, f'"{name}" has no Title')
        if description is None or not (description.text or '').strip():
            content.fault(ACHIEVEMENTS, f'"{name}" has no Description')
        texture = entry.find('Texture')
        if texture is None or not texture.get('Src') or texture.get('Frame', None) != '':
            content.fault(ACHIEVEMENTS, f'"{name}" needs a Texture with a Src and an empty Frame')
        for kind in ('LevelType', 'LevelMode'):
            for rule in entry.iter(kind):
                if rule.get('Value') not in FILTER_WORDS:
                    content.fault(ACHIEVEMENTS, f'"{name}" filters on the unknown word "{rule.get("Value")}"')
        if name in FILTER_RULES:
            kind, word = FILTER_RULES[name]
            if word not in [rule.get('Value') for rule in entry.iter(kind)]:
                content.fault(ACHIEVEMENTS, f'"{name}" needs the filter {kind} "{word}"')


def whole_number(text):
    return text is not None and re.fullmatch(r'-?\d+', text) is not None


def check_store(content):
    root = content.tree(STORE)
    if root is None:
        return
    purchases = root.findall('Purchase')
    if len(purchases) < 7:
        content.fault(STORE, f'holds {len(purchases)} purchases, fewer than 7')
    identifiers = []
    for index, purchase in enumerate(purchases):
        if not whole_number(purchase.get('Points')):
            content.fault(STORE, f'purchase {index} has Points "{purchase.get("Points")}", not a whole number')
        identifier = purchase.get('Identifier', '')
        if not identifier or identifier in identifiers:
            content.fault(STORE, f'purchase {index} needs an Identifier of its own')
        identifiers.append(identifier)
        for attribute in ('Price', 'Text'):
            if purchase.get(attribute) is None:
                content.fault(STORE, f'purchase {index} has no {attribute}')
        if 1 <= index <= 4 and whole_number(purchase.get('Points')) and int(purchase.get('Points')) <= 0:
            content.fault(STORE, f'purchase {index} is a pack of points but gives none')
        if (purchase.get('ZenUnlock') == 'true') != (index == 6):
            content.fault(STORE, f'purchase {index}: only entry 6, the Zen unlock, has ZenUnlock "true"')
    if len(purchases) > 5 and whole_number(purchases[5].get('Points')) and int(purchases[5].get('Points')) < 100000:
        content.fault(STORE, 'purchase 5, endless mana, has fewer than 100000 points')


def check_leaderboards(content):
    root = content.tree(LEADERBOARDS)
    if root is None:
        return
    for mode in ('StandardMode', 'ZenMode'):
        table = root.find(mode)
        records = [] if table is None else table.findall('Record')
        if len(records) < 6:
            content.fault(LEADERBOARDS, f'{mode} holds {len(records)} records, fewer than 6')
        scores = []
        for index, record in enumerate(records):
            if not record.get('Name', '').strip():
                content.fault(LEADERBOARDS, f'{mode} record {index} has no Name')
            if whole_number(record.get('Score')):
                scores.append(int(record.get('Score')))
            else:
                content.fault(LEADERBOARDS, f'{mode} record {index} has Score "{record.get("Score")}", '
                                            'not a whole number')
        if len(set(scores)) != len(scores):
            content.fault(LEADERBOARDS, f'{mode} repeats a score: the scores must be spread')


def check_credits(content, table):
    root = content.tree(CREDITS)
    if root is None:
        return
    credits = next((node for node in root.iter() if node.get('Name') == 'Credits'), None)
    if credits is None:
        content.fault(CREDITS, 'has no "Credits" node')
        return
    texts = [node for node in credits.iter('Text')]
    words = ' '.join(table.get(node.get('TextId'), node.get('Text', '')) for node in texts)
    for needed in ('Quobble', 'Tervane', 'DejaVu', 'licence'):
        if needed.lower() not in words.lower():
            content.fault(CREDITS, f'the credits do not name "{needed}"')
    heights = [float(node.get('Position', '0 0 0').split()[1]) for node in texts]
    if not heights or max(heights) - min(heights) <= WINDOW_HEIGHT:
        content.fault(CREDITS, f'the credits are no taller than the {WINDOW_HEIGHT} px window: nothing scrolls')


def channels(root, polynomial_only=False):
    for channel in root.iter('PrimitiveAnimation'):
        if polynomial_only and channel.find('Envelope') is None:
            continue
        yield channel.get('Param', ''), list(channel.iter('Key'))


def key_time(key):
    return float(key.get('Time', '0'))


def check_creature_animations(content):
    first_frames = {}
    for colour in COLOURS:
        name = f'data/monsters/normal_{colour}.anim'
        root = content.tree(name)
        if root is None:
            continue
        times = [key_time(key) for _, keys in channels(root) for key in keys]
        if not times or max(times) < 100:
            content.fault(name, 'key times are not milliseconds (creature animations play at speed 1000)')
        frames = [keys for param, keys in channels(root) if param in FRAME_PARAMS]
        start = [key.get('Value') for keys in frames for key in keys if key_time(key) == 0]
        if not start:
            content.fault(name, 'has no Frame or FrameIndex key at time 0 choosing its colour')
        elif colour != 'orange':
            first_frames[colour] = start[0]
    if len(set(first_frames.values())) != len(first_frames):
        content.fault('data/monsters/normal_bpry.atlas', f'creature colours start on the same frame: {first_frames}')
    for name, root in content.trees.items():
        if not (name.startswith('data/monsters/') and name.endswith('.anim')):
            continue
        for param, keys in channels(root, polynomial_only=True):
            if param in FRAME_PARAMS:
                continue
            for key, after in zip(keys, keys[1:]):
                slope = any(key.get(s) for s in ('Linear', 'Quadratic', 'Cubic'))
                if key.get('Value') != after.get('Value') and not slope:
                    content.fault(name, f'{param} key at time {key.get("Time")} changes its value with no slope')
    for name in DEATH_ANIMATIONS:
        root = content.tree(name)
        if root is None:
            continue
        ends = [keys[-1] for param, keys in channels(root) if param == 'Transparency' and keys]
        if not ends or float(ends[0].get('Value', '0')) != 1 or any(ends[0].get(s) not in (None, '0')
                                                                     for s in ('Linear', 'Quadratic', 'Cubic')):
            content.fault(name, 'does not end invisible (Transparency 1 held)')


def main(argv):
    replaced, removed, arguments = {}, [], []
    iterator = iter(argv[1:])
    for argument in iterator:
        if argument == '--replace':
            name, file = next(iterator).split('=', 1)
            replaced[name] = Path(file).read_bytes()
        elif argument == '--remove':
            removed.append(next(iterator))
        else:
            arguments.append(argument)
    if len(arguments) < 3:
        sys.exit(__doc__)
    pak, code_names, *sources = arguments
    content = Content(pak, replaced, removed)
    check_references(content, code_names)
    check_atlas_frames(content)
    check_strings(content, sources)
    check_achievements(content, sources)
    check_store(content)
    check_leaderboards(content)
    check_credits(content, phrases(content) if STRINGS in content.trees else {})
    check_creature_animations(content)
    for fault in content.faults:
        print(fault)
    return 1 if content.faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
