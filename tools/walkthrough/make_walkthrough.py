#!/usr/bin/env python3
"""Writes the whole-adventure scenario scripts (Japanese and English) from one list of steps, so the
two languages play exactly the same taps. Run from the repository root; the scripts go to
tests/scenarios/walkthrough.txt and walkthrough_en.txt."""

JA, EN = "ja", "en"


def lock(panels, name="Panel"):
    """Taps each panel as often as listed (chain taps allowed: four frames between taps)."""
    out = []
    for n, count in enumerate(panels, start=1):
        out += [f"tap {name}{n}", "frames 4"] * count
    return out


def pick(text_ja, text_en):
    return {JA: f"expect text {text_ja}", EN: f"expect text {text_en}"}


def arrow(name):
    return ["wait 0.2", f"tap {name}Button", "settle"]


def view(spot):
    return [f"tap {spot}", "settle"]


close = ["tap ButtonBatsu", "settle"]


def checkpoint(room):
    """A point where no view is open and the room is known: the kill test ends the process here and
    resumes from the title's continue, walking from room 1 to this room."""
    return [f"# checkpoint: room {room}"]
dismiss = ["frames 3", "tap TextArea", "settle"]


def steps():
    s = []
    add = s.extend
    # The title, the five opening pages and the tutorial.
    add(["settle", "expect scene TitleScene", "wait 2.1", "tap HouseAdClose", "tap @OnClickStart", "settle",
         "expect scene MangaScene"])
    for _ in range(4):
        add(["frames 3", "tap ButtonNext", "wait 0.6"])
    add(["tap ButtonNext", "settle", "expect scene GameScene", "expect popup Popup_Tutorial1",
         "tap @OnClickTutorial", "frames 3", "tap @OnClickTutorial", "settle", "expect no popup",
         "expect room 1", "expect bag 0 0 0 0 0 0"])
    # Room 1: the bat card.
    add(view("PictureCard") + close + checkpoint(1))
    # Room 2: the book, the thumbtack, the small door, the doll and the mouse; the cat card.
    add(arrow("Right") + ["expect room 2", "tap Book", "settle"])
    add(view("PictureCollider") + ["tap Thumbtack"] + dismiss + close)
    add(["expect bag 1 0 0 0 0 0"])
    add(view("SmallDoorCollider") + ["bag 1", "tap DoorKnob1", "settle", "tap DoorKnob2", "settle",
                                     "tap DollOpen"] + dismiss + ["expect flag MouseMove"] + close)
    add(["expect bag 2 0 0 0 0 0"])
    add(view("Card") + close)
    add(view("Fruit") + ["tap Apple1", "settle"] + close + checkpoint(2))
    # Room 3: the rod, the hat card, the wall window (bat, hat, cat) and the rose leaf.
    add(arrow("Right") + ["expect room 3", "tap FishingRod"] + dismiss + ["expect bag 2 8 0 0 0 0"])
    add(view("Card") + close)
    add(view("WallDoorQuest1") + lock([1, 4, 3]) + ["expect flag WallDoorQuestClear"] + close)
    add(view("WallDoorQuest2") + ["tap Leaf"] + dismiss + close + ["expect bag 2 8 3 0 0 0"] + checkpoint(3))
    # Room 2: the rose leaf for the creature, the chain to the gnawed leaf.
    add(arrow("Left") + view("Fruit") + ["bag 3", "tap Apple3"])
    add([{JA: "expect text わ～いむしゃむしゃ", EN: "expect text Yay! Munch munch!"}, "tap TextArea", "tap TextArea",
         "expect flag GetItemLeaf2"] + dismiss + close + ["expect bag 2 8 4 0 0 0"])
    # Room 1: the red doll, the eyes, the witch lock 3 1 2 3; the gnawed leaf on the bird.
    add(arrow("Left") + view("AppleBoxCollider") + view("DollCollider") + ["bag 1", "tap RedCollider", "settle",
                                                                             "expect flag WitchDollShow"] + close)
    add(view("PictureBird") + view("BirdCollider") + ["bag 3", "tap BirdCollider", "settle",
                                                      "expect flag UseItemLeaf2"] + close)
    add(["expect bag 0 8 0 0 0 0"])
    add(view("DoorClose") + lock([2, 0, 1, 2], "Button") + ["expect flag WitchQuestClear"] + close + checkpoint(1))
    # Room 4: the palette 3 6 5 2 4, the painting and the plate; the wooden box 3 5 4 6 and the memo.
    add(view("DoorOpen") + ["expect room 4", "wait 2.5", "settle"])
    add(view("PictureBase") + view("PaletteCollider") + lock([2, 5, 4, 1, 3]) + ["expect flag PaletteQuestClear"]
        + close + ["wait 2.5", "settle"])
    add(view("PictureBase") + view("EaselCollider") + close)
    add(view("PictureBase") + ["tap Apple1"] + dismiss + close + ["expect bag 5 8 0 0 0 0"])
    add(view("WoodBoxQuest1") + lock([2, 4, 3, 5]) + ["expect flag WoodBoxQuestClear"] + close)
    add(view("WoodBoxQuest2") + close + checkpoint(4))
    # Room 1: the plate in the hollow, the cheese.
    add(arrow("Down") + ["expect room 1"] + view("AppleBoxCollider") + ["bag 1", "tap DoorApple1", "settle",
                                                                          "tap DoorApple2", "settle", "tap Cheese"]
        + dismiss + close + ["expect bag 6 8 0 0 0 0"])
    # Room 2: the cheese for the mouse, the hook; the hook and the rod become the fishing rod.
    add(arrow("Right") + view("SmallDoorCollider") + ["bag 1", "tap MouseBase", "settle", "tap MouseNeedle"]
        + dismiss + close + ["expect bag 7 8 0 0 0 0"])
    add(["bag 1", "bag 1", "expect popup Popup_GetItem", "bag 2", "tap Item", "expect flag SynthesisItemFishingRod"]
        + dismiss + ["expect bag 9 0 0 0 0 0"])
    # Room 1: the fishing rod in the floor hole, the key.
    add(arrow("Left") + view("FloorHole") + ["bag 1", "tap Key"] + dismiss + close + ["expect bag 10 0 0 0 0 0"])
    # Room 3: the key on the door, on to room 6.
    add(arrow("Right") + arrow("Right") + ["expect room 3", "bag 1", "tap DoorClose", "settle",
                                           "expect flag UseItemKey", "tap DoorOpen", "settle", "expect room 6",
                                           "expect flag FirstVisitRoom6"] + checkpoint(6))
    return s


