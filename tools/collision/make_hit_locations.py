#!/usr/bin/env python3
"""Writes the sample disc's hit-location files, data/collision/HitLocation/HitLocation_<actor>.tdb, and
their dictionary hitlocation.tmd, from the figures' joints (data/Anim/*.figure).

    tools/collision/make_hit_locations.py [DATA_DIR]

Each file holds one object per volume: the main volume ("Standard", on the actor), the container
("SubEntityContainer", round the whole figure) and one body part per joint it covers. The robots and the
soldiers share the grunt's joints; the sidekicks have a body, a head, two legs and a gun (their material rule
gives only the main volume a material: the rest stay out of the collision system); the drop ship has its hull
and its two engine pods."""
import os
import sys

DICTIONARY = """3523
// The hit-location files' schema (written by tools/collision/make_hit_locations.py): one object per volume of an
// actor. "Name" is the volume's kind or body part, "AttachNodeName" the figure's node it follows ("Actor": the
// actor itself; "NoAutoUpdate": never moves).
~IncludedFiles
{
}
~Dictionary
{
\t~HitLocation
\t{
\t\tString "False" "Name" "Invalid" ""
\t\tPoint "False" "Centre" 0 0 0 ""
\t\tPoint "False" "Radii" 0 0 0 ""
\t\tQuaternion "False" "Orientation" 1 0 0 0 ""
\t\tString "False" "ModelType" "Invalid" ""
\t\tString "False" "MaterialType" "" ""
\t\tString "False" "AttachNodeName" "" ""
\t}
}
"""

LABELS = ["Name", "Centre", "Radii", "ModelType", "AttachNodeName"]


def volume(name, model, node, centre, radii):
    return (name, model, node, centre, radii)


def biped(main):
    """The 1.8-high two-legged figure (hips at 1.0, spine 0.3 above, head 0.4 above the spine), round its main
    volume `main`."""
    return [
        main,
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 0.95), (1.25, 0, 0)),
        volume("Head", "Sphere", "Head", (0, 0, 0.12), (0.16, 0, 0)),
        volume("UpperBody", "Capsule", "Spine", (0, 0, 0.15), (0.2, 0, 0.12)),
        volume("LowerBody", "Sphere", "Hips", (0, 0, 0), (0.2, 0, 0)),
        volume("LeftUpperArm", "Capsule", "LeftUpperArm", (0, 0, -0.15), (0.07, 0, 0.1)),
        volume("LeftForeArm", "Capsule", "LeftForearm", (0, 0, -0.15), (0.06, 0, 0.1)),
        volume("RightUpperArm", "Capsule", "RightUpperArm", (0, 0, -0.15), (0.07, 0, 0.1)),
        volume("RightForeArm", "Capsule", "RightForearm", (0, 0, -0.15), (0.06, 0, 0.1)),
        volume("LeftThigh", "Capsule", "LeftThigh", (0, 0, -0.2), (0.09, 0, 0.12)),
        volume("LeftShin", "Capsule", "LeftShin", (0, 0, -0.2), (0.07, 0, 0.13)),
        volume("LeftFoot", "Box", "LeftFoot", (0.04, 0, -0.03), (0.1, 0.05, 0.04)),
        volume("RightThigh", "Capsule", "RightThigh", (0, 0, -0.2), (0.09, 0, 0.12)),
        volume("RightShin", "Capsule", "RightShin", (0, 0, -0.2), (0.07, 0, 0.13)),
        volume("RightFoot", "Box", "RightFoot", (0.04, 0, -0.03), (0.1, 0.05, 0.04)),
    ]


def robot_ball():
    """The robots' main ball meets the world round the chest, clear of steps and of the pool's 1.0-deep edge,
    which the robot's ground probe takes."""
    return volume("Standard", "Sphere", "Actor", (0, 0, 1.4), (0.35, 0, 0))


def soldier(main_radius):
    """The soldiers' main ball round the body, of the soldier's own material (which tests nothing itself): what a
    car or a jet bike rams."""
    return biped(volume("Standard", "Sphere", "Actor", (0, 0, 1.0), (main_radius, 0, 0)))


