"""The player's texts as quobble-tool reads them from the content: one word
for each thing, the loading scene's word from the strings, and the Zen lock's
one place for the price. Prints each fault and exits 1 when there is one.

usage: check_texts.py --tool QUOBBLE_TOOL [--app-path DIR]
"""
import argparse
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

# A word the texts never use, and the one they use in its place.
SECOND_WORDS = [(r"\bmonsters?\b", "creature"), (r"\blightnings?\b", "bomb")]


def read(tool, app_path, name):
    command = [tool] + (["--app-path", app_path] if app_path else []) + ["xml", name]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit(f"{name}: quobble-tool xml failed: {run.stdout}{run.stderr}")
    return ET.fromstring(run.stdout[run.stdout.index("<"):])


def player_texts(strings, achievements):
    """(where, text) of every phrase, achievement title and description."""
    for phrase in strings.iter("Phrase"):
        yield f"phrase {phrase.get('Name')}", phrase.get("Value", "")
    for achievement in achievements.iter("Achievement"):
        name = achievement.get("Name")
        yield f"achievement {name} title", achievement.find("Title").get("Value", "")
        yield f"achievement {name} description", achievement.findtext("Description", "")


def faults(tool, app_path):
    strings = read(tool, app_path, "data/strings.xml")
    achievements = read(tool, app_path, "data/achievements/achievements.xml")
    for where, text in player_texts(strings, achievements):
        for pattern, word in SECOND_WORDS:
            found = re.search(pattern, text, re.IGNORECASE)
            if found:
                yield f'{where}: "{found.group(0)}" where the texts say "{word}": {text}'
    phrases = {phrase.get("Name"): phrase.get("Value", "") for phrase in strings.iter("Phrase")}
    # The field's bottle is the only bottle: the HUD's mana button is "+".
    button = phrases.get("tutorial_mana_bottle", "")
    if "bottle" in button.lower() or "+" not in button:
        yield f'phrase tutorial_mana_bottle: the mana button is the "+" button: {button}'
    lock = phrases.get("menu_zen_locked", "")
    if lock.count("%s") != 1:
        yield f'phrase menu_zen_locked: one "%s" for the Zen price: {lock}'
    for text in read(tool, app_path, "data/loading/loading.scene").iter("Text"):
        if text.get("TextId") != "loading" or text.get("Text") is not None:
            yield f'data/loading/loading.scene: Text "{text.get("Name")}" shows the phrase "loading", not its own word'


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--app-path")
    args = parser.parse_args()
    found = list(faults(args.tool, args.app_path))
    for fault in found:
        print(fault)
    print(f"{len(found)} faults in the texts")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
