#!/usr/bin/env bash
# Builds the sample disc from the text sources in data/.
#   tools/build_disc.sh [DATA_DIR [DISC_DIR [SCENE_GENERATOR]]]
#       (defaults: data/ and build/disc/ of this checkout, build/bin/tl_scene_generator)
# The disc folder is what the game reads as its data root (platform flag --data-root); the game's files lie in
# its folder GMD/, the program's root directory on the disc and on the host alike:
#   GMD/gmd.zip the main archive: every file of data/, by its path below data/ (but data/sounde/), the
#               scene stream files generated from data/'s scene descriptions (NAME.scene -> NAME.gtxt and
#               NAME.gbin), the animation files made from its animated figure descriptions (figure_archives
#               below: animation/Walker.zip, animation/miscellaneous/birds/Bird.zip), the companions' props
#               (prop_archives: animation/morphons/game/gizmites/glidepack.zip and jetpack.zip) and the icebergs'
#               models (animation/miscellaneous/Iceberg/Icebergs_01.zip, iceberg_02.zip, iceberg_03.zip), the sample
#               textures Textures/NAME.qtf that the texture converter draws, each level's collision
#               world (Levels/NAME/Collision/), the binary forms NAME.gbin of the scene streams data/ keeps as
#               text (NAME.gtxt), and the engine sound's curves archive sound/curves.zip (made from
#               data/sound/curves.txt, every member stored), the binary symbol maps inputmap/ps2.bsm (from
#               data/inputmap/ps2.tsm), the camera options Camera/DefaultOptions.txt (from data/Camera/CameraOptions.txt),
#               the binary forms MetaGame.bmd and MetaGame.bdb of the meta game's
#               dictionary and database (and the weapon attributes', the creature data's, the pickups' configuration PickupManagerConfig.bmd, the UI dictionaries' and databases'), and each
#               level's animation data Levels/NAME/AnimConfig.gtxt and AnimConfig.gbin (from Levels/NAME/AnimConfig.txt), and each
#               level's graph and geometry (Levels/NAME/Geometry/, Levels/NAME/geometry/), its navigation map
#               Levels/NAME/pathfinder.gbin and .gtxt (from Levels/NAME/pathfinder.txt) and its cover points
#               Levels/NAME/coverpoints.gbin (from Levels/NAME/coverpoints.txt) where it has them,
#               and each level's camera regions Levels/NAME/CameraRegions.bin and .txt (from
#               Levels/NAME/cameraregions.txt),
#               the enemies' collision meshes (from their descriptions NAME.collision: the drop ship's
#               animation/DropShip_*_Collision.bin, the icebergs' animation/miscellaneous/Iceberg/*_Collision.bin),
#               and the dismemberment's node name lists Animation/Explosions/DISMEMBERNODES_NAME.bin and .txt (from
#               Animation/Explosions/dismembernodes_NAME.txt), the blasts' fragments animation/explosions/damage.zip
#               (from Anim/Damage.figure), each level's cut-scene scripts' serialised twins
#               Levels/NAME/Cinema/SCRIPT.cst (from Levels/NAME/Cinema/SCRIPT.cs, which stays beside them),
#               and the effects' binary forms effects/NAME.fxb (from effects/NAME.fxt), the levels' world-placed
#               effect files Levels/NAME/WPENodes/NODE.wpb (from NODE.wpt)
#               and the warp transition's VU1 program files Zepha.bin and Zepha.dat (written by tools/vu)
#   GMD/gmd2.zip the loading screens' archive, which they hold in borrowed memory while they run: the members of
#               gmd.zip that loading reads (loading_members below), by the same names
#   GMD/sounde.zip the sound archive: the tone libraries and streams that tools/sound makes from the
#               descriptions in data/sounde/, stored (the sound driver reads members in place)
#   GMD/IOP/    the replacement IOP image and the IOP modules: placeholders naming the host modules that
#               the platform runs in their place
#   game.iso    the whole folder (GMD/ and all it holds) as an ISO-9660 level-1 image: the game runs from it
#               (final media) unless started with --host-files
#   yard.iso    the same disc, its configuration's "levelDirectory" "Levels/Yard/": the game starts in the yard
#               (level_images below; put it in the drive with --disc-image)
#   village.iso the same disc, its "levelDirectory" "Levels/Village/" and "render24bit" on: the game starts in
#               the village and draws in 24-bit colour
#   GMD/FMV/    the movies, outside the archives: generate_movies' and those the levels' cinema playlists name
# Each step is a function; further archives, loose files, the IOP folder and the ISO-9660 image join as
# steps of their own.
set -euo pipefail

repository=$(cd "$(dirname "$0")/.." && pwd)
data_dir=$(cd "${1:-$repository/data}" && pwd)
disc_dir=${2:-$repository/build/disc}
# The program's root directory below the disc folder.
root_dir="$disc_dir/GMD"
scene_generator=${3:-$repository/build/bin/tl_scene_generator}
# Files made from data/'s sources; they join the main archive beside data/'s own files.
generated_dir="$disc_dir/.generated"

# Members kept stored: data that is compressed already or read in place, and members so small that inflating
# them costs more than it saves. Everything else is deflated.
stored_suffixes='\.(zip|bin|gbin|bdb|bmd|fxb|wpb|qtf)$'
stored_below_bytes=256

# Sources that are turned into other files rather than stored themselves, and parts that other sources take
# in (the room's effect pieces, the effects' UI models).
source_suffixes='\.(scene|figure|scenepart|fxt|wpt|collision)$|^sound/curves\.txt$|^Levels/[^/]*/AnimConfig\.txt$|^Camera/CameraOptions\.txt$|^Levels/[^/]*/cameraregions\.txt$|^Levels/[^/]*/inputrecord_[0-9]+\.txt$|^Animation/Explosions/dismembernodes_[^/]*\.txt$'

# require_tool WHAT PROGRAM: stops the build, naming WHAT, when PROGRAM is not an executable that was built.
require_tool() {
  if [ ! -x "$2" ]; then
    echo "disc: the $1 $2 is not built" >&2
    exit 1
  fi
}

# generate_from_descriptions SUFFIX GENERATOR: each description NAME.SUFFIX of data/ -> NAME.gtxt and
# NAME.gbin (the same scene in the text and the binary form) below the generated folder, by GENERATOR;
# sets `count`.
generate_from_descriptions() {
  local suffix=$1 generator=$2 name
  count=0
  while IFS= read -r name; do
    mkdir -p "$generated_dir/$(dirname "$name")"
    "$generator" "$data_dir/$name" "$generated_dir/${name%."$suffix"}"
    count=$((count + 1))
  done < <(cd "$data_dir" && find . -type f -name "*.$suffix" | sed 's|^\./||' | LC_ALL=C sort)
}

# generate_scenes: each scene description NAME.scene of data/, by the scene generator.
generate_scenes() {
  rm -rf "$generated_dir"
  mkdir -p "$generated_dir"
  generate_from_descriptions scene "$scene_generator"
  echo "disc: $count scene descriptions written as scene stream files"
}