def room6_and_after():
    s = []
    add = s.extend
    # Room 6: the pie (the clock code), the rabbit dolls (the cupboard code), the rug.
    add(view("Pie") + close)
    add(view("Shelf") + view("Base") + close)
    add(["tap Carpet1", "expect flag ChangeCarpet", "settle", "tap Carpet2"] + dismiss + ["expect bag 15 0 0 0 0 0"]
        + checkpoint(6))
    # On to room 5: the hint paper, the cupboard PURE and the hammer, the clock 03:00 and the screwdriver.
    add(arrow("Down") + arrow("Left") + arrow("Left") + view("DoorOpen") + ["wait 2.5", "settle"] + arrow("Right")
        + ["expect room 5"])
    add(["tap Cushion", "settle"] + view("HintPaper") + close)
    add(view("Flag2") + close)
    add(view("RabbitBox1") + lock([4, 7, 5, 1]) + ["tap ButtonOK", "settle", "expect flag RabbitBoxQuestClear"]
        + close)
    add(["tap RabbitBox2", "settle", "tap RabbitBox3"] + dismiss + ["expect bag 15 11 0 0 0 0"])
    add(view("ClockBase") + view("CloseDoor") + lock([0, 3, 0, 0]) + ["tap ButtonOK", "settle",
                                                                      "expect flag ClockQuestClear"] + close)
    add(view("ClockBase") + ["tap Driver"] + dismiss + close + ["expect bag 15 11 13 0 0 0"] + checkpoint(5))
    # Room 1: the screwdriver on the board, the rose perfume.
    add(arrow("Left") + arrow("Down") + view("AppleBoxCollider") + ["tap DoorApple2", "settle", "bag 3",
                                                                     "tap InDoor", "settle", "tap Perfume"]
        + dismiss + close + ["expect bag 15 11 14 0 0 0"])
    # Room 3: the hammer on the barrel's lid, the heart crystal ball.
    add(arrow("Right") + arrow("Right") + view("Barrel") + ["bag 2", "tap Door", "settle", "tap Ball"] + dismiss
        + close + ["expect bag 15 12 14 0 0 0"])
    # Room 4: the rug, then the perfume on the mushroom; the apple crystal ball.
    add(arrow("Left") + arrow("Left") + view("DoorOpen") + ["wait 2.5", "settle", "bag 1", "tap Mushroom1", "settle",
                                                            "expect flag UseItemCarpet", "bag 3", "tap Mushroom2",
                                                            "wait 3.5", "settle", "expect flag UseItemPerfume",
                                                            "tap Ball"] + dismiss + ["expect bag 16 12 0 0 0 0"] + checkpoint(4))
    # Room 6: both balls in the mirror, the colour code 2 4 3 4 (top blue, left yellow, bottom pink, right
    # yellow), the final sequence and the door.
    add(arrow("Down") + arrow("Right") + arrow("Right") + view("DoorOpen") + ["expect room 6"])
    add(view("MirrorFlameCollider") + ["bag 2", "tap HeartBallCollider", "expect sound mono_in", "settle",
                                       "expect no flag ChangeMirror", "bag 1", "tap AppleBallCollider",
                                       "expect flag ChangeMirror", "settle", "tap Mirror2",
                                       pick("助けてにゃ～", "Help me, meow~"), "settle"])
    add(lock([1, 3, 2, 3], "Button") + ["expect flag MirrorClear", "settle"] + close + checkpoint(6))
    add(["expect flag BossMove", "expect bag 0 0 0 0 0 0", "tap Door", "settle", "expect flag GameClear",
         "expect scene MangaScene", "frames 3", "tap ButtonNext", "wait 0.6", "tap ButtonNext", "settle",
         "expect scene ClearScene"])
    return s