def guerrilla():
    """The guerrilla's lean figure (hips at 0.9, spine 0.3 above, head 0.38 above the spine), its hands and feet
    small balls (the hands those of its grenades)."""
    return [
        volume("Standard", "Sphere", "Actor", (0, 0, 0.9), (0.45, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 0.9), (1.2, 0, 0)),
        volume("Head", "Sphere", "Head_geo", (0, 0, 0), (0.15, 0, 0)),
        volume("UpperBody", "Capsule", "Spine", (0, 0, 0.15), (0.18, 0, 0.12)),
        volume("LowerBody", "Sphere", "Hips", (0, 0, 0), (0.18, 0, 0)),
        volume("LeftUpperArm", "Capsule", "LeftUpperArm", (0, 0, -0.17), (0.06, 0, 0.11)),
        volume("LeftForeArm", "Capsule", "LeftForearm", (0, 0, -0.17), (0.05, 0, 0.11)),
        volume("Weapon_LeftHand", "Sphere", "LHand_geo", (0, 0, 0), (0.08, 0, 0)),
        volume("RightUpperArm", "Capsule", "RightUpperArm", (0, 0, -0.17), (0.06, 0, 0.11)),
        volume("RightForeArm", "Capsule", "RightForearm", (0, 0, -0.17), (0.05, 0, 0.11)),
        volume("Weapon_RightHand", "Sphere", "RHand_geo", (0, 0, 0), (0.08, 0, 0)),
        volume("LeftThigh", "Capsule", "LeftThigh", (0, 0, -0.19), (0.08, 0, 0.12)),
        volume("LeftShin", "Capsule", "LeftShin", (0, 0, -0.19), (0.07, 0, 0.12)),
        volume("LeftFoot", "Sphere", "LFoot_geo", (0, 0, 0), (0.08, 0, 0)),
        volume("RightThigh", "Capsule", "RightThigh", (0, 0, -0.19), (0.08, 0, 0.12)),
        volume("RightShin", "Capsule", "RightShin", (0, 0, -0.19), (0.07, 0, 0.12)),
        volume("RightFoot", "Sphere", "RFoot_geo", (0, 0, 0), (0.08, 0, 0)),
    ]


def medium_grunt():
    """The grunt's volumes and the riot shield, the plate on the left forearm."""
    return soldier(0.5) + [volume("Shield", "Box", "Shield", (0, 0, 0), (0.05, 0.2, 0.2))]


def sarge():
    """The sergeant: the soldiers' volumes half as large again (hips at 1.5), his head on "Head_geo", and his
    main ball round the larger body."""
    def scaled(v):
        name, model, node, centre, radii = v
        return volume(name, model, "Head_geo" if node == "Head" else node, tuple(1.5 * c for c in centre),
                      tuple(1.5 * r for r in radii))
    return [scaled(v) for v in soldier(0.5)]


def heavy_grunt():
    """The heavy soldier (hips at 1.6, chest 0.45 above, head 0.6 above the chest): the grunt's parts half as big
    again, on its own joints, and its launcher pods on the shoulders."""
    return [
        volume("Standard", "Sphere", "Actor", (0, 0, 1.7), (0.8, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 1.5), (2.0, 0, 0)),
        volume("Head", "Sphere", "Head_geo", (0, 0, 0), (0.2, 0, 0)),
        volume("UpperBody", "Capsule", "Spine", (0, 0, 0.1), (0.4, 0, 0.2)),
        volume("LowerBody", "Sphere", "Hips", (0, 0, 0), (0.32, 0, 0)),
        volume("LeftUpperArm", "Capsule", "LeftUpperArm", (0, 0, -0.2), (0.14, 0, 0.15)),
        volume("LeftForeArm", "Capsule", "LeftForearm", (0, 0, -0.2), (0.13, 0, 0.15)),
        volume("RightUpperArm", "Capsule", "RightUpperArm", (0, 0, -0.2), (0.14, 0, 0.15)),
        volume("RightForeArm", "Capsule", "RightForearm", (0, 0, -0.2), (0.13, 0, 0.15)),
        volume("LeftThigh", "Capsule", "LeftThigh", (0, 0, -0.3), (0.18, 0, 0.2)),
        volume("LeftShin", "Capsule", "LeftShin", (0, 0, -0.3), (0.18, 0, 0.2)),
        volume("LeftFoot", "Box", "LeftFoot", (0.05, 0, -0.05), (0.22, 0.12, 0.08)),
        volume("RightThigh", "Capsule", "RightThigh", (0, 0, -0.3), (0.18, 0, 0.2)),
        volume("RightShin", "Capsule", "RightShin", (0, 0, -0.3), (0.18, 0, 0.2)),
        volume("RightFoot", "Box", "RightFoot", (0.05, 0, -0.05), (0.22, 0.12, 0.08)),
        volume("LeftLauncher", "Sphere", "LLauncher", (0, 0, 0), (0.18, 0, 0)),
        volume("RightLauncher", "Sphere", "RLauncher", (0, 0, 0), (0.18, 0, 0)),
    ]