# generate_scene_streams: each scene stream data/ keeps in its text form (NAME.gtxt) gets its binary form
# NAME.gbin below the generated folder, by tl_scene_binary (TL_SCENE_BINARY, or the build folder's own); the
# text form stays in the archive as it is.
generate_scene_streams() {
  local converter=${TL_SCENE_BINARY:-$repository/build/bin/tl_scene_binary}
  local name
  count=0
  require_tool "scene stream converter" "$converter"
  while IFS= read -r name; do
    mkdir -p "$generated_dir/$(dirname "$name")"
    "$converter" "$data_dir/$name" "$generated_dir/${name%.gtxt}.gbin"
    count=$((count + 1))
  done < <(cd "$data_dir" && find . -type f -name '*.gtxt' | sed 's|^\./||' | LC_ALL=C sort)
  echo "disc: $count text scene streams written in the binary form too"
}

# generate_textures: the texture converter (TEXTURE_CONVERTER, or the build folder's own) draws the sample
# images and converts them into Textures/*.qtf below the generated folder (its PNG sources stay out), and the
# game UI's textures into UserInterface/Textures/ (InGame/tabs, tabs2, tabs3; Background/grid, Grad, BuyMe1),
# the effects' textures into FXtxtr/, the reflection maps into reflections/, the sample level's detail texture
# into Levels/Sample/Textures/, the grass sprites into EcoTextures/ and the sun's textures from data/sky/sun.txt
# into sky/.
generate_textures() {
  local converter=${TEXTURE_CONVERTER:-$repository/build/bin/tl_make_textures}
  local made="$disc_dir/.textures"
  require_tool "texture converter" "$converter"
  rm -rf "$made"
  "$converter" "$made" "$data_dir/sky/sun.txt" > /dev/null
  mkdir -p "$generated_dir/Textures"
  cp "$made"/Textures/*.qtf "$generated_dir/Textures/"
  echo "disc: $(ls "$generated_dir/Textures" | wc -l) textures written as .qtf files"
  # The game UI's textures, by their own paths (UserInterface/Textures/...).
  cp -r "$made/UserInterface" "$generated_dir/"
  # The HUD's textures, in the folder the HUD reads them from (HUD/...).
  cp -r "$made/HUD" "$generated_dir/"
  echo "disc: $(find "$generated_dir/UserInterface" -name '*.qtf' | wc -l) UI textures written below UserInterface/"
  # The effects' textures (FXtxtr/...) and the reflection maps (reflections/...), by their own paths.
  cp -r "$made/FXtxtr" "$made/reflections" "$made/sky" "$generated_dir/"
  echo "disc: $(find "$generated_dir/FXtxtr" "$generated_dir/reflections" -name '*.qtf' | wc -l) effect textures written below FXtxtr/ and reflections/"
  # The sample level's own textures (its detail texture), in the level's folder.
  cp -r "$made/Levels" "$generated_dir/"
  # The forest's sprite texture, by its path (Data/TreeTexture).
  cp -r "$made/Data" "$generated_dir/"
  # The grass sprites (EcoTextures/...), which the grass rules name.
  cp -r "$made/EcoTextures" "$generated_dir/"
  rm -rf "$made"
}

# generate_room_textures: the front end's room "Scenes/RingWorld" is read from its folder, not from an archive of
# its own, so the textures its description names ("Textures/NAME") are looked for below "Scenes/": the
# converted textures it names are copied to Scenes/Textures/.
generate_room_textures() {
  local name count=0
  mkdir -p "$generated_dir/Scenes/Textures"
  while IFS= read -r name; do
    if [ ! -f "$generated_dir/Textures/$name.qtf" ]; then
      echo "disc: the room names the texture Textures/$name, which the texture converter does not make" >&2
      exit 1
    fi
    cp "$generated_dir/Textures/$name.qtf" "$generated_dir/Scenes/Textures/"
    count=$((count + 1))
  done < <(grep -ho 'texture Textures/[^ ]*' "$data_dir/Scenes/RingWorld.scene" "$data_dir/Scenes/RingWorldEffects.scenepart" |
           sed 's|^texture Textures/||' | LC_ALL=C sort -u)
  echo "disc: the room's $count textures copied below Scenes/Textures/"
}

# level_names: each level data/ holds, its folder Levels/NAME beside its scene description Scenes/NAME.scene, in a
# fixed (sorted) order; sets `levels`. The level steps below run for each.
level_names() {
  local folder name
  levels=()
  while IFS= read -r folder; do
    name=$(basename "$folder")
    if [ -f "$data_dir/Scenes/$name.scene" ]; then levels+=("$name"); fi
  done < <(find "$data_dir/Levels" -mindepth 1 -maxdepth 1 -type d | LC_ALL=C sort)
}

# generate_collision_world: each level's static collision world, made from its scene's description by
# tl_collision_world (TL_COLLISION_WORLD, or the build folder's own) into the level's folder:
# Levels/NAME/Collision/CollisionScene.CollisionScene (binary, what the game reads) and its text form beside it.
generate_collision_world() {
  local generator=${TL_COLLISION_WORLD:-$repository/build/bin/tl_collision_world}
  local level folder
  require_tool "collision world generator" "$generator"
  for level in "${levels[@]}"; do
    folder="$generated_dir/Levels/$level/Collision"
    mkdir -p "$folder"
    "$generator" "$data_dir/Scenes/$level.scene" "$folder"
    echo "disc: the collision world of Levels/$level written to Levels/$level/Collision/"
  done
}

# generate_level_geometry: each level's graph and geometry stored apart, from its generated scene
# (Scenes/NAME.gbin and the prototypes its instances name), by tl_level_geometry (TL_LEVEL_GEOMETRY, or the
# build folder's own): Levels/NAME/Geometry/geometry.graph.zip (the graph "geometry.graph.gbin", with the shadow
# map from Levels/NAME/shadowmap.txt and the occlusion map from Levels/NAME/occlusion.txt where the level has
# them, and the prototypes) and Levels/NAME/geometry/geometry.mesh.gbin (the geometry sets of its meshes).
generate_level_geometry() {
  local generator=${TL_LEVEL_GEOMETRY:-$repository/build/bin/tl_level_geometry}
  local level options prototypes
  require_tool "level geometry tool" "$generator"
  for level in "${levels[@]}"; do
    options=()
    if [ -f "$data_dir/Levels/$level/shadowmap.txt" ]; then
      options+=(--shadow-map "$data_dir/Levels/$level/shadowmap.txt" "$data_dir/Scenes/$level.scene")
    fi
    if [ -f "$data_dir/Levels/$level/occlusion.txt" ]; then
      options+=(--occlusion "$data_dir/Levels/$level/occlusion.txt")
    fi
    # The prototypes of the description's instances: an "Instance" line's ninth field.
    mapfile -t prototypes < <(awk '$1 == "Instance" && NF >= 9 { print $9 }' "$data_dir/Scenes/$level.scene" |
                              LC_ALL=C sort -u)
    "$generator" "$generated_dir" "Scenes/$level" "$generated_dir/Levels/$level" "${options[@]}" "${prototypes[@]}"
    echo "disc: the graph and geometry of Levels/$level written to Levels/$level/"
  done
}

# generate_pathfinder: the navigation map of each level with a Levels/NAME/pathfinder.txt, made from its scene
# and that description by tl_make_pathfinder (TL_MAKE_PATHFINDER, or the build folder's own):
# Levels/NAME/pathfinder.gbin and pathfinder.gtxt.
generate_pathfinder() {
  local generator=${TL_MAKE_PATHFINDER:-$repository/build/bin/tl_make_pathfinder}
  local level
  for level in "${levels[@]}"; do
    [ -f "$data_dir/Levels/$level/pathfinder.txt" ] || continue
    require_tool "navigation map tool" "$generator"
    mkdir -p "$generated_dir/Levels/$level"
    "$generator" "$data_dir/Scenes/$level.scene" "$data_dir/Levels/$level/pathfinder.txt" \
      "$generated_dir/Levels/$level" >/dev/null
    echo "disc: the navigation map of Levels/$level written"
  done
}

# generate_coverpoints: the cover points of each level with a Levels/NAME/coverpoints.txt, by
# tl_make_coverpoints (TL_MAKE_COVERPOINTS, or the build folder's own): Levels/NAME/coverpoints.gbin.
generate_coverpoints() {
  local generator=${TL_MAKE_COVERPOINTS:-$repository/build/bin/tl_make_coverpoints}
  local level
  for level in "${levels[@]}"; do
    [ -f "$data_dir/Levels/$level/coverpoints.txt" ] || continue
    require_tool "cover-point tool" "$generator"
    mkdir -p "$generated_dir/Levels/$level"
    "$generator" "$data_dir/Levels/$level/coverpoints.txt" "$generated_dir/Levels/$level" >/dev/null
    echo "disc: the cover points of Levels/$level written"
  done
}

# generate_eco: the village's forest, by tl_make_eco (TL_MAKE_ECO, or the build folder's own), into
# Levels/Village/EcoSystem/: "EcoCollection.gbin" and the types' palette "EcoPalette.pal"; the trees' mesh and
# collision scenes (data/Levels/Village/EcoSystem/Trees/*.scene, written by generate_scenes) each stored in an
# archive of their own name, "Trees/Fir.zip" and "Trees/collisionScene.zip", the loose streams leaving the main
# archive.
generate_eco() {
  local generator=${TL_MAKE_ECO:-$repository/build/bin/tl_make_eco}
  local folder="$generated_dir/Levels/Village/EcoSystem" base
  [ -d "$data_dir/Levels/Village/EcoSystem" ] || return 0
  require_tool "forest tool" "$generator"
  mkdir -p "$folder"
  "$generator" "$folder" >/dev/null
  for base in Fir collisionScene; do
    if [ ! -f "$folder/Trees/$base.gbin" ]; then
      echo "disc: the tree scene Levels/Village/EcoSystem/Trees/$base was not written" >&2
      exit 1
    fi
    rm -f "$folder/Trees/$base.zip"
    (cd "$folder/Trees" && zip -q -X -D -0 "$base.zip" "$base.gbin")
    rm -f "$folder/Trees/$base.gbin" "$folder/Trees/$base.gtxt"
  done
  echo "disc: the village's forest written below Levels/Village/EcoSystem"
}

# generate_curves: data/sound/curves.txt -> the curves files it describes, stored in sound/curves.zip below
# the generated folder. The generator is tl_make_curves (TL_MAKE_CURVES, or the build folder's own).
generate_curves() {
  local generator=${TL_MAKE_CURVES:-$repository/build/bin/tl_make_curves}
  local made="$disc_dir/.curves"
  if [ ! -f "$data_dir/sound/curves.txt" ]; then return; fi
  require_tool "curve generator" "$generator"
  rm -rf "$made"
  "$generator" "$data_dir/sound/curves.txt" "$made" > /dev/null
  mkdir -p "$generated_dir/sound"
  (cd "$made" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -D -0 "$generated_dir/sound/curves.zip" -@)
  echo "disc: sound/curves.zip holds $(cd "$made" && find . -type f | wc -l) curves"
  rm -rf "$made"
}

# The animated figures of data/ and the animation file each goes into, below the generated folder: the game
# loads animation files from "animation/" (the level's "AnimConfig" names the walker, the grunt, the medium soldier and the spider tank, the player's
# robot comes from "morphons/game/" with its rules "MorphonIK.zip", the fauna's flocks their creature below
# "miscellaneous/birds/"; the front end's heroes come from "UserInterface/Models/", the companions its console shows
# from "Scenes/UIModels/", the pickups' panel and Gizmite disks from "animation/Miscellaneous/Gizmites/"). Each archive holds the figure's binary scene stream, NAME.gbin.
figure_archives=(
  "Anim/Walker.figure animation/Walker.zip"
  "Anim/Valcor.figure animation/morphons/game/Valcor.zip"
  "Anim/Brisko.figure animation/morphons/game/Brisko.zip"
  "Anim/Medrix.figure animation/morphons/game/Medrix.zip"
  "Anim/MorphonIK.figure animation/MorphonIK.zip"
  "Anim/Tinderlet.figure animation/morphons/game/Tinderlet.zip"
  "Anim/Zapkin.figure animation/morphons/game/Zapkin.zip"
  "Anim/Gantrix.figure animation/morphons/game/Gantrix.zip"
  "Anim/Grunt.figure animation/Grunt.zip"
  "Anim/MediumGrunt.figure animation/MediumGrunt.zip"
  "Anim/HeavyGrunt.figure animation/HeavyGrunt.zip"
  "Anim/LightGrunt.figure animation/LightGrunt.zip"
  "Anim/ShieldArm.figure animation/ShieldArm.zip"
  "Anim/JetSniper.figure animation/JetSniper.zip"
  "Anim/Guerrilla.figure animation/Guerrilla.zip"
  "Anim/Sarge.figure animation/Sarge.zip"
  "Anim/SpiderTank.figure animation/SpiderTank.zip"
  "Anim/Dropship.figure animation/Dropship.zip"
  "Anim/Turret.figure animation/Turret.zip"
  "Anim/ArtilleryGuy.figure animation/ArtilleryGuy.zip"
  "Anim/SentryDrone.figure animation/SentryDrone.zip"
  "Anim/JetBike.figure animation/JetBike.zip"
  "Anim/Bird.figure animation/miscellaneous/birds/Bird.zip"
  "Anim/Damage.figure animation/explosions/damage.zip"
  "Anim/Char_Valcor.figure UserInterface/Models/Char_Valcor.zip"
  "Anim/Char_Brisko.figure UserInterface/Models/Char_Brisko.zip"
  "Anim/Char_Medrix.figure UserInterface/Models/Char_Medrix.zip"
  "Anim/UIModels/Armor.figure Scenes/UIModels/Armor.zip"
  "Anim/UIModels/Beam.figure Scenes/UIModels/Beam.zip"
  "Anim/UIModels/Blaster.figure Scenes/UIModels/Blaster.zip"
  "Anim/UIModels/Exotic.figure Scenes/UIModels/Exotic.zip"
  "Anim/UIModels/Lobbed.figure Scenes/UIModels/Lobbed.zip"
  "Anim/UIModels/Melee.figure Scenes/UIModels/Melee.zip"
  "Anim/UIModels/Missile.figure Scenes/UIModels/Missile.zip"
  "Anim/UIModels/Movement.figure Scenes/UIModels/Movement.zip"
  "Anim/UIModels/Repair.figure Scenes/UIModels/Repair.zip"
  "Anim/UIModels/Shield.figure Scenes/UIModels/Shield.zip"
  "Anim/UIModels/Stealth.figure Scenes/UIModels/Stealth.zip"
  "Anim/UIModels/Vision.figure Scenes/UIModels/Vision.zip"
  "Anim/Gizmites/Panel.figure animation/Miscellaneous/Gizmites/Panel.zip"
  "Anim/Gizmites/armor.figure animation/Miscellaneous/Gizmites/armor.zip"
  "Anim/Gizmites/beam.figure animation/Miscellaneous/Gizmites/beam.zip"
  "Anim/Gizmites/blaster.figure animation/Miscellaneous/Gizmites/blaster.zip"
  "Anim/Gizmites/exotic.figure animation/Miscellaneous/Gizmites/exotic.zip"
  "Anim/Gizmites/lobbed.figure animation/Miscellaneous/Gizmites/lobbed.zip"
  "Anim/Gizmites/melee.figure animation/Miscellaneous/Gizmites/melee.zip"
  "Anim/Gizmites/missile.figure animation/Miscellaneous/Gizmites/missile.zip"
  "Anim/Gizmites/movement.figure animation/Miscellaneous/Gizmites/movement.zip"
  "Anim/Gizmites/repair.figure animation/Miscellaneous/Gizmites/repair.zip"
  "Anim/Gizmites/shield.figure animation/Miscellaneous/Gizmites/shield.zip"
  "Anim/Gizmites/stealth.figure animation/Miscellaneous/Gizmites/stealth.zip"
  "Anim/Gizmites/vision.figure animation/Miscellaneous/Gizmites/vision.zip"
)

# generate_figures: each figure of figure_archives, by tl_walker_generator (TL_WALKER_GENERATOR, or the build
# folder's own), stored in its animation file. A figure named there that data/ does not hold stops the build.
# The generator writes the footstep sound beside each figure's scene streams.
generate_figures() {
  local generator=${TL_WALKER_GENERATOR:-$repository/build/bin/tl_walker_generator}
  local made="$disc_dir/.figures"
  local entry figure archive base
  require_tool "figure generator" "$generator"
  rm -rf "$made"
  count=0
  for entry in "${figure_archives[@]}"; do
    figure=${entry%% *}
    archive=${entry#* }
    if [ ! -f "$data_dir/$figure" ]; then
      echo "disc: the figure $figure of $archive is not in data/" >&2
      exit 1
    fi
    base=$(basename "$figure" .figure)
    mkdir -p "$made/$base" "$generated_dir/$(dirname "$archive")"
    "$generator" "$data_dir/$figure" "$made/$base/$base"
    rm -f "$generated_dir/$archive"
    (cd "$made/$base" && zip -q -X -D -0 "$generated_dir/$archive" "$base.gbin")
    # The footstep sound the walker's rules name ("Anim/Step.wav") stays in the main archive.
    if [ -f "$made/$base/Step.wav" ]; then
      mkdir -p "$generated_dir/Anim"
      cp "$made/$base/Step.wav" "$generated_dir/Anim/Step.wav"
    fi
    count=$((count + 1))
  done
  rm -rf "$made"
  echo "disc: $count animated figures written as animation files"
}

# The props of data/ (scene descriptions, written by generate_scenes) and the animation file each goes into
# below the generated folder, where the model archive loads them: the companions' "glidepack" and "jetpack"
# from "animation/morphons/game/gizmites/", the icebergs' three models from "animation/miscellaneous/Iceberg/"
# (the iceberg renderer's scene paths, letter for letter). Each archive holds the prop's binary scene stream, NAME.gbin; the
# loose scene streams leave the main archive.
prop_archives=(
  "Anim/gizmites/glidepack animation/morphons/game/gizmites/glidepack.zip"
  "Anim/gizmites/jetpack animation/morphons/game/gizmites/jetpack.zip"
  "Anim/Iceberg/Icebergs_01 animation/miscellaneous/Iceberg/Icebergs_01.zip"
  "Anim/Iceberg/iceberg_02 animation/miscellaneous/Iceberg/iceberg_02.zip"
  "Anim/Iceberg/iceberg_03 animation/miscellaneous/Iceberg/iceberg_03.zip"
)

# generate_props: each prop of prop_archives stored in its animation file. A prop that was not written stops
# the build.
generate_props() {
  local entry scene archive base
  count=0
  for entry in "${prop_archives[@]}"; do
    scene=${entry%% *}
    archive=${entry#* }
    base=$(basename "$scene")
    if [ ! -f "$generated_dir/$scene.gbin" ]; then
      echo "disc: the prop $scene of $archive was not written (no data/$scene.scene?)" >&2
      exit 1
    fi
    mkdir -p "$generated_dir/$(dirname "$archive")"
    rm -f "$generated_dir/$archive"
    (cd "$generated_dir/$(dirname "$scene")" && zip -q -X -D -0 "$generated_dir/$archive" "$base.gbin")
    rm -f "$generated_dir/$scene.gbin" "$generated_dir/$scene.gtxt"
    count=$((count + 1))
  done
  echo "disc: $count props written as animation files"
}

# generate_fonts: the sample font fonts/Sample.vbn and .vtx ("FontSet") and its texture fonts/Sample.qtf, and
# the game UI's fonts "6mill" and "deckfont" and the debug font "UT_debug" beside it the same way,
# drawn by tl_make_fonts (TL_MAKE_FONTS, or the build folder's own) from the glyph table in tools/font/.
generate_fonts() {
  local generator=${TL_MAKE_FONTS:-$repository/build/bin/tl_make_fonts}
  require_tool "font tool" "$generator"
  "$generator" "$repository/tools/font/misc-fixed-7x14.txt" --disc "$generated_dir"
  echo "disc: the sample and UI fonts written to fonts/"
}

# generate_ui: the intro's textures and movie stand-ins, the binary form (".bui") of every serialised UI file below
# data/userinterface (".tui") and the front-end room's camera placements (Cameras.txt to "Cameras.bin" and
# "CamerasWS.bin"), by tl_make_ui (TL_MAKE_UI, or the build folder's own). The menus' fonts "6mill"
# and "deckfont" are the sample font where the font tool writes none of their own.
generate_ui() {
  local generator=${TL_MAKE_UI:-$repository/build/bin/tl_make_ui}
  local name font part
  require_tool "UI data tool" "$generator"
  "$generator" --textures "$generated_dir"
  count=0
  while IFS= read -r name; do
    mkdir -p "$generated_dir/$(dirname "$name")"
    "$generator" "$data_dir/$name" "$generated_dir/${name%.tui}.bui"
    count=$((count + 1))
  done < <(cd "$data_dir" && find userinterface -type f -name '*.tui' 2>/dev/null | LC_ALL=C sort)
  for font in 6mill 6mill_col deckfont; do
    for part in vbn vtx; do
      if [ ! -f "$generated_dir/fonts/$font.$part" ]; then
        cp "$generated_dir/fonts/Sample.$part" "$generated_dir/fonts/$font.$part"
      fi
    done
  done
  echo "disc: the intro's textures and $count UI files written in the binary form"
  "$generator" --cameras "$data_dir/userinterface/UIData/PreGame/Cameras.txt" "$generated_dir/userinterface/UIData/PreGame"
  echo "disc: the front-end room's camera placements written"
}

# generate_movies: the disc's movies, outside the archives (the movie streams read them from the disc in
# chunks): the generator's frames written by tl_make_movies (TL_MAKE_MOVIES, or the build folder's own), encoded
# by ffmpeg as MPEG-2 video without B pictures, bit-exact; ".pss" movies muxed with a 440 Hz tone, ".m2v" ones
# closed by the sequence end code. 2 seconds each, 25 frames a second for the PAL ("p") variants, 30 for NTSC
# ("n"): the front end's attract film and level previews, the credits and the episode introduction at 640 x 384,
# and a small fixture with B pictures. Names fit the disc's 8 + 3 characters.
make_movie() {
  local name=$1 width=$2 height=$3 rate=$4 seconds=$5 bframes=${6:-0}
  local out="$root_dir/$name" m2v="$disc_dir/.movies/movie.m2v"
  mkdir -p "$(dirname "$out")" "$disc_dir/.movies"
  "$movie_tool" frames "$width" "$height" $((rate * seconds)) |
    ffmpeg -loglevel error -y -f rawvideo -pix_fmt rgb24 -s "${width}x${height}" -r "$rate" -i - -c:v mpeg2video \
      -q:v 2 -bf "$bframes" -threads 1 -fflags +bitexact -flags +bitexact -f mpeg2video "$m2v"
  case "$name" in
    *.pss | *.PSS) "$movie_tool" mux "$m2v" "$out" "$seconds" ;;
    *)
      "$movie_tool" close "$m2v"
      cp "$m2v" "$out"
      ;;
  esac
  movie_count=$((movie_count + 1))
}

generate_movies() {
  movie_tool=${TL_MAKE_MOVIES:-$repository/build/bin/tl_make_movies}
  local standard rate level kind
  require_tool "movie tool" "$movie_tool"
  if ! command -v ffmpeg > /dev/null; then
    echo "disc: ffmpeg is not installed (tools/setup.sh installs it)" >&2
    exit 1
  fi
  movie_count=0
  rm -rf "$root_dir/FMV"
  for standard in n p; do
    rate=30
    if [ "$standard" = p ]; then rate=25; fi
    for kind in m2v pss; do make_movie "FMV/${standard}Attract.$kind" 640 448 "$rate" 2; done
    for level in 01AMA 02ANT 03DEEP 04AIR 05GREEN 06SPACE 07EAST 08FRX; do
      make_movie "FMV/LEVELS/${standard^^}$level.M2V" 320 224 "$rate" 2
    done
    make_movie "FMV/CG/MISC/${standard}Credits.pss" 640 384 "$rate" 2
    make_movie "FMV/CG/EP1/${standard}Intro.pss" 640 384 "$rate" 2
  done
  make_movie "FMV/TEST/BFRAMES.m2v" 96 64 30 1 2
  rm -rf "$disc_dir/.movies"
  echo "disc: $movie_count movies written below FMV/"
}

# generate_level_movies: the movies each level's cinema playlist (data/Levels/NAME/CinemaPlaylist.txt, its "Fmv"
# block) names, for both standards: the game opens the name with "p" or "n" before its file name. Each must fit
# the disc's 8 + 3 characters with that letter; one generate_movies has not written is made here (640 x 384,
# 2 seconds, with its tone). A name that does not fit, or that carries the per-character marker "#Heliant"
# (its variants, the base name and "vlc", "bsk" or "mdx", would not fit beside the letter), stops the build:
# such a playlist names the movie in its one form for every character.
generate_level_movies() {
  local playlist level name directory file base extension standard rate made listed
  for playlist in "$data_dir"/Levels/*/CinemaPlaylist.txt; do
    [ -f "$playlist" ] || continue
    level=$(basename "$(dirname "$playlist")")
    made=0
    listed=()
    while IFS= read -r name; do
      [ -n "$name" ] || continue
      case "$name" in
        *.pss | *.m2v | *.PSS | *.M2V) ;;
        *) continue ;;
      esac
      directory=$(dirname "$name")
      file=$(basename "$name")
      base=${file%.*}
      extension=${file##*.}
      if [[ "$base" == *"#Heliant" ]]; then
        echo "disc: $playlist names $name: its per-character variants do not fit the disc's 8 + 3 names" >&2
        exit 1
      fi
      if [ $((${#base} + 1)) -gt 8 ] || [ ${#extension} -gt 3 ] || [[ "$base" == *[!A-Za-z0-9_]* ]]; then
        echo "disc: $playlist names $name, which does not fit the disc's 8 + 3 names with its standard's letter" >&2
        exit 1
      fi
      for standard in n p; do
        rate=30
        if [ "$standard" = p ]; then rate=25; fi
        if [ ! -f "$root_dir/$directory/$standard$file" ]; then
          make_movie "$directory/$standard$file" 640 384 "$rate" 2
          made=$((made + 1))
        fi
        listed+=("$directory/$standard$file")
      done
    done < <(awk '/^[ \t]*~Fmv[ \t]*$/ { block = 1; next } block && /^[ \t]*\{/ { next } block && /^[ \t]*\}/ { exit }
                 block { print $1 }' "$playlist" | tr -d '\r')
    rm -rf "$disc_dir/.movies"
    if [ ${#listed[@]} -gt 0 ]; then
      echo "disc: Levels/$level's movies on the disc (${made} made here): ${listed[*]}"
    fi
  done
}

# add_members ROOT ARCHIVE: every file below ROOT, by its path below it, in a fixed (sorted) order.
add_members() {
  local root=$1 archive=$2
  local stored=() deflated=() name
  while IFS= read -r name; do
    if [[ $name =~ $source_suffixes ]]; then continue; fi
    if [[ $name =~ $stored_suffixes ]] || [ "$(stat -c %s "$root/$name")" -lt $stored_below_bytes ]; then
      stored+=("$name")
    else
      deflated+=("$name")
    fi
  done < <(cd "$root" && find . -type f ! -name '.*' ! -path './sounde/*' | sed 's|^\./||' | LC_ALL=C sort)
  (
    cd "$root"
    if [ ${#deflated[@]} -gt 0 ]; then printf '%s\n' "${deflated[@]}" | zip -q -X -D -9 "$archive" -@; fi
    if [ ${#stored[@]} -gt 0 ]; then printf '%s\n' "${stored[@]}" | zip -q -X -D -0 "$archive" -@; fi
  )
  member_count=$((member_count + ${#deflated[@]} + ${#stored[@]}))
  stored_count=$((stored_count + ${#stored[@]}))
}

# generate_symbol_maps: the input manager's symbol maps data/inputmap/ps2.tsm -> inputmap/ps2.bsm below the
# generated folder (the binary form the game reads first), by tl_make_symbol_maps (TL_MAKE_SYMBOL_MAPS, or the
# build folder's own); the text form stays in the archive as it is.
generate_symbol_maps() {
  local generator=${TL_MAKE_SYMBOL_MAPS:-$repository/build/bin/tl_make_symbol_maps}
  if [ ! -f "$data_dir/inputmap/ps2.tsm" ]; then return; fi
  require_tool "symbol-map converter" "$generator"
  mkdir -p "$generated_dir/inputmap"
  "$generator" "$data_dir/inputmap/ps2.tsm" "$generated_dir/inputmap/ps2.bsm"
  echo "disc: the input symbol maps written in the binary form too"
}

# generate_input_records: each level's recorded input data/Levels/LEVEL/inputrecord_N.txt ->
# Levels/LEVEL/InputData_N.bcd below the generated folder, the attract mode's playback, by tl_make_input_record
# (TL_MAKE_INPUT_RECORD, or the build folder's own).
generate_input_records() {
  local generator=${TL_MAKE_INPUT_RECORD:-$repository/build/bin/tl_make_input_record}
  local source level slot
  for source in "$data_dir"/Levels/*/inputrecord_*.txt; do
    [ -f "$source" ] || continue
    require_tool "input-record writer" "$generator"
    level=$(basename "$(dirname "$source")")
    slot=$(basename "$source" .txt)
    slot=${slot#inputrecord_}
    mkdir -p "$generated_dir/Levels/$level"
    "$generator" "$source" "$generated_dir/Levels/$level/InputData_$slot.bcd"
    echo "disc: the recorded input Levels/$level/InputData_$slot.bcd written"
  done
}

# generate_camera_regions: each level's camera regions data/Levels/LEVEL/cameraregions.txt ->
# Levels/LEVEL/CameraRegions.bin and CameraRegions.txt below the generated folder, written by the region
# manager's own serialiser through tl_make_camera_regions (TL_MAKE_CAMERA_REGIONS, or the build folder's own).
generate_camera_regions() {
  local generator=${TL_MAKE_CAMERA_REGIONS:-$repository/build/bin/tl_make_camera_regions}
  local source level
  for source in "$data_dir"/Levels/*/cameraregions.txt; do
    [ -f "$source" ] || continue
    require_tool "camera-region writer" "$generator"
    level=$(basename "$(dirname "$source")")
    mkdir -p "$generated_dir/Levels/$level"
    "$generator" "$source" "$generated_dir/Levels/$level"
    echo "disc: the camera regions of Levels/$level written"
  done
}

# generate_node_name_lists: each dismemberment node name list data/Animation/Explosions/dismembernodes_NAME.txt ->
# Animation/Explosions/DISMEMBERNODES_NAME.bin and .txt below the generated folder, written by the list's own
# serialiser through tl_make_node_names (TL_MAKE_NODE_NAMES, or the build folder's own).
generate_node_name_lists() {
  local generator=${TL_MAKE_NODE_NAMES:-$repository/build/bin/tl_make_node_names}
  local source name
  count=0
  for source in "$data_dir"/Animation/Explosions/dismembernodes_*.txt; do
    [ -f "$source" ] || continue
    require_tool "node-name-list writer" "$generator"
    name=$(basename "$source" .txt)
    mkdir -p "$generated_dir/Animation/Explosions"
    "$generator" "$source" "$generated_dir/Animation/Explosions/DISMEMBERNODES_${name#dismembernodes_}"
    count=$((count + 1))
  done
  echo "disc: $count dismemberment node name lists written in both forms"
}

# generate_collision_meshes: each collision mesh description data/.../NAME.collision -> the mesh files it names
# (the drop ship's "animation/DropShip_Body_Collision.bin" and its door leaves', the icebergs'
# "animation/miscellaneous/Iceberg/..._Collision.bin"), each one collision mesh written by the mesh's own
# serialiser, below the generated folder, by tl_make_collision_meshes (TL_MAKE_COLLISION_MESHES, or the build
# folder's own).
generate_collision_meshes() {
  local generator=${TL_MAKE_COLLISION_MESHES:-$repository/build/bin/tl_make_collision_meshes}
  local name
  count=0
  while IFS= read -r name; do
    require_tool "collision mesh writer" "$generator"
    "$generator" "$data_dir/$name" "$generated_dir"
    count=$((count + 1))
  done < <(cd "$data_dir" && find . -type f -name '*.collision' | sed 's|^\./||' | LC_ALL=C sort)
  echo "disc: $count collision mesh descriptions written as mesh files"
}

# generate_camera_options: the camera options data/Camera/CameraOptions.txt -> Camera/DefaultOptions.txt below
# the generated folder, written by the options' own serialiser through tl_make_camera_options
# (TL_MAKE_CAMERA_OPTIONS, or the build folder's own).
generate_camera_options() {
  local generator=${TL_MAKE_CAMERA_OPTIONS:-$repository/build/bin/tl_make_camera_options}
  if [ ! -f "$data_dir/Camera/CameraOptions.txt" ]; then return; fi
  require_tool "camera-options writer" "$generator"
  mkdir -p "$generated_dir/Camera"
  "$generator" "$data_dir/Camera/CameraOptions.txt" "$generated_dir/Camera/DefaultOptions.txt"
  echo "disc: the camera options written"
}

# generate_cutscene_scripts: each level's cut-scene script data/Levels/LEVEL/Cinema/NAME.cs -> its serialised
# twin Levels/LEVEL/Cinema/NAME.cst below the generated folder, compiled and written by the script's own
# Serialise through tl_make_cutscene_script (TL_MAKE_CUTSCENE_SCRIPT, or the build folder's own); the source
# stays on the disc beside it.
generate_cutscene_scripts() {
  local generator=${TL_MAKE_CUTSCENE_SCRIPT:-$repository/build/bin/tl_make_cutscene_script}
  local source level name
  for source in "$data_dir"/Levels/*/Cinema/*.cs; do
    [ -f "$source" ] || continue
    require_tool "cut-scene script writer" "$generator"
    level=$(basename "$(dirname "$(dirname "$source")")")
    name=$(basename "$source" .cs)
    mkdir -p "$generated_dir/Levels/$level/Cinema"
    "$generator" "$source" "$generated_dir/Levels/$level/Cinema/$name.cst"
    echo "disc: the cut-scene script Levels/$level/Cinema/$name.cst written"
  done
}

# generate_data_binary: the binary forms (".bmd", ".bdb") of the data-object files named in binary_data_files,
# below the generated folder beside their text forms, by tl_make_data_binary (TL_MAKE_DATA_BINARY, or the build
# folder's own); the text forms stay in the archive as they are. Each level's creature data
# Levels/NAME/creature.tdb follows the creature dictionary, named again before each (a database that closes lets
# its dictionary go), before the UI's files.
binary_data_files="MetaGame.tmd MetaGame.tdb WeaponAttribute.tmd WeaponAttribute.tdb creature.tmd PickupManagerConfig.tmd"
binary_ui_data_files="userinterface/UIData/InGame/00InGame.tdb
  userinterface/UIData/00Common.tmd userinterface/UIData/PreGame/00PreGame.tmd userinterface/UIData/Intro/00Intro.tdb
  userinterface/UIData/PreGame/00Main.tdb userinterface/UIData/PreGame/01Options.tdb"
generate_data_binary() {
  local generator=${TL_MAKE_DATA_BINARY:-$repository/build/bin/tl_make_data_binary}
  local files=$binary_data_files level
  require_tool "data-object converter" "$generator"
  for level in "${levels[@]}"; do
    if [ -f "$data_dir/Levels/$level/creature.tdb" ]; then files="$files creature.tmd Levels/$level/creature.tdb"; fi
  done
  files="$files $binary_ui_data_files"
  # shellcheck disable=SC2086
  "$generator" "$data_dir" "$generated_dir" $files
  echo "disc: $(echo $files | wc -w) data-object files written in the binary form too"
}

# generate_anim_configs: each level's animation data source Levels/NAME/AnimConfig.txt -> AnimConfig.gtxt and
# AnimConfig.gbin below the generated folder, by tl_make_anim_config (TL_MAKE_ANIM_CONFIG, or the build
# folder's own).
generate_anim_configs() {
  local generator=${TL_MAKE_ANIM_CONFIG:-$repository/build/bin/tl_make_anim_config}
  local name
  count=0
  require_tool "animation data converter" "$generator"
  while IFS= read -r name; do
    mkdir -p "$generated_dir/$(dirname "$name")"
    "$generator" "$data_dir/$name" "$generated_dir/${name%.txt}"
    count=$((count + 1))
  done < <(cd "$data_dir" && find Levels -type f -name 'AnimConfig.txt' 2>/dev/null | LC_ALL=C sort)
  echo "disc: $count levels' animation data written in both forms"
}

# generate_effects: each effect's text form data/effects/NAME.fxt -> effects/NAME.fxb below the generated folder
# (the binary form the game's effect archive loads), by tl_make_effects (TL_MAKE_EFFECTS, or the build folder's
# own) with the game's component and behaviour types; a type the game does not register stops the build.
generate_effects() {
  local generator=${TL_MAKE_EFFECTS:-$repository/build/bin/tl_make_effects}
  local name
  count=0
  [ -d "$data_dir/effects" ] || return 0
  require_tool "effect file tool" "$generator"
  mkdir -p "$generated_dir/effects"
  while IFS= read -r name; do
    if ! "$generator" "$data_dir/effects/$name" "$generated_dir/effects/$(basename "$name" .fxt | tr -d ' ').fxb"; then
      echo "disc: the effect data/effects/$name does not convert" >&2
      exit 1
    fi
    count=$((count + 1))
  done < <(cd "$data_dir/effects" && find . -maxdepth 1 -type f -name '*.fxt' | sed 's|^\./||' | LC_ALL=C sort)
  echo "disc: $count effects written in the binary form"
}

# generate_world_placed_effects: each level's world-placed effect files data/Levels/NAME/WPENodes/NODE.wpt ->
# Levels/NAME/WPENodes/NODE.wpb below the generated folder (the binary form the level's placed effects read), by
# tl_make_effects.
generate_world_placed_effects() {
  local generator=${TL_MAKE_EFFECTS:-$repository/build/bin/tl_make_effects}
  local name
  count=0
  require_tool "effect file tool" "$generator"
  while IFS= read -r name; do
    mkdir -p "$generated_dir/$(dirname "$name")"
    if ! "$generator" "$data_dir/$name" "$generated_dir/${name%.wpt}.wpb"; then
      echo "disc: the world-placed effect file data/$name does not convert" >&2
      exit 1
    fi
    count=$((count + 1))
  done < <(cd "$data_dir" && find Levels -path '*/WPENodes/*.wpt' -type f 2>/dev/null | LC_ALL=C sort)
  echo "disc: $count world-placed effect files written in the binary form"
}

# generate_incidentals: each level's incidental prototype set Levels/NAME/Incidentals/IncidentalPrototypes.bin
# below the generated folder, from its description Levels/NAME/Incidentals/prototypes.txt and the model
# descriptions it names (NAME.scenepart beside it), by tl_make_incidentals (TL_MAKE_INCIDENTALS, or the build
# folder's own). The description stays out of the archive; the level database Incidentals/IncidentalScene.tdb
# goes in as it is. The level reads the prototypes' textures from its geometry folder, so the converted
# textures their models name ("texture Textures/NAME") are copied to Levels/NAME/Geometry/Textures/.
source_suffixes="$source_suffixes|^Levels/[^/]*/Incidentals/prototypes\\.txt\$"
generate_incidentals() {
  local generator=${TL_MAKE_INCIDENTALS:-$repository/build/bin/tl_make_incidentals}
  local source level name
  for source in "$data_dir"/Levels/*/Incidentals/prototypes.txt; do
    [ -f "$source" ] || continue
    require_tool "incidental prototype writer" "$generator"
    level=$(basename "$(dirname "$(dirname "$source")")")
    mkdir -p "$generated_dir/Levels/$level/Incidentals"
    "$generator" "$source" "$generated_dir/Levels/$level/Incidentals"
    while IFS= read -r name; do
      if [ ! -f "$generated_dir/Textures/$name.qtf" ]; then
        echo "disc: an incidental model of Levels/$level names the texture Textures/$name, which the texture converter does not make" >&2
        exit 1
      fi
      mkdir -p "$generated_dir/Levels/$level/Geometry/Textures"
      cp "$generated_dir/Textures/$name.qtf" "$generated_dir/Levels/$level/Geometry/Textures/"
    done < <(grep -ho 'texture Textures/[^ ]*' "$(dirname "$source")"/*.scenepart 2>/dev/null |
             sed 's|^texture Textures/||' | LC_ALL=C sort -u)
    echo "disc: the incidental prototypes of Levels/$level written"
  done
}

# generate_vu_programs: the warp transition's VU1 program files Zepha.bin (the program's signed image) and
# Zepha.dat at the top of the generated folder, by tl_make_vu_programs (TL_MAKE_VU_PROGRAMS, or the build
# folder's own).
generate_vu_programs() {
  local generator=${TL_MAKE_VU_PROGRAMS:-$repository/build/bin/tl_make_vu_programs}
  require_tool "VU program writer" "$generator"
  "$generator" "$generated_dir"
  echo "disc: the warp transition's program written as Zepha.bin and Zepha.dat"
}

# build_main_archive: data/ and the generated files -> gmd.zip. No directory entries, no extra attributes,
# sizes in the local headers (zip writes to a file, so it needs no data descriptors).
build_main_archive() {
  local archive="$root_dir/gmd.zip"
  local partial="$archive.partial"
  member_count=0
  stored_count=0
  rm -f "$partial"
  add_members "$data_dir" "$partial"
  add_members "$generated_dir" "$partial"
  mv "$partial" "$archive"
  echo "disc: gmd.zip holds $member_count members ($stored_count stored)"
}

# What loading reads while a loading screen runs, by its path below data/ or the generated folder.
loading_members=(userinterface/UIData/00Common.tmd)

# build_loading_archive: the loading members -> gmd2.zip, deflated as in gmd.zip. A member named here that
# neither data/ nor the generated folder holds stops the build.
build_loading_archive() {
  local archive="$root_dir/gmd2.zip"
  local made="$disc_dir/.loading"
  local name
  rm -rf "$made" "$archive.partial"
  for name in "${loading_members[@]}"; do
    mkdir -p "$made/$(dirname "$name")"
    if [ -f "$data_dir/$name" ]; then
      cp "$data_dir/$name" "$made/$name"
    elif [ -f "$generated_dir/$name" ]; then
      cp "$generated_dir/$name" "$made/$name"
    else
      echo "disc: $name, a member of gmd2.zip, is in neither data/ nor the generated files" >&2
      exit 1
    fi
  done
  (cd "$made" && printf '%s\n' "${loading_members[@]}" | zip -q -X -D -9 "$archive.partial" -@)
  mv "$archive.partial" "$archive"
  echo "disc: gmd2.zip holds ${#loading_members[@]} members"
  rm -rf "$made"
}

# build_sound_archive: data/sounde/*.txt -> sounde.zip, every member stored. The generator is the program
# make_sounde (MAKE_SOUNDE, or the build folder's own).
build_sound_archive() {
  local archive="$root_dir/sounde.zip"
  local made="$disc_dir/.sounde"
  local generator=${MAKE_SOUNDE:-$repository/build/bin/make_sounde}
  if [ ! -d "$data_dir/sounde" ]; then return; fi
  require_tool "sound generator" "$generator"
  rm -rf "$made" "$archive.partial"
  "$generator" "$data_dir/sounde" "$made"
  (cd "$made" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | zip -q -X -D -0 "$archive.partial" -@)
  mv "$archive.partial" "$archive"
  echo "disc: sounde.zip holds $(cd "$made" && find . -type f | wc -l) members (all stored)"
  rm -rf "$made"
}

# IOP modules the program loads by name; each placeholder's first line names the host module to start.
iop_modules=(TwoPakkel.irx sio2man.irx padman.irx libsd.irx modmidi.irx warblix3.irx)

# build_iop_folder: IOP/ with the replacement IOP image and a placeholder per module.
build_iop_folder() {
  local folder="$root_dir/IOP" module
  mkdir -p "$folder"
  printf 'Replacement IOP image placeholder: the host platform reboots its IOP without it.\n' \
    > "$folder/IOPRP280.IMG"
  for module in "${iop_modules[@]}"; do
    printf 'host-irx %s\nPlaceholder: the host platform runs its own module of this name.\n' "$module" \
      > "$folder/$module"
  done
  echo "disc: IOP folder holds IOPRP280.IMG and ${#iop_modules[@]} modules"
}

# The further disc images beside game.iso: each the sample disc whose configuration ("configs/0_defs.tmd" in
# gmd.zip) names a level directory in its "levelDirectory", so that the game starts in that level, and turns on
# the configuration's switches named after it: IMAGE DIRECTORY [SWITCH...].
level_images=(
  "yard.iso Levels/Yard/"
  "village.iso Levels/Village/ render24bit"
)

# write_image FOLDER IMAGE: FOLDER (all but the images and the build's own dot files) -> IMAGE below the disc
# folder, ISO-9660 level 1 without extensions, as the disc reader's directory database expects (names of at
# most 8 + 3 characters).
write_image() {
  local folder=$1 name=$2
  local image="$disc_dir/$name"
  local partial="$image.partial"
  local log="$disc_dir/.xorriso.log"
  local excluded=(-m game.iso -m game.iso.partial) entry
  for entry in "${level_images[@]}"; do
    excluded+=(-m "${entry%% *}" -m "${entry%% *}.partial")
  done
  rm -f "$partial"
  if ! xorriso -as mkisofs -quiet -iso-level 1 --norock -V ROBOTS "${excluded[@]}" \
      -m .xorriso.log -m .movies -m .sounde -m .loading -m .generated -m .curves -m .figures -m .level_image \
      -o "$partial" "$folder" > "$log" 2>&1; then
    cat "$log" >&2
    exit 1
  fi
  rm -f "$log"
  mv "$partial" "$image"
  echo "disc: $name is $(( $(stat -c %s "$image") / 2048 )) sectors"
}

# build_disc_image: the disc folder -> game.iso.
build_disc_image() {
  write_image "$disc_dir" game.iso
}

# build_level_images: each image of level_images, from a copy of the disc folder whose gmd.zip holds the
# configuration with its "levelDirectory" set. A directory data/ holds no level for, or a configuration without
# an empty "levelDirectory" to set, stops the build.
build_level_images() {
  local stage="$disc_dir/.level_image"
  local config="$data_dir/configs/0_defs.tmd"
  local entry name directory switches switch edits
  for entry in "${level_images[@]}"; do
    read -r name directory switches <<< "$entry"
    if [ ! -f "$data_dir/${directory}creature.tdb" ] || [ ! -f "$generated_dir/${directory}Geometry/geometry.graph.zip" ]; then
      echo "disc: $name names $directory, where data/ holds no level" >&2
      exit 1
    fi
    if ! grep -q '"levelDirectory" "" ""' "$config"; then
      echo "disc: $config has no empty \"levelDirectory\" to set for $name" >&2
      exit 1
    fi
    edits=(-e "s|\"levelDirectory\" \"\" \"\"|\"levelDirectory\" \"$directory\" \"\"|")
    for switch in $switches; do
      if ! grep -q "Bool \"False\" \"$switch\" false \"\"" "$config"; then
        echo "disc: $config has no switch \"$switch\", off, to turn on for $name" >&2
        exit 1
      fi
      edits+=(-e "s|Bool \"False\" \"$switch\" false \"\"|Bool \"False\" \"$switch\" true \"\"|")
    done
    rm -rf "$stage"
    mkdir -p "$stage/image/GMD" "$stage/config/configs"
    # The other files are linked (the build replaces them, never writes into them); gmd.zip is changed.
    cp -al "$root_dir"/. "$stage/image/GMD/"
    rm "$stage/image/GMD/gmd.zip"
    cp "$root_dir/gmd.zip" "$stage/image/GMD/gmd.zip"
    sed "${edits[@]}" "$config" > "$stage/config/configs/0_defs.tmd"
    (cd "$stage/config" && zip -q -X -D -9 "$stage/image/GMD/gmd.zip" configs/0_defs.tmd)
    write_image "$stage/image" "$name"
    rm -rf "$stage"
  done
}

mkdir -p "$disc_dir"
# The layout before the GMD/ folder kept its files at the top.
rm -rf "$disc_dir/gmd.zip" "$disc_dir/sounde.zip" "$disc_dir/IOP"
mkdir -p "$root_dir"
level_names
generate_scenes
generate_scene_streams
generate_figures
generate_props
generate_textures
generate_room_textures
generate_fonts
generate_ui
generate_movies
generate_level_movies
generate_collision_world
generate_level_geometry
generate_pathfinder
generate_coverpoints
generate_eco
generate_curves
generate_symbol_maps
generate_camera_options
generate_camera_regions
generate_node_name_lists
generate_collision_meshes
generate_cutscene_scripts
generate_input_records
generate_data_binary
generate_anim_configs
generate_effects
generate_world_placed_effects
generate_vu_programs
generate_incidentals
build_main_archive
build_loading_archive
build_sound_archive
build_iop_folder
build_disc_image
build_level_images