def apple(n, last=False):
    """Takes the apple shown in the current view (or room): its popup, or the clear popup at the tenth."""
    if last:
        return ["tap Apple", f"expect apple {n}", "settle", "expect popup Clear"]
    return ["tap Apple", f"expect apple {n}", "expect popup Popup_GetItem", "tap ButtonBatsu", "expect no popup",
            "settle"]


def mini_game():
    s = []
    add = s.extend
    add(["settle", "set key MiniGameOK 1", "goto TitleScene", "settle", "tap @OnClickMiniGame", "settle",
         "expect scene GameScene", "expect popup Popup_MiniGame", "tap @Finish", "settle", "expect room 1"])
    add(view("PictureBird") + apple(1) + close)
    add(view("AppleBoxCollider") + ["tap DoorApple2", "settle"] + apple(2) + close)
    add(arrow("Right") + view("Fruit") + ["tap Fruit3", "wait 1", "settle"] + apple(3) + close)
    add(view("Flower") + apple(4) + close)
    add(arrow("Right") + ["tap Barrel", "wait 0.6", "settle"] + apple(5))
    add(view("DoorOpen") + ["expect room 6"] + view("MirrorFlameCollider") + apple(9) + close)
    # The shelf's apple is left for last.
    add(arrow("Down") + arrow("Left") + arrow("Left") + view("DoorOpen") + ["expect room 4"])
    add(view("PictureBase") + ["tap CanvasBase", "wait 1", "settle"] + apple(6) + close)
    add(arrow("Right") + ["expect room 5"] + apple(7))
    add(view("Flag1") + apple(8) + close)
    add(arrow("Left") + arrow("Down") + arrow("Right") + arrow("Right") + view("DoorOpen") + ["expect room 6"])
    add(view("Shelf") + apple(10, last=True))
    add(["tap ButtonClear", "settle", "expect scene MiniGameClearScene"])
    return s


def render(lang):
    lines = ["# The whole adventure through its real hotspots, from the title to the clear screen, with no",
             "# set-up command: every item found, combined and used, every lock and the mirror solved.",
             "# Written by tools/walkthrough/make_walkthrough.py: edit that, not this file."]
    for step in steps() + room6_and_after():
        lines.append(step[lang] if isinstance(step, dict) else step)
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    for lang, name in ((JA, "walkthrough.txt"), (EN, "walkthrough_en.txt")):
        with open(f"tests/scenarios/{name}", "w", encoding="utf-8") as f:
            f.write(render(lang))
    with open("tests/scenarios/walkthrough_minigame.txt", "w", encoding="utf-8") as f:
        f.write("# The apple hunt from its start to the tenth apple and the mini-game clear screen.\n"
                "# Written by tools/walkthrough/make_walkthrough.py: edit that, not this file.\n")
        f.write("\n".join(mini_game()) + "\n")