def jet_sniper():
    """The jet sniper (hips at 1.0, chest 0.3 above, head 0.4 above the chest): the grunt's lean body on its own
    joints, and the rifle along its right forearm."""
    return [
        volume("Standard", "Sphere", "Actor", (0, 0, 1.0), (0.45, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 0.95), (1.3, 0, 0)),
        volume("Head", "Sphere", "Head_Geo", (0, 0, 0), (0.13, 0, 0)),
        volume("UpperBody", "Capsule", "Spine", (0, 0, 0.1), (0.2, 0, 0.12)),
        volume("LowerBody", "Sphere", "Hips", (0, 0, 0), (0.18, 0, 0)),
        volume("LeftUpperArm", "Capsule", "LeftUpperArm", (0, 0, -0.14), (0.06, 0, 0.09)),
        volume("LeftForeArm", "Capsule", "LeftForearm", (0, 0, -0.14), (0.055, 0, 0.09)),
        volume("RightUpperArm", "Capsule", "RightUpperArm", (0, 0, -0.14), (0.06, 0, 0.09)),
        volume("RightForeArm", "Capsule", "RightForearm", (0, 0, -0.14), (0.055, 0, 0.09)),
        volume("Weapon_RightHand", "Box", "RGunBarrel_Geo", (0.15, 0, 0), (0.3, 0.04, 0.04)),
        volume("LeftThigh", "Capsule", "LeftThigh", (0, 0, -0.2), (0.075, 0, 0.12)),
        volume("LeftShin", "Capsule", "LeftShin", (0, 0, -0.2), (0.07, 0, 0.12)),
        volume("LeftFoot", "Sphere", "LFoot_Geo", (0, 0, 0), (0.08, 0, 0)),
        volume("RightThigh", "Capsule", "RightThigh", (0, 0, -0.2), (0.075, 0, 0.12)),
        volume("RightShin", "Capsule", "RightShin", (0, 0, -0.2), (0.07, 0, 0.12)),
        volume("RightFoot", "Sphere", "RFoot_Geo", (0, 0, 0), (0.08, 0, 0)),
    ]


def shield_arm():
    """The shield-arm soldier (hips at 1.0 under the ball's pivot, chest 0.32 above, head 0.44 above the chest): the
    grunt's parts a little broader, its feet small balls, and an arm shield on each forearm, the plates that turn
    shots aside while it stands (the reflecting sphere of its ball form is its own)."""
    return [
        volume("Standard", "Sphere", "Actor", (0, 0, 1.0), (0.5, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 1.0), (1.3, 0, 0)),
        volume("Head", "Sphere", "Head_geo", (0, 0, 0), (0.16, 0, 0)),
        volume("UpperBody", "Capsule", "Spine", (0, 0, 0.12), (0.26, 0, 0.14)),
        volume("LowerBody", "Sphere", "Hips", (0, 0, 0), (0.22, 0, 0)),
        volume("LeftUpperArm", "Capsule", "LeftUpperArm", (0, 0, -0.15), (0.08, 0, 0.1)),
        volume("LeftForeArm", "Capsule", "LeftForearm", (0, 0, -0.15), (0.08, 0, 0.1)),
        volume("Shield", "Box", "LeftShield", (0, 0, 0), (0.24, 0.04, 0.24)),
        volume("RightUpperArm", "Capsule", "RightUpperArm", (0, 0, -0.15), (0.08, 0, 0.1)),
        volume("RightForeArm", "Capsule", "RightForearm", (0, 0, -0.15), (0.08, 0, 0.1)),
        volume("Shield", "Box", "RightShield", (0, 0, 0), (0.24, 0.04, 0.24)),
        volume("LeftThigh", "Capsule", "LeftThigh", (0, 0, -0.2), (0.1, 0, 0.13)),
        volume("LeftShin", "Capsule", "LeftShin", (0, 0, -0.2), (0.1, 0, 0.14)),
        volume("LeftFoot", "Sphere", "LFoot_geo", (0, 0, 0), (0.1, 0, 0)),
        volume("RightThigh", "Capsule", "RightThigh", (0, 0, -0.2), (0.1, 0, 0.13)),
        volume("RightShin", "Capsule", "RightShin", (0, 0, -0.2), (0.1, 0, 0.14)),
        volume("RightFoot", "Sphere", "RFoot_geo", (0, 0, 0), (0.1, 0, 0)),
    ]


def sidekick(main_radius):
    """The small robot on two legs (body 0.75 up, head 0.4 above it). Its main ball sits on the body."""
    return [
        volume("Standard", "Sphere", "Actor", (0, 0, 0.8), (main_radius, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 0.6), (0.8, 0, 0)),
        volume("Head", "Sphere", "Head", (0, 0, 0), (0.16, 0, 0)),
        volume("UpperBody", "Sphere", "Body", (0, 0, 0), (0.25, 0, 0)),
        volume("LeftLeg", "Capsule", "LLeg", (0, 0, -0.1), (0.1, 0, 0.15)),
        volume("RightLeg", "Capsule", "RLeg", (0, 0, -0.1), (0.1, 0, 0.15)),
        volume("Weapon_RightHand", "Box", "Gun", (0.1, 0, 0), (0.2, 0.06, 0.06)),
    ]


def spider_tank():
    """The walking tank (its body 7.3 up on four legs): the main ball round the hull, the container round the
    whole tank, the hull, the turret and each leg's thigh and foot, the feet's balls halfway down their 6.56."""
    volumes = [
        volume("Standard", "Sphere", "Actor", (0, 0, 7.5), (2.6, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Actor", (0, 0, 4.5), (8.5, 0, 0)),
        volume("LowerBody", "Sphere", "Fulcrum", (0, 0, 0.2), (2.4, 0, 0)),
        volume("UpperBody", "Sphere", "Turret_Null", (0.3, 0, 0.5), (1.4, 0, 0)),
    ]
    for leg in ("LThigh_F", "RThigh_F", "LThigh_B", "RThigh_B"):
        volumes.append(volume(leg, "Sphere", leg, (1.4, 0, 0), (0.8, 0, 0)))
    for leg in ("LFoot_F", "RFoot_F", "LFoot_B", "RFoot_B"):
        volumes.append(volume(leg, "Sphere", leg, (3.3, 0, 0), (1.2, 0, 0)))
    return volumes


def drop_ship():
    """The carrier, 67 long (nose at +31, tail at -36 along its body node "Dropship"), its floor 5 under the body:
    the main ball round the cargo bay, down to the belly, which is what meets the world once the ship has lost
    power; the container round the whole ship; the fuselage as a box along the hull and the two engine pods
    beside its rear half as wings."""
    return [
        volume("Standard", "Sphere", "Dropship", (-2, 0, 0), (7, 0, 0)),
        volume("SubEntityContainer", "Sphere", "Dropship", (-3, 0, 1), (38, 0, 0)),
        volume("Fuselage", "Box", "Cargo_Hull", (-2.5, 0, 0.5), (33.5, 6, 5.5)),
        volume("LeftWing", "Box", "Pod_Left", (-5, 0, 1), (11.5, 3, 4)),
        volume("RightWing", "Box", "Pod_Right", (-5, 0, 1), (11.5, 3, 4)),
    ]


ACTORS = {
    "Valcor": biped(robot_ball()),
    "Brisko": biped(robot_ball()),
    "Medrix": biped(robot_ball()),
    "Zapkin": sidekick(0.35),
    "Tinderlet": sidekick(0.38),
    "Gantrix": sidekick(0.42),
    "LightGrunt": soldier(0.45),
    "MediumGrunt": medium_grunt(),
    "Sarge": sarge(),
    "HeavyGrunt": heavy_grunt(),
    "JetSniper": jet_sniper(),
    "Guerrilla": guerrilla(),
    "ShieldArm": shield_arm(),
    "SpiderTank": spider_tank(),
    "Dropship": drop_ship(),
}


def number(v):
    return ("%.6f" % v).rstrip("0").rstrip(".") if v != int(v) else str(int(v))


def database(actor, volumes):
    lines = [
        "3507",
        "// The hit locations of \"%s\" (written by tools/collision/make_hit_locations.py)." % actor,
        "~IncludedFiles",
        "{",
        "\t\"hitlocation.tmd\"",
        "}",
        "~FileDictionary",
        "{",
        "\t~HitLocation",
        "\t{",
    ]
    lines += ["\t\t\"%s\"" % label for label in LABELS]
    lines += ["\t}", "}", "~Instances", "{"]
    for i, (name, model, node, centre, radii) in enumerate(volumes, start=1):
        lines += ["\t~HitLocation", "\t{", "\t\tObjectId:       %d" % i]
        lines.append("\t\tNotDefault \"%s\"" % name)
        lines.append("\t\tNotDefault " + " ".join(number(c) for c in centre))
        lines.append("\t\tNotDefault " + " ".join(number(r) for r in radii))
        lines.append("\t\tNotDefault \"%s\"" % model)
        lines.append("\t\tNotDefault \"%s\"" % node)
        lines += ["\t}"]
    lines += ["}", ""]
    return "\n".join(lines)


def main():
    repository = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repository, "data")
    out = os.path.join(data_dir, "collision", "HitLocation")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "hitlocation.tmd"), "w") as f:
        f.write(DICTIONARY)
    for actor, volumes in ACTORS.items():
        with open(os.path.join(out, "HitLocation_%s.tdb" % actor), "w") as f:
            f.write(database(actor, volumes))


if __name__ == "__main__":
    main()
